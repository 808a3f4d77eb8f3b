/*
 * Reduces the three pose flags to one pose value under two different rankings. With bTPose and
 * bBindPose both set, ExportPose gives BindPose but ReceiverPose gives TPose; with none set they
 * give BindPose and NoPose.
 */
#include "export/GozExportChoices.h"

#include "export/GozSplit.h"

int32_t ExportPose(const CGozExportChoices& kChoices, bool bCurrentCharacter)
{
    if (!bCurrentCharacter)
        return EGozPoseOption::NoPose;
    if (kChoices.bBindPose)
        return EGozPoseOption::BindPose;
    if (kChoices.bTPose)
        return EGozPoseOption::TPose;
    if (kChoices.bCurrentPose)
        return EGozPoseOption::CurrentPose;
    return EGozPoseOption::BindPose;
}

int32_t ReceiverPose(const CGozExportChoices& kChoices)
{
    if (kChoices.bTPose)
        return EGozPoseOption::TPose;
    if (kChoices.bBindPose)
        return EGozPoseOption::BindPose;
    if (kChoices.bCurrentPose)
        return EGozPoseOption::CurrentPose;
    return EGozPoseOption::NoPose;
}
