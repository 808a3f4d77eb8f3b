// The update tests, world-update collection and depths of the spatial node.

#include "framework/Spatial.h"

#include "framework/Control.h"
#include "framework/WorldUpdateCollector.h"

#include <algorithm>

namespace KT {

namespace {

// The timed part of both update tests: playing, visible and active at a new time (or any
// time while every update is forced), unless timed updates are skipped.
bool NeedsTimedUpdate(const CSpatial& kNode, KTTime nLastTime, KTTime nTime)
{
    // Forcing all updates lifts only the comparison of times. With nLastTime equal to nTime a
    // visible, active, playing node then passes, while a hidden one or one with SkipTimedUpdate
    // set still does not.
    return kNode.IsPlayingUpdate() && !kNode.IsHide && kNode.IsActive() &&
           (nLastTime != nTime || CSpatial::s_ForceAllUpdates) && !kNode.SkipTimedUpdate;
}

} // namespace

// One of the three grounds is enough; the timed one compares with RtsUpdateTime, while
// NeedsDataUpdate uses DataUpdateTime, so the two kinds of update become due independently.
bool CSpatial::NeedsRtsUpdate(KTTime nTime)
{
    return !IsRtsChanged() || IsForceUpdate() || NeedsTimedUpdate(*this, RtsUpdateTime, nTime);
}

bool CSpatial::NeedsDataUpdate(KTTime nTime)
{
    return !IsDataChanged() || IsForceUpdate() || NeedsTimedUpdate(*this, DataUpdateTime, nTime);
}

Result CSpatial::CollectIfNeeded(WorldUpdateCollector& kCollector, KTTime nTime, bool bForce,
                                 bool bResetDirtyWhenSkipped, bool bMarkedOnly)
{
    // A skipped node can still have its depth map flag cleared, but only if the caller asks for
    // that.
    if (!bForce && !NeedsRtsUpdate(nTime)) {
        if (bResetDirtyWhenSkipped && IsDepthMapDirty())
            SetDepthMapDirty(false);
        return KTS_OK;
    }
    const Result r = CollectForWorldUpdate(kCollector, bMarkedOnly);
    // Errors and KTS_FALSE reach the caller unchanged; other success codes become KTS_OK.
    return !KTOK(r) || r == KTS_FALSE ? r : KTS_OK;
}

// RtsCollected keeps a node from being pushed twice and is not cleared here. It is set before the
// mark test, so an unmarked node answers KTS_FALSE once and KTS_OK on later calls.
Result CSpatial::CollectForWorldUpdate(WorldUpdateCollector& kCollector, bool bMarkedOnly)
{
    if (RtsCollected)
        return KTS_OK;
    RtsCollected = true;
    if (bMarkedOnly && !Marked)
        return KTS_FALSE;
    Result r = kCollector.Push(kCollector.Objects, this);
    for (CControl* pController = GetFirstController(); pController && KTOK(r); pController = pController->GetNext())
        r = kCollector.Push(kCollector.Controllers, pController);
    // Only the direct parent is recorded, and nothing is pushed after a failed push.
    if (KTOK(r) && GetParent())
        r = kCollector.Push(kCollector.Parents, GetParent());
    return r;
}

// Recomputes the depths only while RtsDepthDirty is set, first from the parent, then from the
// controllers. MaxSelfDepth keeps the largest value met, whereas SelfDepth takes the latest one.
// The result only ever raises *pDepth.
Result CSpatial::UpdateSelfDepth(KTTime nTime, bool bUseMax, int32_t* pDepth, DepthCycleCheck* pCheck)
{
    DepthCycleCheck kNoCheck;
    if (!pCheck)
        pCheck = &kNoCheck;
    if (RtsDepthDirty) {
        SelfDepth = 0;
        MaxSelfDepth = 0;
        if (CSpatial* pParent = GetParent()) {
            int32_t t = SelfDepth;
            // The parent answers with its maximum plus one: if its MaxSelfDepth is 2, t becomes 3.
            KT_RETURN_IF_FAILED(pParent->GetSelfDepth(nTime, &t, pCheck));
            // The parent chain led back to the start node. The dirty flag stays set, so the depth
            // is computed again on a later call.
            if (pCheck->Found)
                return KTS_FALSE;
            // The call above may have come back to this node and completed its depths; they are
            // then kept.
            if (RtsDepthDirty) {
                SelfDepth = t;
                MaxSelfDepth = std::max(t, MaxSelfDepth);
            }
        }
        if (RtsDepthDirty) {
            // The flag is cleared before the controllers are asked, so a path that returns to this
            // node takes the clean branch below instead of recursing without end.
            RtsDepthDirty = false;
            for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext()) {
                int32_t t = SelfDepth;
                KT_RETURN_IF_FAILED(pController->GetDepth(nTime, &t, pCheck));
                if (pCheck->Found) {
                    // The cycle belongs to another start node, so this depth is incomplete: the
                    // flag is set again and Found is left for that node to handle.
                    if (pCheck->StartNode != this) {
                        RtsDepthDirty = true;
                        return KTS_FALSE;
                    }
                    // The controller leads back to this node: skip it.
                    pCheck->Found = false;
                    continue;
                }
                SelfDepth = t;
                MaxSelfDepth = std::max(t, MaxSelfDepth);
            }
        }
    } else if (pCheck->StartNode) {
        // A clean node ends the walk here, and reports a cycle if it is the one the walk began
        // with.
        pCheck->Found = pCheck->StartNode == this;
    }
    *pDepth = std::max(*pDepth, bUseMax ? MaxSelfDepth : SelfDepth);
    return KTS_OK;
}

