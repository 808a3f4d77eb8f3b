#include "foundation/InternalSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

namespace {

// This program names nothing of the external-file settings, as the plug-in names
// nothing of them: the global object made at load must be listed all the same.
TEST(LibraryLoad, RegistryListsTheGlobalExternalFileSetting)
{
    int nFound = 0;
    for (KT::CInternalSettingInterface* pSetting : KT::CInternalSettings::Instance().GetSettings()) {
        if (std::strcmp(typeid(*pSetting).name(), "N2KT20CExternalFileSettingE") == 0)
            ++nFound;
    }
    EXPECT_EQ(1, nFound);
}

} // namespace
