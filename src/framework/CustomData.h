#pragma once

#include "foundation/RefPtr.h"
#include "framework/Base.h"
#include "framework/ClassRecords.h"

namespace KT {

// The host's custom data: objects of a chain hung below a framework object. Each owns the
// next object of the chain; the framework object owns the head.
class CCustomData : public CBase
{
public:
    CCustomData() = default;
    // A copy is not linked to a next object.
    CCustomData(const CCustomData& kSource) : CBase(kSource) {}
    ~CCustomData() override = default;

    const ClassInfo* GetClassInfo() const override { return &GetCCustomDataInfo(); }
    int32_t GetClassVersion() const override { return GetCCustomDataInfo().GetVersion(); }

    // The next object of the chain, or null; no reference taken.
    CBase* GetNext() const { return m_spNext.Get(); }
    // Links pNext (may be null): reference taken, old next released.
    void SetNext(CBase* pNext) { m_spNext = pNext; }

private:
    CRefPtr<CBase> m_spNext;
};

} // namespace KT
