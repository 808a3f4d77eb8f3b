#include "export/WidgetSignalBlocker.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(WidgetSignalBlocker, BlocksForItsScopeAndRestoresEachFormerState)
{
    QCheckBox kLive;
    QCheckBox kAlreadyBlocked;
    kAlreadyBlocked.blockSignals(true);
    QSignalSpy kSpy(&kLive, &QCheckBox::toggled);
    {
        CWidgetSignalBlocker kBlocker;
        EXPECT_EQ(kBlocker.Add(&kLive), KTS_OK);
        EXPECT_EQ(kBlocker.Add(&kAlreadyBlocked), KTS_OK);
        // Added twice: the second entry records "blocked", the first "live"; the
        // restore runs last first, so the first entry decides.
        EXPECT_EQ(kBlocker.Add(&kLive), KTS_OK);
        EXPECT_EQ(kBlocker.Add(nullptr), KTS_OK);
        EXPECT_TRUE(kLive.signalsBlocked());
        kLive.setChecked(true);
        EXPECT_EQ(kSpy.count(), 0);
    }
    EXPECT_FALSE(kLive.signalsBlocked());
    EXPECT_TRUE(kAlreadyBlocked.signalsBlocked());
    kLive.setChecked(false);
    EXPECT_EQ(kSpy.count(), 1);
}

} // namespace
