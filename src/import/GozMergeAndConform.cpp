/*
 * Merges props into one and rebuilds conform data, working through host services and keeping no
 * state between calls. The two functions are independent and treat failure differently: MergeProps
 * stops at the first merge call that fails, while RebuildConform returns the code of its opening
 * host call and passes over the results of the later ones.
 */
#include "import/GozMergeAndConform.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"

#include <algorithm>
#include <cstdint>
#include <vector>

KT::Result MergeProps(QV::CQuorvaneInterface& kApp, KT::CArrayList<KT::CHandle*> kProps)
{
    return KT::Guarded([&]() -> KT::Result {
        if (kProps.GetCount() < 2)
            return KTS_OK;
        // Each value is asked for once, so that the order is a strict weak order
        // whatever the host answers.
        struct COrdered
        {
            KT::CHandle* pProp;
            bool bKnown;
            uint32_t nOrder;
        };
        std::vector<COrdered> kOrdered;
        kOrdered.reserve(kProps.GetCount());
        for (KT::CHandle* pProp : kProps) {
            uint32_t nOrder = 0;
            const bool bKnown = KTOK(kApp.Query()->GetObjectOrder(pProp, nOrder));
            kOrdered.push_back({pProp, bKnown, nOrder});
        }
        // Known orders come first, ascending; props without one compare equal among themselves, so
        // the stable sort leaves them in list order. Orders 7, unknown, 3 become 3, 7, unknown,
        // and the prop with 3 is the target.
        std::stable_sort(kOrdered.begin(), kOrdered.end(), [](const COrdered& a, const COrdered& b) {
            if (a.bKnown != b.bKnown)
                return a.bKnown;
            return a.bKnown && a.nOrder < b.nOrder;
        });
        KT::CHandle* pTarget = kOrdered.front().pProp;
        KT::CArrayList<KT::CHandle*> kRest;
        for (size_t i = 1; i < kOrdered.size(); ++i)
            KT_RETURN_IF_FAILED(kRest.Add(kOrdered[i].pProp));
        const QV::CMergeSettings kSettings;
        KT_RETURN_IF_FAILED(kApp.Edit()->MergeObjectsPrepare(kRest, pTarget, kSettings, false, false, false, true));
        for (KT::CHandle* pProp : kRest)
            KT_RETURN_IF_FAILED(kApp.Edit()->MergeObjects(pProp, pTarget, false, true));
        return KTS_OK;
    });
}

KT::Result RebuildConform(QV::CQuorvaneInterface& kApp, KT::CHandle* pCharacter,
                          const KT::CArrayList<KT::CHandle*>& kObjects)
{
    return KT::Guarded([&]() -> KT::Result {
        KT_RETURN_IF_FAILED(kApp.Character()->RebuildConform(pCharacter, 0, kObjects));
        // The related object, not the listed one, goes to ReConform. pOwner starts as null because
        // the query's result is dropped, so the null test also covers a failed query that left it
        // unset. Two listed objects with the same related object run its task twice.
        for (KT::CHandle* pObject : kObjects) {
            KT::CHandle* pOwner = nullptr;
            (void)kApp.Query()->GetRelatedObject(pObject, 0, pOwner);
            QV::ENodeType eNodeType = QV::ENodeType::NONE;
            if (!pOwner || !KTOK(kApp.Query()->GetNodeType(pOwner, eNodeType)))
                continue;
            const int32_t nNodeType = static_cast<int32_t>(eNodeType);
            if (nNodeType < 52 || nNodeType > 54)
                continue;
            const CRefPtr<QV::IConformTask> pTask = AdoptRef(kApp.UI()->Conform()->ReConform(pOwner));
            if (pTask)
                (void)pTask->Rebuild(0);
        }
        return KTS_OK;
    });
}
