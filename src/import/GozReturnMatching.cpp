// The target side of the row-building steps: candidates, default action, matching,
// the actions a row cannot take, and duplicate targets.
#include "import/GozReturnRefresh.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Containers.h"
#include "foundation/Guarded.h"

#include <algorithm>
#include <vector>

namespace {

// The object types whose meshes a returned mesh can update, in the order collected.
constexpr int32_t kTargetObjectTypes[] = {1, 14, 3, 2};

// Shared by MatchTargets and RemoveUnavailableActions so that they agree: for an avatar of these
// types the default is CreateAcc, and Create Cloth is taken off the list.
bool IsAccessoryBase(QV::ENodeType eType)
{
    return eType == QV::ENodeType(2) || eType == QV::ENodeType(3);
}

} // namespace

// Must run before MatchTargets, which searches m_kTargets and stores indices into it. Meshes are
// added without emptying the list first, so a second call on the same row would add them again.
KT::Result CGozReturnRefresh::CollectSceneMeshes(CZBrushToFGMeshInfo& kRow) const
{
    return KT::Guarded([&]() -> KT::Result {
        QV::IQueryService& kQuery = *m_pApp->Query();
        KT::CArrayList<KT::CHandle*> kObjects;
        for (int32_t nType : kTargetObjectTypes)
            KT_RETURN_IF_FAILED(kQuery.GetObjectsByType(0, nType, true, kObjects));
        // The objects and meshes are borrowed; each is held while it is in use.
        std::vector<CRefPtr<KT::CHandle>> kHeldObjects(kObjects.begin(), kObjects.end());
        KT::CArrayList<KT::CHandle*> kMeshes;
        for (const CRefPtr<KT::CHandle>& pObject : kHeldObjects) {
            (void)kQuery.GetLodMeshes(pObject.Get(), kMeshes);
            // A failing child-mesh listing ends the collection, whereas a failing LOD listing just
            // above is passed over.
            KT_RETURN_IF_FAILED(kQuery.GetChildMeshes(pObject.Get(), kMeshes));
        }
        const std::vector<CRefPtr<KT::CHandle>> kHeldMeshes(kMeshes.begin(), kMeshes.end());
        for (const CRefPtr<KT::CHandle>& pMesh : kHeldMeshes)
            KT_RETURN_IF_FAILED(kRow.m_kTargets.Add({kQuery.HandleName(pMesh.Get()), pMesh}));
        return KTS_OK;
    });
}

// Sets a default action from the current avatar, then lets any scene mesh with the row's geometry
// count turn it into Update. It needs m_kTargets and m_nSourceCount filled beforehand, and must
// itself run before RemoveUnavailableActions, which reads m_eTargetNodeType.
KT::Result CGozReturnRefresh::MatchTargets(CZBrushToFGMeshInfo& kRow) const
{
    return KT::Guarded([&]() -> KT::Result {
        QV::IQueryService& kQuery = *m_pApp->Query();
        kRow.m_eTargetNodeType = QV::ENodeType::NONE;
        const CRefPtr<KT::CHandle> pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
        QV::ENodeType eAvatarType = QV::ENodeType::NONE;
        if (!pAvatar)
            kRow.m_eAction = EActionOption::CreateProp;
        else if (!KTOK(kQuery.GetNodeType(pAvatar.Get(), eAvatarType)))
            kRow.m_eAction = EActionOption::None; // nothing is done with the row unless the user says so
        else
            kRow.m_eAction = IsAccessoryBase(eAvatarType) ? EActionOption::CreateAcc : EActionOption::CreateCloth;

        for (size_t i = 0; i < kRow.m_kTargets.GetCount(); ++i) {
            KT::CHandle* pMesh = kRow.m_kTargets[i].m_pMesh.Get();
            uint32_t nCount = 0;
            KT_RETURN_IF_FAILED(kQuery.GetGeometryCount(pMesh, nCount));
            // The zero test keeps a mesh without geometry from matching a row whose own count is
            // 0.
            if (nCount == 0 || nCount != kRow.m_nSourceCount)
                continue;
            kRow.m_eAction = EActionOption::Update;
            // The selection is a position in m_kTargetIndices, not in m_kTargets. If targets 2 and
            // 5 match, m_kTargetIndices becomes {2, 5}, and selecting the second match stores 1.
            // The position is read before the Add below, so it is the slot this match will take.
            const auto nPosition = static_cast<int32_t>(kRow.m_kTargetIndices.GetCount());
            // The first match is taken when the row has no target yet; a later one replaces it
            // only if its mesh name occurs in the row's name. Among several such names the last
            // wins.
            if (!kRow.HasTarget() || kRow.m_strName.find(kQuery.HandleName(pMesh)) != std::wstring::npos)
                kRow.m_nSelectedTarget = nPosition;
            KT_RETURN_IF_FAILED(kRow.m_kTargetIndices.Add(static_cast<uint32_t>(i)));
            KT::CHandle* pOwner = nullptr;
            KT_RETURN_IF_FAILED(kQuery.GetOwnerObject(pMesh, pOwner));
            const CRefPtr<KT::CHandle> pHeldOwner = pOwner;
            // A matching mesh without an owner ends the matching with an error; matches already
            // recorded stay in the row.
            if (!pHeldOwner)
                return KTE_INVALIDDATA;
            KT_RETURN_IF_FAILED(kQuery.GetNodeType(pHeldOwner.Get(), kRow.m_eTargetNodeType));
        }
        return KTS_OK;
    });
}

