/*
 * Checks how a package's version.json becomes a GoZVersionInfo and how two of them are compared.
 * ReadGoZVersionJson first empties the structure and then fills in what it can use, so bad content
 * gives empty lists and zero years with a success code, while a missing file is an error.
 * IsNewerGoZPackage then decides from the CurrentVersion lists alone in these tests. The fixture
 * supplies the files under Windows-style paths.
 */
#include "plugin/GoZVersionInfo.h"

#include "zbrush/ZBrushFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies into a standard vector so that a whole list can be compared in one expectation.
std::vector<int> Values(const KT::CArrayList<int>& kList)
{
    return std::vector<int>(kList.begin(), kList.end());
}

std::vector<std::wstring> Values(const KT::CArrayList<std::wstring>& kList)
{
    return std::vector<std::wstring>(kList.begin(), kList.end());
}

// Sets only CurrentVersion. The reading tests also use it to pre-fill a structure and see whether
// old values are removed. EXPECT_EQ is used because the fatal ASSERT macros need a function
// returning void.
GoZVersionInfo WithVersion(std::vector<int> kVersion)
{
    GoZVersionInfo kInfo;
    for (int n : kVersion)
        EXPECT_EQ(kInfo.CurrentVersion.Add(n), KTS_OK);
    return kInfo;
}

class GoZVersionInfoTest : public ::testing::Test
{
protected:
    standin::CZBrushFixture m_kFixture;
    const std::wstring m_strPath = L"C:\\Package\\FGGoZData\\version.json";
};

// Fractions are cut toward zero: 2.9 becomes 2, -3.7 becomes -3 and 2025.9 becomes 2025. The
// number 7 among the beta names is dropped without affecting its neighbours, and the unknown key
// is ignored.
TEST_F(GoZVersionInfoTest, ReadsEveryKey)
{
    m_kFixture.WriteFile(m_strPath, R"({
        "Other" : "ignored",
        "CurrentVersion" : [1, 2.9, -3.7],
        "MinVersionRequired" : [1, 0],
        "BetaZBrushVersion" : ["2024.0 Beta", 7, "ZBrush 2025 Beta"],
        "MaxZBrushVersion" : 2025.9,
        "MinZBrushVersion" : 2021
    })");
    GoZVersionInfo kInfo;
    ASSERT_EQ(ReadGoZVersionJson(m_strPath, kInfo), KTS_OK);
    EXPECT_EQ(Values(kInfo.CurrentVersion), (std::vector<int>{1, 2, -3}));
    EXPECT_EQ(Values(kInfo.MinVersionRequired), (std::vector<int>{1, 0}));
    EXPECT_EQ(Values(kInfo.BetaZBrushVersion), (std::vector<std::wstring>{L"2024.0 Beta", L"ZBrush 2025 Beta"}));
    EXPECT_EQ(kInfo.MaxZBrushVersion, 2025);
    EXPECT_EQ(kInfo.MinZBrushVersion, 2021);
}

// Values of the wrong kind are treated like absent ones: a bare 1 does not become a one-element
// list, and the text "2025" does not become a year.
TEST_F(GoZVersionInfoTest, MissingOrMalformedContent)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"not JSON", "version 1.0"},
        {"truncated", R"({"CurrentVersion" : [1, 0], "MaxZBrushVersion" : 20)"},
        {"values of other kinds",
         R"({"CurrentVersion" : 1, "MaxZBrushVersion" : "2025", "BetaZBrushVersion" : "2024 Beta"})"},
        {"top level array", "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_kFixture.WriteFile(m_strPath, c.text);
        // The 9s are leftovers that a successful read must clear even when the file offers nothing
        // to replace them.
        GoZVersionInfo kInfo = WithVersion({9});
        kInfo.MaxZBrushVersion = 9;
        EXPECT_EQ(ReadGoZVersionJson(m_strPath, kInfo), KTS_OK);
        EXPECT_TRUE(kInfo.CurrentVersion.IsEmpty());
        EXPECT_TRUE(kInfo.MinVersionRequired.IsEmpty());
        EXPECT_TRUE(kInfo.BetaZBrushVersion.IsEmpty());
        EXPECT_EQ(kInfo.MaxZBrushVersion, 0);
        EXPECT_EQ(kInfo.MinZBrushVersion, 0);
    }
}

// Cuts the text at every length, including none and all of it, and expects no partial results.
TEST_F(GoZVersionInfoTest, EveryTruncationReadsWithoutFailing)
{
    const std::string strValid = R"({"CurrentVersion" : [1, 2], "MinVersionRequired" : [1], "MaxZBrushVersion" : 2025,)"
                                 R"( "MinZBrushVersion" : 2021, "BetaZBrushVersion" : ["2024.0 Beta"]} )";
    for (size_t n = 0; n <= strValid.size(); ++n) {
        SCOPED_TRACE(n);
        m_kFixture.WriteFile(m_strPath, strValid.substr(0, n));
        GoZVersionInfo kInfo;
        ASSERT_EQ(ReadGoZVersionJson(m_strPath, kInfo), KTS_OK);
        // Only the complete object is read; anything shorter reads as empty.
        EXPECT_EQ(kInfo.MaxZBrushVersion, n >= strValid.size() - 1 ? 2025 : 0);
    }
}

// The old version 3 must be gone even though the read failed, so a caller cannot mistake it for
// the file's content.
TEST_F(GoZVersionInfoTest, MissingFileFails)
{
    GoZVersionInfo kInfo = WithVersion({3});
    EXPECT_EQ(ReadGoZVersionJson(L"C:\\Nowhere\\version.json", kInfo), KTE_FAIL);
    EXPECT_TRUE(kInfo.CurrentVersion.IsEmpty());
}

// The first differing number decides: {1, 9} loses to {2, 0} whatever follows. A missing number
// counts as zero, so {1, 2, 1} is newer than {1, 2} but {1, 2, 0} is not.
TEST(IsNewerGoZPackage, ElementByElement)
{
    struct Case
    {
        const char* name;
        std::vector<int> package;
        std::vector<int> installed;
        bool newer;
    };
    const Case cases[] = {
        {"same version", {1, 2, 0}, {1, 2, 0}, false},
        {"higher minor", {1, 3}, {1, 2, 9}, true},
        {"lower major", {1, 9}, {2, 0}, false},
        {"longer list with a non-zero tail", {1, 2, 1}, {1, 2}, true},
        {"longer list with a zero tail", {1, 2, 0}, {1, 2}, false},
        {"installed copy without a version", {1}, {}, true},
        {"package without a version", {}, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsNewerGoZPackage(WithVersion(c.package), WithVersion(c.installed)), c.newer);
    }
}

} // namespace
