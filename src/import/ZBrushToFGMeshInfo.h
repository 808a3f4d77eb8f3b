#pragma once

// One row of a return dialog: a mesh ZBrush sent back, what may be done with it, the
// scene meshes it can update and the chosen one, whether mesh and textures are
// imported, which returned images exist and the texture size wanted. A plain value,
// copied freely.

#include "QVPluginQt/NodeType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

// What the user may do with a returned mesh; the values are the action combo's
// item order.
enum class EActionOption : int32_t
{
    Update = 0,
    CreateAcc = 1,
    CreateCloth = 2,
    CreateProp = 3,
    None = 4,
};

// The combo text of an action ("Update", "Create Acc", "Create Cloth", "Create
// Prop", "None"); empty for a value outside the enumeration.
const wchar_t* GetActionText(EActionOption eAction);

// A scene mesh a returned mesh could update: its host name and the mesh, on which the
// candidate holds one reference, so the handle stays valid while the rows are shown.
struct CGozTargetCandidate
{
    std::wstring m_strName;
    CRefPtr<KT::CHandle> m_pMesh;
};

// The texture-size option that keeps the returned size, and the custom one.
inline constexpr int32_t kTextureSizeKeep = 0;
inline constexpr int32_t kTextureSizeCustom = 0x7fffffff;

class CZBrushToFGMeshInfo
{
public:
    // The group host name from the name table, else the returned file's title.
    std::wstring m_strName;
    // Geometry count of the row's source mesh; equal non-zero counts make Update possible.
    uint32_t m_nSourceCount = 0;
    // Count of the source mesh's data, shown in the table.
    uint64_t m_nMeshDataCount = 0;
    // Node type of the object owning the last matching candidate; NONE when none.
    QV::ENodeType m_eTargetNodeType = QV::ENodeType::NONE;
    // The actions offered (InitActionOptions; some are removed for some rows).
    KT::CArrayList<std::wstring> m_kActionTexts;
    // Every scene mesh of the object types 1, 14, 3, 2; the same list in every row.
    KT::CArrayList<CGozTargetCandidate> m_kTargets;
    EActionOption m_eAction = EActionOption::Update;
    // Indices into m_kTargets of the candidates that match the row.
    KT::CArrayList<uint32_t> m_kTargetIndices;
    // Index into m_kTargetIndices of the selected target; -1 none.
    int32_t m_nSelectedTarget = -1;
    // The five flags of the mesh import record, in its order.
    bool m_bMesh = true;
    bool m_bTexture = false;
    bool m_bReturnedImages = false;
    bool m_bHasDiffuse = false;
    bool m_bHasNormal = false;
    // Texture-size options: kTextureSizeKeep, kTextureSizeCustom, or a size.
    KT::CArrayList<int32_t> m_kTextureSizes;
    // Index of the chosen option; -1 none.
    int32_t m_nTextureSizeIndex = -1;
    // Title of the returned ".GoZ" file (no folder, no extension).
    std::wstring m_strFileTitle;
    // Material group handed to the table's texture check box.
    int32_t m_nMaterialGroup = -1;

    // Appends the five action texts in value order. KTE_OUTOFMEMORY.
    KT::Result InitActionOptions();
    // Whether a target is selected (m_nSelectedTarget is not -1).
    bool HasTarget() const { return m_nSelectedTarget != -1; }
    bool IsUpdateAction() const { return m_eAction == EActionOption::Update; }
    // The candidate index of the selected target; false when there is no selection or
    // it, or the index it holds, is out of range.
    bool GetSelectedCandidate(uint32_t& nCandidate) const;
    // The selected candidate's mesh (lent); null without a valid selection.
    KT::CHandle* GetTargetHandle() const;
    // The selected candidate's name; empty without a valid selection.
    std::wstring GetTargetName() const;
    // The chosen texture side length the host gets: 0 (keep the returned size) for no
    // choice, -1, an index out of range, the custom size or a negative size.
    int32_t GetChosenTextureSize() const;
    // Both rows are Update rows with a selected target, and the same candidate.
    bool IsSameTarget(const CZBrushToFGMeshInfo& kOther) const;
    // Keeps the current selection when no Update row of kRows holds the same
    // candidate, else selects the first matching candidate that none holds, else none.
    // Nothing changes for an empty list or a row without matching candidates. KTS_OK.
    KT::Result SelectFreeTarget(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);

private:
    bool ConflictsWith(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows) const;
};