KT::Result CGozReturnRefresh::RemoveUnavailableActions(CZBrushToFGMeshInfo& kRow) const
{
    return KT::Guarded([&]() -> KT::Result {
        // The texts are gathered first and removed afterwards, as more than one check can name
        // Create Cloth.
        KT::CSet<std::wstring> kRemove;
        const QV::ENodeType eTarget = kRow.m_eTargetNodeType;
        if (eTarget == QV::ENodeType::CHARACTER_STANDARD_SERIES || eTarget == QV::ENodeType::Eye36 ||
            eTarget == QV::ENodeType::Teeth37)
            KT_RETURN_IF_FAILED(kRemove.Add(GetActionText(EActionOption::CreateCloth)));
        const CRefPtr<KT::CHandle> pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
        if (pAvatar) {
            QV::ENodeType eAvatarType = QV::ENodeType::NONE;
            KT_RETURN_IF_FAILED(m_pApp->Query()->GetNodeType(pAvatar.Get(), eAvatarType));
            if (IsAccessoryBase(eAvatarType))
                KT_RETURN_IF_FAILED(kRemove.Add(GetActionText(EActionOption::CreateCloth)));
        } else {
            // Without an avatar neither accessory nor cloth is offered, which fits MatchTargets'
            // CreateProp default for that case.
            KT_RETURN_IF_FAILED(kRemove.Add(GetActionText(EActionOption::CreateAcc)));
            KT_RETURN_IF_FAILED(kRemove.Add(GetActionText(EActionOption::CreateCloth)));
        }
        for (const std::wstring& strText : kRemove) {
            // Searched afresh for each text, because a removal can invalidate earlier iterators; a
            // text the row does not offer is skipped.
            const auto it = std::find(kRow.m_kActionTexts.begin(), kRow.m_kActionTexts.end(), strText);
            if (it != kRow.m_kActionTexts.end())
                KT_RETURN_IF_FAILED(kRow.m_kActionTexts.Remove(it));
        }
        return KTS_OK;
    });
}

KT::Result CGozReturnRefresh::ResolveDuplicateTargets(KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    return KT::Guarded([&]() -> KT::Result {
        for (size_t i = 0; i < kRows.GetCount(); ++i) {
            // Each pair is compared once, and on a clash only the later row is asked to change.
            // With three rows the pairs are 0-1, 0-2 and 1-2, so row 2 is compared with row 1
            // after row 1 may have changed.
            for (size_t j = i + 1; j < kRows.GetCount(); ++j) {
                if (!kRows[i].IsSameTarget(kRows[j]))
                    continue;
                KT::CArrayList<CZBrushToFGMeshInfo> kOthers = kRows;
                KT_RETURN_IF_FAILED(kOthers.RemoveAt(i));
                KT_RETURN_IF_FAILED(kRows[j].SelectFreeTarget(kOthers));
            }
        }
        return KTS_OK;
    });
}
