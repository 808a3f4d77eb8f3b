#pragma once

#include "framework/Control.h"

#include <functional>

namespace KT {

// The host's data control: a controller that drives one value of its owner through two
// callbacks the owner hands it (a spatial node binds its Active flag, kind 1).
class CDataControl : public CControl
{
public:
    using Setter = std::function<Result(bool)>;
    using Getter = std::function<bool(CBase*)>;

    CDataControl() = default;
    explicit CDataControl(int32_t nKind) : m_nKind(nKind) {}

    const ClassInfo* GetClassInfo() const override { return &g_kCDataControlInfo; }
    int32_t GetClassVersion() const override { return g_kCDataControlInfo.GetVersion(); }

    int32_t GetKind() const { return m_nKind; }
    // Keeps copies of the callbacks; empty ones unbind.
    void SetCallbacks(Setter fnSetter, Getter fnGetter)
    {
        m_fnSetter = std::move(fnSetter);
        m_fnGetter = std::move(fnGetter);
    }
    const Setter& GetSetter() const { return m_fnSetter; }
    const Getter& GetGetter() const { return m_fnGetter; }

private:
    int32_t m_nKind = 0;
    Setter m_fnSetter;
    Getter m_fnGetter;
};

} // namespace KT
