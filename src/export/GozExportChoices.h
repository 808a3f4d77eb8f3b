#pragma once

// The user's choices for one export, read from the export dialog's widgets once
// (FGToZBrushDlg::ChoicesFromUi), so that the export run reads no widget.

#include <cstdint>

struct CGozExportChoices
{
    // The three pose buttons as checked; none, or with auto-exclusion off several, may be.
    bool bTPose = false;
    bool bBindPose = false;
    bool bCurrentPose = false;
    // The EGozSplit mask of the split boxes while the split group takes part
    // (FGToZBrushDlg::IsCheckSplitBodyMesh), else 0.
    int32_t nSplitMask = 0;
    // "qtScaleRatioCheckBox": displacement strengths scaled by 0.01 and meshes scaled.
    bool bScaleRatio = false;
    // "qtConvertWrinkleDetailCheckBox": the wrinkle detail goes into the displacement.
    bool bConvertWrinkleDetail = false;
    // "qtRelinkDefaultPolygroupCheckBox": relinked meshes keep ZBrush's default polygroups.
    bool bRelinkDefaultPolygroup = false;
    // "qtVelluxCheckBox": ZBrush builds the detail layer ("detailLayer" of GoZ.json).
    bool bVellux = false;
    // "qtCreateinNewLayerCheckBox": ZBrush imports into a new layer ("importToLayer").
    bool bCreateInNewLayer = false;
};

// The pose the meshes are exported in (EGozPoseOption, the option records' pose):
// NoPose without a current character; otherwise BindPose, TPose or CurrentPose for the
// first checked button in this order, and BindPose when none is checked.
int32_t ExportPose(const CGozExportChoices& kChoices, bool bCurrentCharacter);

// The pose handed to the pose receiver for the way back (EGozPoseOption): TPose,
// BindPose or CurrentPose for the first checked button in this order, NoPose when none
// is checked; it does not depend on a current character.
int32_t ReceiverPose(const CGozExportChoices& kChoices);
