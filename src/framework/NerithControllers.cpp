// The controller chains of CNerith: editing, cloning, evaluation and the guarded update calls.

#include "framework/Nerith.h"

#include "foundation/Guarded.h"
#include "framework/BlockModifyGuard.h"
#include "framework/ClassRecords.h"
#include "framework/Control.h"

#include <vector>

namespace KT {

namespace {

// A controller that may join a chain: not null, without owner and without children.
bool IsFreeController(const CControl* pController)
{
    // Controllers linked behind it are not examined; SetControllerChainOwner gives them the owner
    // as well.
    return pController && !pController->GetOwner() && pController->GetChildren().IsEmpty();
}

// The last controller of the sub-chain that starts at pController.
CControl* GetChainTail(CControl* pController)
{
    // Needs a non-null start and a chain without a ring, or the loop would not end.
    while (pController->GetNext())
        pController = pController->GetNext();
    return pController;
}

// Gives pController and every controller behind it the owner; then marks them modified,
// the last one first. The first SetOwner failure ends the walk (nothing marked).
Result SetControllerChainOwner(CControl* pController, CNerith* pOwner)
{
    // The vector may fail to allocate, hence Guarded. pController is captured by reference and
    // serves as the walking pointer.
    return Guarded([&] {
        std::vector<CControl*> kChain;
        for (; pController; pController = pController->GetNext()) {
            KT_RETURN_IF_FAILED(pController->SetOwner(pOwner));
            kChain.push_back(pController);
        }
        // Marking waits until the whole sub-chain has its owner, so no controller is marked after
        // a failed SetOwner.
        for (auto it = kChain.rbegin(); it != kChain.rend(); ++it)
            (*it)->SetModified(true);
        return KTS_OK;
    });
}

// Runs one controller step with BlockModify set on the controller's owner, restoring it on
// every way out. An exception becomes KTE_OUTOFMEMORY.
template <typename Fn>
Result CallGuarded(CControl* pController, Fn&& fnStep)
{
    // The guard outlives the Guarded call, so an exception is already a result code when
    // BlockModify is restored.
    CBlockModifyGuard kGuard(pController->GetOwner());
    return Guarded(fnStep);
}

} // namespace

Result CNerith::AddController(CControl* pController)
{
    if (!IsFreeController(pController))
        return KTE_INVALIDARG;
    KT_RETURN_IF_FAILED(SetControllerChainOwner(pController, this));
    // On an empty chain the whole sub-chain becomes the chain, and this object is marked because
    // its head pointer changed. Otherwise the mark goes to the controller whose link changed.
    if (!m_spFirstController) {
        m_spFirstController = pController;
        SetModified(true);
    } else {
        CControl* pLast = m_spFirstController.Get();
        // One walk both looks for pController and finds the last controller. Adding C, with D
        // behind it, to A, B visits A and B, links B to C and gives A, B, C, D.
        for (;;) {
            if (pLast == pController)
                return KTE_INVALIDARG;
            if (!pLast->GetNext())
                break;
            pLast = pLast->GetNext();
        }
        pLast->SetNext(pController);
        pLast->SetModified(true);
    }
    // A dirty depth map defeats the shortcut in CollectDataUpdate and makes it collect this
    // object.
    SetDepthMapDirty(true);
    return KTS_OK;
}

Result CNerith::InsertControllerAfter(CControl* pExisting, CControl* pNew)
{
    if (!IsFreeController(pNew))
        return KTE_INVALIDARG;
    // The search comes before any owner is set, so an unknown or null pExisting leaves pNew
    // untouched.
    CControl* pFound = m_spFirstController.Get();
    while (pFound && pFound != pExisting)
        pFound = pFound->GetNext();
    if (!pFound)
        return KTE_INVALIDARG;
    KT_RETURN_IF_FAILED(SetControllerChainOwner(pNew, this));
    CControl* pTail = GetChainTail(pNew);
    // The tail must take over pExisting's successor before pExisting is pointed at pNew. Inserting
    // X, Y after A in A, B links Y to B, then A to X: A, X, Y, B. In reverse order Y would link
    // back to X, closing a ring and losing B.
    pTail->SetNext(pExisting->GetNext());
    pTail->SetModified(true);
    pExisting->SetNext(pNew);
    pExisting->SetModified(true);
    SetDepthMapDirty(true);
    return KTS_OK;
}

Result CNerith::InsertControllerBefore(CControl* pExisting, CControl* pNew)
{
    if (!IsFreeController(pNew))
        return KTE_INVALIDARG;
    // Also true for a null pExisting on an empty chain; the tail then gets a null successor and
    // pNew becomes the head.
    if (pExisting == m_spFirstController.Get()) {
        KT_RETURN_IF_FAILED(SetControllerChainOwner(pNew, this));
        CControl* pTail = GetChainTail(pNew);
        // Has to happen before the head is replaced: afterwards m_spFirstController would be pNew
        // itself and the tail would close a ring.
        pTail->SetNext(m_spFirstController.Get());
        pTail->SetModified(true);
        m_spFirstController = pNew;
    } else {
        CControl* pPrevious = m_spFirstController.Get();
        // A null pExisting on a filled chain stops at the last controller, whose successor is
        // null, so pNew is appended. For A, B the walk ends at B.
        while (pPrevious && pPrevious->GetNext() != pExisting)
            pPrevious = pPrevious->GetNext();
        if (!pPrevious)
            return KTE_INVALIDARG;
        KT_RETURN_IF_FAILED(SetControllerChainOwner(pNew, this));
        CControl* pTail = GetChainTail(pNew);
        pTail->SetNext(pExisting);
        pTail->SetModified(true);
        pPrevious->SetNext(pNew);
        pPrevious->SetModified(true);
    }
    SetDepthMapDirty(true);
    return KTS_OK;
}

Result CNerith::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    Result r = CBase::CloneWithMap(spOut, kMap, pOption);
    // KTS_FALSE is passed on unchanged, and the chains are not cloned in that case.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    if (!IsKindOf(spOut.Get(), g_kCNerithInfo))
        return KTE_INVALIDDATA;
    CNerith* pClone = static_cast<CNerith*>(spOut.Get());

