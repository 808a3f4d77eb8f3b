#include <QObject>

#include <gtest/gtest.h>

namespace {

int* volatile g_pForgotten = nullptr;

// Allocates and drops the only pointer: a leak for LeakSanitizer to report.
[[gnu::noinline]] void ForgetAnAllocation()
{
    g_pForgotten = new int[4];
    g_pForgotten = nullptr;
}

TEST(LeakDetection, SeesALeakOfASlotCalledByQt)
{
    QObject kSender;
    QObject::connect(&kSender, &QObject::objectNameChanged, &kSender, [] { ForgetAnAllocation(); });
    kSender.setObjectName("leaks");
    SUCCEED();
}

} // namespace
