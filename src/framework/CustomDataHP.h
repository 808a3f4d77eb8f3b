#pragma once

#include "framework/CustomData.h"

namespace KT {

// Custom data that knows the object it hangs below (its owner).
class CCustomDataHP : public CCustomData
{
public:
    CCustomDataHP() = default;
    // A copy has no owner.
    CCustomDataHP(const CCustomDataHP& kSource) : CCustomData(kSource) {}

    const ClassInfo* GetClassInfo() const override { return &GetCCustomDataHPInfo(); }
    int32_t GetClassVersion() const override { return GetCCustomDataHPInfo().GetVersion(); }

    // Makes pOwner (may be null) the owner; no reference held.
    virtual Result SetOwner(CBase* pOwner)
    {
        m_pOwner = pOwner;
        return KTS_OK;
    }
    CBase* GetOwner() const { return m_pOwner; }

private:
    CBase* m_pOwner = nullptr;
};

} // namespace KT
