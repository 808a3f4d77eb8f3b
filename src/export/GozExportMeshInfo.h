#pragma once

#include "QVPluginQt/NodeType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>
#include <utility>

// What the export does with one record. Stored as unsigned 64-bit in the action map.
enum class EGozExportAction : uint64_t
{
    Create = 0, // a new ZBrush tool; a clashing name gets a running number
    Relink = 1, // updates the GoZ file of the same name in the GoZ project folder
    Skip = 2,   // cannot be sent (a face with more than four sides); removed before export
};

// The remark that goes with an action; indexes g_kGozActionInfoTexts.
enum class EGozExportActionInfo : uint64_t
{
    None = 0,
    AutoRename = 1,           // a GoZ file of this name exists
    SameNameMesh = 2,         // another record of this export has the same name
    PolygonOverFourSides = 3, // GoZ takes no face with more than four sides
    InvalidName = 4,          // the name holds characters that are not allowed
};

// One unit the GoZ button sends to ZBrush: the host object it stands for, its name,
// the actions it offers and its export options. A plain value; the host handles are
// lent, not referenced, for as long as the dialog uses the record.
class CGozExportMeshInfo
{
public:
    using ActionPair = std::pair<uint64_t, uint64_t>;

    CGozExportMeshInfo() = default;

    // Whether the user may choose the action: false for the active pair (Create, None)
    // and for the remarks SameNameMesh and InvalidName, true otherwise. The map must
    // hold a pair at m_nActionMapIndex.
    bool IsCheckable() const;
    // Makes the last pair whose action equals nAction the active one; nothing changes
    // when no pair has it.
    void SelectAction(int nAction);
    // Replaces the info of the pair with that action, or appends the pair. Does not
    // change the active index. KTS_OK; KTE_OUTOFMEMORY when the pair cannot be
    // appended (the record is then unchanged).
    KT::Result SetActiveAction(uint64_t nAction, uint64_t nInfo);
    KT::Result SetActiveAction(EGozExportAction eAction, EGozExportActionInfo eInfo)
    {
        return SetActiveAction(static_cast<uint64_t>(eAction), static_cast<uint64_t>(eInfo));
    }
    // Removes the pair with that action, if any; the active pair stays active unless it
    // is the one removed, which makes the first pair active.
    void RemoveAction(EGozExportAction eAction);
    int GetActionMapIndex() const { return m_nActionMapIndex; }
    KT::CArrayList<float> GetDisplacementStrengths() const { return m_kDisplacementStrengths; }

    // The active pair's action and info; the map must hold a pair at m_nActionMapIndex.
    EGozExportAction GetActiveAction() const;
    EGozExportActionInfo GetActiveInfo() const;
    // Whether some pair, active or not, has the action.
    bool HasAction(EGozExportAction eAction) const;

    KT::CHandle* m_pObject = nullptr;
    QV::ENodeType m_eNodeType = QV::ENodeType::NONE;
    KT::CArrayList<KT::CHandle*> m_kObjectList;
    std::wstring m_strObjectName;
    KT::CArrayList<ActionPair> m_kActionMap;
    bool m_bTeethMesh = false;
    int32_t m_nActionMapIndex = 0;
    bool m_bExportDiffuse = true;
    bool m_bExportDisplacement = true;
    int32_t m_nSubdivLevel = 0;
    bool m_bSmooth = true;
    bool m_bNoDiffuse = false;
    bool m_bNoNormal = false;
    bool m_bSubdivLocked = false;
    bool m_bSubdivSupported = true;
    bool m_bUdim = false;
    std::wstring m_strBaseModelName;
    // Always written when a record is built; 0 until then.
    QV::ENodeType m_eOwnerNodeType = QV::ENodeType::NONE;
    KT::CArrayList<float> m_kDisplacementStrengths;
};

using CGozExportMeshInfoList = KT::CArrayList<CGozExportMeshInfo>;

// The number of a node type, for the comparisons with the host's plain numbers.
inline int32_t NodeTypeValue(QV::ENodeType eType)
{
    return static_cast<int32_t>(eType);
}
