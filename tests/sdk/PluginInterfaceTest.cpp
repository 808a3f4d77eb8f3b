#include "QVPluginQt/PluginInterface.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The host calls a plug-in through the interface's table, whose first slot is
// Initialize: the interface has no virtual destructor, and a plug-in object is never
// deleted through it (the host deletes the QObject it is).
TEST(PluginInterface, InitializeOpensTheTableAndNothingDeletesThroughIt)
{
    EXPECT_FALSE(std::has_virtual_destructor_v<QV::CPluginInterface>);
    EXPECT_FALSE(std::is_destructible_v<QV::CPluginInterface>);
}

} // namespace
