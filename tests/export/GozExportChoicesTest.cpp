#include "export/GozExportChoices.h"
#include "export/GozSplit.h"

#include <gtest/gtest.h>

namespace {

// The export's pose and the pose handed to the receiver for each state of the three
// buttons, with and without a current character. They differ where no button is
// checked (BindPose against NoPose) and without a character (NoPose against the
// checked button), and where several buttons are checked (the two rules look at the
// buttons in different orders).
TEST(GozExportChoices, TheTwoPoseRules)
{
    using namespace EGozPoseOption;
    struct CCase
    {
        const char* pszName;
        bool bTPose, bBindPose, bCurrentPose;
        bool bCharacter;
        int32_t eExport;
        int32_t eReceiver;
    };
    const CCase kCases[] = {
        {"T-pose", true, false, false, true, TPose, TPose},
        {"bind pose", false, true, false, true, BindPose, BindPose},
        {"current pose", false, false, true, true, CurrentPose, CurrentPose},
        {"no button checked", false, false, false, true, BindPose, NoPose},
        {"no character, T-pose", true, false, false, false, NoPose, TPose},
        {"no character, current pose", false, false, true, false, NoPose, CurrentPose},
        {"no character, no button", false, false, false, false, NoPose, NoPose},
        {"T-pose and bind pose", true, true, false, true, BindPose, TPose},
        {"bind pose and current pose", false, true, true, true, BindPose, BindPose},
        {"T-pose and current pose", true, false, true, true, TPose, TPose},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CGozExportChoices kChoices;
        kChoices.bTPose = kCase.bTPose;
        kChoices.bBindPose = kCase.bBindPose;
        kChoices.bCurrentPose = kCase.bCurrentPose;
        EXPECT_EQ(ExportPose(kChoices, kCase.bCharacter), kCase.eExport);
        EXPECT_EQ(ReceiverPose(kChoices), kCase.eReceiver);
    }
}

} // namespace
