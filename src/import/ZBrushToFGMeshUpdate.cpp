// The mesh update of one Update row through the host.
#include "import/ZBrushToFG.h"

#include "plugin/PublicFolder.h"

#include "import/GozReturnedNames.h"
#include "import/ImportGoZMeshOption.h"

#include "export/GozSplit.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"
#include "foundation/RefPtr.h"

namespace QV {

// Checks the row and the path, fills the import options, prepares the target's owner, picks the
// list of files and hands everything to the host's import. bChanged is passed only to that last
// call, so an earlier return leaves the caller's value as it was.
KT::Result ZBrushToFG::ImportGoZFile(const CZBrushToFGMeshInfo& kRow, const std::wstring& strName, int32_t ePose,
                                     bool& bChanged)
{
    // Null when the row has no valid selection, which ends the call before the host is asked
    // anything.
    KT::CHandle* pTarget = kRow.GetTargetHandle();
    if (!m_pApp || !pTarget)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        // Only files of the GoZ project folder are handed to the host.
        if (!IsInProjectFolder(GoZProjectFolder(m_strPixologicFolder), strName))
            return KTE_INVALIDARG;
        CImportGoZMeshOption kOption;
        kOption.m_bImportMesh = kRow.m_bMesh;
        kOption.m_bImportTexture = kRow.m_bTexture;
        kOption.m_bReturnedImages = kRow.m_bReturnedImages;
        kOption.m_bHasDiffuse = kRow.m_bHasDiffuse;
        kOption.m_bHasNormal = kRow.m_bHasNormal;
        kOption.m_bCreateCloth = false;
        kOption.m_bKeepScaleRatio = g_bImportScaleRatio;
        // One side length serves for both dimensions, so a requested texture is square; 0 in both
        // keeps the returned size.
        kOption.m_nTextureWidth = kRow.GetChosenTextureSize();
        kOption.m_nTextureHeight = kOption.m_nTextureWidth;
        kOption.m_nPoseOption = ePose;

        IQueryService& kQuery = *m_pApp->Query();
        KT::CHandle* pOwner = nullptr;
        KT_RETURN_IF_FAILED(kQuery.GetOwnerObject(pTarget, pOwner));
        // Holds a reference to the owner until the lambda ends, across the type query and
        // ReplaceMesh.
        const CRefPtr<KT::CHandle> pHeldOwner = pOwner;
        int32_t nObjectType = 0;
        KT_RETURN_IF_FAILED(kQuery.GetObjectType(pHeldOwner.Get(), nObjectType));
        // Must come before the node type query and the import, so that both work on the state
        // ReplaceMesh leaves behind. If it fails, nothing is imported.
        if (nObjectType == 19)
            KT_RETURN_IF_FAILED(m_pApp->Edit()->ReplaceMesh(pHeldOwner.Get(), true));
        ENodeType eNodeType = ENodeType::NONE;
        KT_RETURN_IF_FAILED(kQuery.GetNodeType(pTarget, eNodeType));

        // Node types 5 and 6 are updated file by file, never as a group.
        const bool bGroupable = eNodeType != ENodeType(5) && eNodeType != ENodeType(6);
        // The second names are tested before the first ones, so a name present in both takes this
        // branch. The mask 2047 has its eleven lowest bits set, and GetEntry supplies the file
        // list in place of the single name.
        if (bGroupable && m_kNameTable.ContainsSecond(strName)) {
            kOption.m_nSplitMask = 2047;
            KT_RETURN_IF_FAILED(m_kNameTable.GetEntry(kOption.m_kFiles, strName));
        } else if (bGroupable && m_kNameTable.ContainsFirst(strName)) {
            // A match among the first names sets only the TeethMesh value as the mask and takes
            // its files from GetEntryFirst.
            kOption.m_nSplitMask = static_cast<int32_t>(EGozSplit::TeethMesh);
            KT_RETURN_IF_FAILED(m_kNameTable.GetEntryFirst(kOption.m_kFiles, strName));
        } else {
            // A name in neither column, or a target of node type 5 or 6, imports just its own file
            // and leaves m_nSplitMask at the option's initial value.
            KT_RETURN_IF_FAILED(kOption.m_kFiles.Add(strName));
        }
        return m_pApp->File()->ImportGoZMesh(m_pApp->Avatar()->GetCurrentAvatar(), pTarget, false, &kOption, bChanged,
                                             m_strSplitIniPath);
    });
}

} // namespace QV
