/*
 * Implements the basic object behaviour of CNerith: searching, marking, copying, change tracking
 * and the decision whether a data update is due. Searches and marking combine the CBase result
 * with that of the two controller chain heads. Change tracking rests on DataChanged and
 * DepthMapDirty: SetDataChanged raises the second when the first flips, and CollectDataUpdate
 * reads both to decide whether the object joins the update set. The data depth is cached and
 * recomputed only while DataDepthDirty is set.
 */
#include "framework/Nerith.h"

#include "KTFramework/MemberVisitor.h"
#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/ClassRecords.h"
#include "framework/Control.h"

#include <algorithm>
#include <cassert>

namespace KT {

bool CNerith::s_DisableChangeTracking = false;

CNerith::CNerith() = default;

// Members missing from the initialiser list take their in-class defaults, so the copy starts with
// empty chains; CloneWithMap is the way to duplicate controllers too.
CNerith::CNerith(const CNerith& kSource) : CBase(kSource), IDepthMapHelper() {}

CNerith::~CNerith()
{
    m_spSecondController = nullptr;
    m_spFirstController = nullptr;
}

CBase* CNerith::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                           bool bIncludeDerived, bool bMarkedOnly)
{
    // The first hit wins: a chain head is asked only while pFound is still null.
    CBase* pFound = CBase::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (!pFound && m_spFirstController)
        pFound = m_spFirstController->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (!pFound && m_spSecondController)
        pFound = m_spSecondController->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    return pFound;
}

void CNerith::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                          const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    // Unlike in FindObject, a hit ends nothing: the CBase part and both heads are asked with the
    // same kFound.
    CBase::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (m_spFirstController)
        m_spFirstController->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (m_spSecondController)
        m_spSecondController->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CNerith::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    // Each result gets its own variable before the OR. A single chained || would skip the
    // controllers as soon as the CBase part matched, and their marks would not be updated.
    const bool bBase = CBase::MarkByUniqueId(kIds);
    const bool bFirst = m_spFirstController && m_spFirstController->MarkByUniqueId(kIds);
    const bool bSecond = m_spSecondController && m_spSecondController->MarkByUniqueId(kIds);
    // A match in a chain alone also marks this object, whatever the CBase part decided.
    Marked = bBase || bFirst || bSecond;
    return Marked;
}

void CNerith::ClearMark()
{
    CBase::ClearMark();
    if (m_spFirstController)
        m_spFirstController->ClearMark();
    if (m_spSecondController)
        m_spSecondController->ClearMark();
}

Result CNerith::PropagateContext(void* pContext)
{
    if (!pContext)
        return KTE_INVALIDARG;
    for (CControl* pHead : {m_spFirstController.Get(), m_spSecondController.Get()}) {
        if (!pHead)
            continue;
        // A failing head ends the call before the CBase part sees the context.
        KT_RETURN_IF_FAILED(pHead->PropagateContext(pContext));
    }
    return CBase::PropagateContext(pContext);
}

const ClassInfo* CNerith::GetClassInfo() const
{
    return &g_kCNerithInfo;
}

Result CNerith::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CBase::CopyTo(pTarget, kReplaced, pOption));
    // static_cast checks nothing at run time, so the kind has to be tested before the cast.
    if (!IsKindOf(pTarget, g_kCNerithInfo))
        return KTE_INVALIDDATA;
    CNerith* pNerith = static_cast<CNerith*>(pTarget);
    pNerith->RtsDepthDirty = RtsDepthDirty;
    pNerith->DataDepthDirty = DataDepthDirty;
    for (auto pHeads : {std::make_pair(&pNerith->m_spFirstController, &m_spFirstController),
                        std::make_pair(&pNerith->m_spSecondController, &m_spSecondController)}) {
        // The old head enters kReplaced as a counted reference before the assignment drops the
        // target's own, so it outlives the exchange. The new head is shared, not cloned, and its
        // owner is not changed here.
        if (*pHeads.first) {
            KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(pHeads.first->Get())));
        }
        *pHeads.first = *pHeads.second;
    }
    return KTS_OK;
}

void CNerith::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CNerith Member");
    pVisitor->Enter();
    pVisitor->AddBool(L"RtsDepthDirty", &RtsDepthDirty, true);
    pVisitor->AddBool(L"DataDepthDirty", &DataDepthDirty, true);
    pVisitor->AddInt(L"DataUpdateDepth", &DataUpdateDepth, true);
    pVisitor->AddTime(L"DataUpdateTime", &DataUpdateTime, true);
    pVisitor->Leave();
    CBase::DescribeMembers(pVisitor);
}

void CNerith::ForEachReference(IReferenceCallback* pCallback)
{
    pCallback->OnReference(m_spFirstController.Get(), true);
    pCallback->OnReference(m_spSecondController.Get(), true);
    CBase::ForEachReference(pCallback);
}

uint64_t CNerith::GetMemorySize() const
{
    // Adds only what CNerith has beyond CBase. The two head pointers are counted, the controllers
    // behind them are not.
    return CBase::GetMemorySize() + (sizeof(CNerith) - sizeof(CBase));
}

bool CNerith::HasReferences() const
{
    return m_spFirstController || m_spSecondController || CBase::HasReferences();
}

void CNerith::OnModified(bool bModified)
{
    CBase::OnModified(bModified);
    // With DataChanged false the shortcut test in CollectDataUpdate fails, so a modified object is
    // examined again.
    if (bModified)
        ClearChanged();
}

