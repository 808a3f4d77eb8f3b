#pragma once

#include "import/ZBrushToFG.h"

// The return part of a dialog on its own, with its protected state open to tests and
// benchmarks: the refresh and the mesh update are the return base's, the dialogs' own
// operations do nothing.
class CReturnBase : public QV::ZBrushToFG
{
public:
    KT::Result ImportGoZMesh() override { return KTE_NOTIMPL; }
    KT::Result ImportGoZImage(const std::wstring&, KT::CProgress*) override { return KTE_NOTIMPL; }
    QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
    void SetUiPoseOption(int32_t) override {}

    using ZBrushToFG::m_kMeshInfos;
    using ZBrushToFG::m_kNameTable;
    using ZBrushToFG::m_kSplitIniPaths;
    using ZBrushToFG::m_kSplitPartNames;
    using ZBrushToFG::m_kTeethMeshNames;
    using ZBrushToFG::m_strMotionFile;
    using ZBrushToFG::m_strPixologicFolder;
    using ZBrushToFG::m_strSplitIniPath;
};