// Something that depends on this node lies one level deeper, hence the added 1: a maximum of 2 is
// reported as 3.
Result CSpatial::GetSelfDepth(KTTime nTime, int32_t* pDepth, DepthCycleCheck* pCheck)
{
    int32_t d = 0;
    KT_RETURN_IF_FAILED(UpdateSelfDepth(nTime, true, &d, pCheck));
    *pDepth = std::max(*pDepth, d + 1);
    return KTS_OK;
}

Result CSpatial::ComputeDataUpdateDepth(KTTime nTime, int32_t* pDepth)
{
    if (DataDepthDirty) {
        // The depth found by the base goes into a throwaway variable; only the call's other
        // effects matter.
        int32_t nIgnored = 0;
        static_cast<void>(CNerith::ComputeDataUpdateDepth(nTime, &nIgnored));
        // The walk starts at this node, so a controller that leads back to it can be recognised
        // and skipped.
        DepthCycleCheck kCheck{this, false};
        static_cast<void>(GetSelfDepth(nTime, &DataUpdateDepth, &kCheck));
    }
    *pDepth = std::max(*pDepth, DataUpdateDepth);
    return KTS_OK;
}

Result CSpatial::CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                   bool bFlag)
{
    if (!bForce && !NeedsDataUpdate(nTime)) {
        if (bResetDirtyWhenSkipped && IsDepthMapDirty())
            SetDepthMapDirty(false);
        return KTS_OK;
    }
    // The result of the base is dropped, so the attachments are collected even if the base reports
    // an error.
    static_cast<void>(CNerith::CollectDataUpdate(kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    for (CNerith* pAttachment : {Attachment0.Get(), Attachment1.Get(), Attachment2.Get()}) {
        if (!pAttachment)
            continue;
        KT_RETURN_IF_FAILED(CollectDataObjectUpdate(pAttachment, kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    }
    return KTS_OK;
}

// Stops at the first controller whose flag is set; a node without controllers gives false.
bool CSpatial::QueryControllers()
{
    for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext())
        if (pController->QueryFlag())
            return true;
    return false;
}

} // namespace KT
