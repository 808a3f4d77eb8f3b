#pragma once

#include "foundation/Containers.h"

#include <cstdint>
#include <string>

// What the host's GoZ export of one object handle writes. The host reads the record
// by layout, so the field order and types stay as they are.
class CGozExportOption
{
public:
    // Whether the mesh is scaled to ZBrush's unit.
    bool m_bScaleRatio = true;
    // One ".GoZ" file is written per name, named by it.
    KT::CArrayList<std::wstring> m_kGozNames;
    // EGozSplit mask of the body parts written as meshes of their own.
    int32_t m_nSplit = 0;
    // EGozPoseOption of the pose written.
    int32_t m_nPose = 0;
    // The body-split settings file the host reads.
    std::wstring m_strSplitIniPath;
    // Whether ZBrush keeps the default polygroups when the mesh is relinked.
    bool m_bRelinkDefaultPolygroup = false;
};
