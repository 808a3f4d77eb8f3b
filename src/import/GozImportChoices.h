#pragma once

#include <cstdint>

// The user's choices of one import, read from the import dialog's widgets once when
// Import is pressed (ZBrushToFGDlg::ReadImportChoices); the import run reads these,
// never the widgets.
struct CGozImportChoices
{
    // GetPoseOption(): the EGozPoseOption of updates, accessories and clothes; 2 (bind
    // pose) also makes the rig start from the bind pose.
    int32_t m_ePose = 0;
    // "qtScaleRatioCheckBox" checked: returned meshes keep their scale ratio.
    bool m_bKeepScaleRatio = false;
    // "qtMergeAllPropsCheckBox" checked: the props the run creates are merged into one.
    bool m_bMergeAllProps = true;
    // "qtDoAutoRigBox" checked, enabled and shown: the character is rigged after the
    // import.
    bool m_bAutoRig = false;
    // "qtAdjustEyeOcclusionCheckBox" / "qtAdjustTearlineCheckBox" checked, enabled and
    // shown: the missing eye element is added.
    bool m_bAdjustEyeOcclusion = false;
    bool m_bAdjustTearline = false;
};
