#pragma once

#include "foundation/Containers.h"
#include "foundation/DestroyWatch.h"
#include "foundation/RefPtr.h"
#include "framework/ClassRecords.h"
#include "framework/Nerith.h"

namespace KT {

struct DepthCycleCheck;

// The host's controller: computes values of the object it is attached to (its owner).
// Controllers form chains through their next link; the owning object holds the head.
// This layer keeps the fields the framework reads and answers neutrally in every step;
// the host's controllers (and test doubles) override the steps. The owner is watched: a
// controller that outlives it (shared through CopyTo) is left without owner.
class CControl : public CNerith, private CDestroyWatcher
{
public:
    using CNerith::IsBeingDestroyed;

    CControl() = default;
    // A copy has no owner, no next controller and no children.
    CControl(const CControl& kSource) : CNerith(kSource), CDestroyWatcher(), m_bEvaluate(kSource.m_bEvaluate) {}

    const ClassInfo* GetClassInfo() const override { return &g_kCControlInfo; }
    int32_t GetClassVersion() const override { return g_kCControlInfo.GetVersion(); }

    // Step after DoUpdateRTS.
    virtual Result AfterUpdateRTS() { return KTS_OK; }
    // Step after DoUpdateData (first chain only).
    virtual Result AfterUpdateData() { return KTS_OK; }
    // Makes pOwner (may be null) the owner. KTE_INVALIDARG for an owner being destroyed;
    // KTE_OUTOFMEMORY.
    virtual Result SetOwner(CNerith* pOwner)
    {
        if (pOwner == m_pOwner)
            return KTS_OK;
        const Result r = pOwner ? Link(pOwner) : KTS_OK;
        if (r != KTS_OK)
            return KTOK(r) ? KTE_INVALIDARG : r;
        if (m_pOwner)
            static_cast<void>(Unlink(m_pOwner));
        m_pOwner = pOwner;
        return KTS_OK;
    }
    // Raises *pDepth to the depth this controller depends on; pCheck records cycles.
    virtual Result GetDepth(KTTime nTime, int32_t* pDepth, DepthCycleCheck* pCheck)
    {
        static_cast<void>(nTime);
        static_cast<void>(pDepth);
        static_cast<void>(pCheck);
        return KTS_OK;
    }
    // The controller's yes/no query of the spatial node.
    virtual bool QueryFlag() { return false; }
    // Evaluation step at a time; true when something changed.
    virtual bool Evaluate(KTTime nTime)
    {
        static_cast<void>(nTime);
        return false;
    }
    // Whether the evaluation step is wanted.
    virtual bool IsEvaluateWanted() { return false; }
    virtual Result AfterEvaluate() { return KTS_OK; }

    // The owning object, or null when unowned; no reference held.
    CNerith* GetOwner() const { return m_pOwner; }
    // The next controller of the chain, or null; no reference taken.
    CControl* GetNext() const { return m_spNext.Get(); }
    // Links pNext (may be null) behind this controller: reference taken, old next released.
    void SetNext(CControl* pNext) { m_spNext = pNext; }
    // Controllers below this one; a controller with children cannot join a chain.
    CArrayList<CRefPtr<CControl>>& GetChildren() { return m_kChildren; }
    const CArrayList<CRefPtr<CControl>>& GetChildren() const { return m_kChildren; }
    bool IsEvaluateFlagSet() const { return m_bEvaluate; }
    void SetEvaluateFlag(bool bEvaluate) { m_bEvaluate = bEvaluate; }

private:
    void OnObjectDestroyed(CDestoryWatchableObject* pObject) override
    {
        if (pObject == m_pOwner)
            m_pOwner = nullptr;
    }

    CNerith* m_pOwner = nullptr;
    CRefPtr<CControl> m_spNext;
    CArrayList<CRefPtr<CControl>> m_kChildren;
    bool m_bEvaluate = false;
};

} // namespace KT