void CNerith::SetDepthMapDirty(bool bDirty)
{
    DepthMapDirty = bDirty;
}

bool CNerith::IsDepthMapDirty() const
{
    return DepthMapDirty;
}

Result CNerith::CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                  bool bFlag)
{
    static_cast<void>(bResetDirtyWhenSkipped);
    static_cast<void>(bFlag);
    // Every one of these conditions must hold for the early return. bForce only switches this
    // shortcut off; the checks below still decide whether the object is inserted.
    const bool bUpToDate = !bForce && !s_DisableChangeTracking && IsDataChanged() && DataUpdateTime == nTime &&
                           !IsDepthMapDirty() && !IsForceUpdate() && !IsGlobalForceUpdate();
    if (bUpToDate)
        return KTS_OK;
    bool bCollect = IsDepthMapDirty() || IsDataUpdateWanted();
    // The walk ends at the first controller that wants an update. SetDataChanged(true) may raise
    // the depth-map flag on the way, but bCollect was computed before that, so the flip alone
    // inserts nothing in this call; a later call sees the flag.
    for (CControl* pController = GetFirstController(); !bCollect && pController; pController = pController->GetNext()) {
        bCollect = pController->IsDataUpdateWanted();
        if (!bCollect && !IsDataChanged())
            SetDataChanged(true);
    }
    if (!bCollect)
        return KTS_OK;
    // Inserting may allocate and throw; Guarded turns that into a result code.
    return Guarded([&] {
        kSet.insert(this);
        return KTS_OK;
    });
}

Result CNerith::CollectForWorldUpdate(WorldUpdateCollector& kCollector, bool bMarkedOnly)
{
    static_cast<void>(kCollector);
    static_cast<void>(bMarkedOnly);
    return KTS_FALSE;
}

Result CNerith::ComputeDataUpdateDepth(KTTime nTime, int32_t* pDepth)
{
    assert(pDepth);
    if (DataDepthDirty) {
        // Restarts from 0 so that the cached depth can also shrink, for example after a deep
        // controller has gone.
        DataUpdateDepth = 0;
        DataDepthDirty = false;
        for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext()) {
            KT_RETURN_IF_FAILED(pController->ComputeDataUpdateDepth(nTime, &DataUpdateDepth));
        }
    }
    *pDepth = std::max(*pDepth, DataUpdateDepth);
    return KTS_OK;
}

Result CNerith::GetDataUpdateDepth(KTTime nTime, int32_t* pDepth)
{
    assert(pDepth);
    // A separate variable keeps the + 1 away from the caller's value. With *pDepth 5 and own depth
    // 2 the result is max(5, 3) = 5; passing pDepth straight through and adding 1 would give 6.
    int32_t nLocal = 0;
    KT_RETURN_IF_FAILED(ComputeDataUpdateDepth(nTime, &nLocal));
    *pDepth = std::max(*pDepth, nLocal + 1);
    return KTS_OK;
}

Result CNerith::UpdateRTS(KTTime nTime)
{
    return DoUpdateRTS(nTime);
}

Result CNerith::UpdateData(KTTime nTime)
{
    return DoUpdateData(nTime);
}

bool CNerith::IsDataUpdateWanted() const
{
    return false;
}

Result CNerith::ConnectDataControl(CControl* pControl)
{
    static_cast<void>(pControl);
    return KTS_FALSE;
}

void CNerith::SetRtsChanged(bool bChanged)
{
    static_cast<void>(bChanged);
}

bool CNerith::IsRtsChanged() const
{
    return !s_DisableChangeTracking && RtsChanged;
}

void CNerith::SetDataChanged(bool bChanged)
{
    if (s_DisableChangeTracking)
        return;
    // Must run before DataChanged is overwritten, since it compares old and new. A flip in either
    // direction raises the flag, and the OR keeps it raised: false to true sets it, a second true
    // leaves it set.
    SetDepthMapDirty(IsDepthMapDirty() || DataChanged != bChanged);
    DataChanged = bChanged;
}

bool CNerith::IsDataChanged() const
{
    return !s_DisableChangeTracking && DataChanged;
}

void CNerith::ClearChanged()
{
    // SetRtsChanged is empty in this class, so RtsChanged keeps its value here unless a derived
    // class overrides the setter.
    SetRtsChanged(false);
    SetDataChanged(false);
}

bool CNerith::IsPlayingUpdate() const
{
    return true;
}

void CNerith::SetForceUpdate(bool bForce)
{
    static_cast<void>(bForce);
}

bool CNerith::IsForceUpdate() const
{
    return false;
}

bool CNerith::IsGlobalForceUpdate() const
{
    return false;
}

Result CNerith::CollectDataObjectUpdate(CNerith* pData, DataUpdateSet& kSet, KTTime nTime, bool bForce,
                                        bool bResetDirtyWhenSkipped, bool bFlag)
{
    if (!pData)
        return KTS_FALSE;
    // Both flags are set before the collection because CollectDataUpdate reads them. The data
    // object stays changed only if both sides are: with this object unchanged and pData changed,
    // pData flips to false and its depth map becomes dirty.
    pData->SetDataChanged(IsDataChanged() && pData->IsDataChanged());
    pData->SetForceUpdate(IsForceUpdate() || pData->IsForceUpdate());
    return pData->CollectDataUpdate(kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag);
}

} // namespace KT