    if (m_spFirstController) {
        CRefPtr<CBase> spController;
        KT_RETURN_IF_FAILED(m_spFirstController->CloneWithMap(spController, kMap, pOption));
        if (!IsKindOf(spController.Get(), g_kCControlInfo))
            return KTE_INVALIDDATA;
        // A chain shared with an object cloned earlier through the same map already
        // belongs to that object's clone and stays there.
        auto* pHead = static_cast<CControl*>(spController.Get());
        if (IsFreeController(pHead)) {
            KT_RETURN_IF_FAILED(pClone->AddController(pHead));
        }
    }

    if (m_spSecondController) {
        CRefPtr<CBase> spCloned;
        KT_RETURN_IF_FAILED(m_spSecondController->CloneWithMap(spCloned, kMap, pOption));
        // A cloned head of another kind is skipped here, while in the first chain it ends the
        // clone with KTE_INVALIDDATA.
        CControl* pHead = IsKindOf(spCloned.Get(), g_kCControlInfo) ? static_cast<CControl*>(spCloned.Get()) : nullptr;
        if (pHead && !pHead->GetOwner()) {
            pClone->SetModified(true);
            if (KTOK(pHead->SetOwner(pClone))) {
                // The followers are marked inside the helper and the head after them, which keeps
                // the order of last one first.
                if (pHead->GetNext())
                    static_cast<void>(SetControllerChainOwner(pHead->GetNext(), pClone));
                pHead->SetModified(true);
            }
            if (!pClone->m_spSecondController) {
                pClone->m_spSecondController = pHead;
            } else {
                CControl* pLast = pClone->m_spSecondController.Get();
                // Stops at pHead as well as at the end, so a head already in the clone's chain is
                // not linked to itself or added twice.
                while (pLast != pHead && pLast->GetNext())
                    pLast = pLast->GetNext();
                if (pLast != pHead) {
                    pLast->SetNext(pHead);
                    pLast->SetModified(true);
                }
            }
        }
    }
    pClone->SetDepthMapDirty(true);
    return KTS_OK;
}

bool CNerith::EvaluateControllers(KTTime nTime)
{
    // Held until the function returns, so BlockModify stays set for the whole walk, including when
    // a controller throws.
    CBlockModifyGuard kGuard(this);
    RtsCollected = false;
    SetForceUpdate(false);
    bool bChanged = false;
    try {
        for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext()) {
            // |= does not short-circuit, so a change reported by one controller does not keep the
            // next from being evaluated.
            bChanged |= pController->EvaluateControllers(nTime);
            if (pController->IsEvaluateFlagSet() || pController->IsEvaluateWanted()) {
                bChanged |= pController->Evaluate(nTime);
                static_cast<void>(pController->AfterEvaluate());
            }
        }
    } catch (...) {
        // A throwing controller ends the evaluation; what it changed so far counts.
    }
    // A dirty depth map counts as a change even when no controller reported one.
    return bChanged || IsDepthMapDirty();
}

Result CNerith::DoUpdateRTS(KTTime nTime)
{
    for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext()) {
        KT_RETURN_IF_FAILED(CallGuarded(pController, [&] { return pController->DoUpdateRTS(nTime); }));
        // The result is dropped: a failure in this follow-up step does not stop the controllers
        // behind it, unlike in DoUpdateData.
        static_cast<void>(CallGuarded(pController, [&] { return pController->AfterUpdateRTS(); }));
    }
    return KTS_OK;
}

Result CNerith::DoUpdateData(KTTime nTime)
{
    for (CControl* pController = GetFirstController(); pController; pController = pController->GetNext()) {
        Result r = CallGuarded(pController, [&] { return pController->DoUpdateData(nTime); });
        // The follow-up runs only after a successful update, and its failure ends the walk too.
        if (KTOK(r))
            r = CallGuarded(pController, [&] { return pController->AfterUpdateData(); });
        if (!KTOK(r))
            return r;
    }
    // Reached only when the whole first chain succeeded. These controllers get no AfterUpdateData
    // call.
    for (CControl* pController = GetSecondController(); pController; pController = pController->GetNext()) {
        KT_RETURN_IF_FAILED(CallGuarded(pController, [&] { return pController->DoUpdateData(nTime); }));
    }
    return KTS_OK;
}

} // namespace KT
