/*
 * Checks how a ZBrush installation is found, from version text and the GoZ configuration file to
 * the registry lookups built on them. The version helpers are tested on plain strings; the rest
 * runs against a fixture that supplies registry entries and the configuration file. The configured
 * lookup matches the file's folder against registered locations, while the newest lookup goes by
 * year. Output strings are filled beforehand, so the tests can tell a cleared result from an
 * untouched one.
 */
#include "plugin/ZBrushDiscovery.h"
#include "plugin/ZBrushInstallation.h"

#include "zbrush/ZBrushFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(NormalizeZBrushVersion, Table)
{
    struct Case
    {
        const char* name;
        std::wstring raw;
        std::wstring expected;
    };
    // The rows fit one rule: cut the text at the first dot or underscore, split the rest at blanks
    // and take the first token made of digits only. "ZBrush 2022.0.8" becomes "ZBrush 2022" and
    // gives "2022"; "R2023 2024" skips the mixed token; ".2023" has nothing left before the dot
    // and gives an empty result.
    const Case cases[] = {
        {"plain dotted version", L"2023.1.2", L"2023"},
        {"product name first", L"ZBrush 2022.0.8", L"2022"},
        {"beta prefix", L"Beta 2024 R1", L"2024"},
        {"beta after the dot is cut away", L"2024.0 Beta", L"2024"},
        {"underscore cut", L"2025_R2", L"2025"},
        {"double blank gives an empty token first", L"ZBrush  2021", L"2021"},
        {"no digits", L"ZBrush Core", L""},
        {"mixed token is skipped", L"R2023 2024", L"2024"},
        {"beta is case-sensitive", L"BETA 2024", L"2024"},
        {"empty", L"", L""},
        {"only a dot", L".2023", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeZBrushVersion(c.raw), c.expected);
    }
}

TEST(ZBrushInstallation, YearBetaAndTag)
{
    // The beta mark has to come from the raw text, because normalising "2024.0 Beta" cuts it away
    // and leaves only "2024".
    const ZBrushInstallation kBeta = MakeZBrushInstallation(L"C:\\ZB", L"2024.0 Beta");
    EXPECT_EQ(kBeta.Year, 2024);
    EXPECT_TRUE(kBeta.IsBeta);
    EXPECT_EQ(ZBrushVersionTag(kBeta), L"2024_Beta");

    const ZBrushInstallation kNoYear = MakeZBrushInstallation(L"C:\\ZB", L"Core");
    // Without a year the number is 0 and the tag is empty, not "0".
    EXPECT_EQ(kNoYear.Year, 0);
    EXPECT_FALSE(kNoYear.IsBeta);
    EXPECT_EQ(ZBrushVersionTag(kNoYear), L"");

    EXPECT_EQ(VersionTagYear(L"2024_Beta"), 2024);
    // A number too large for int is held at INT_MAX instead of wrapping. In the line above,
    // reading stops at the underscore.
    EXPECT_EQ(VersionTagYear(L"99999999999999999999"), INT_MAX);
    EXPECT_EQ(VersionTagYear(L""), 0);
}

class ZBrushDiscoveryTest : public ::testing::Test
{
protected:
    // One fixture serves a whole test, so loops over table rows have to clear the registry and the
    // configuration themselves.
    standin::CZBrushFixture m_kFixture;
};

TEST_F(ZBrushDiscoveryTest, GoZConfigFolderTable)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> config; // nullopt: no file
        std::wstring expected;
    };
    // The folder runs from just after the line's first double quote, or from the line start if
    // there is none, to the separator before "ZBrush.exe". So PATH = "C:\A\ZBrush.exe" gives C:\A.
    // If nothing lies between these two points the folder is empty. The program name is matched
    // with regard to case, and a bare "ZBrush" as in the NAME line does not count.
    const Case cases[] = {
        {"no configuration file", std::nullopt, L""},
        {"quoted path", "PATH = \"C:\\Program Files\\ZBrush 2023\\ZBrush.exe\"\n", L"C:\\Program Files\\ZBrush 2023"},
        {"first line naming the program wins",
         "NAME = ZBrush\nPATH = \"C:\\A\\ZBrush.exe\"\nPATH = \"C:\\B\\ZBrush.exe\"\n", L"C:\\A"},
        {"no double quote: from the line start", "C:\\Tools\\ZBrush.exe\n", L"C:\\Tools"},
        {"quote after the program name: empty", "ZBrush.exe \"C:\\A\"\n", L""},
        {"quote right before the program name: empty", "PATH = \"ZBrush.exe\"\n", L""},
        {"program name at the line start: empty", "ZBrush.exe\n", L""},
        {"no line names the program", "PATH = \"C:\\A\\zbrush.exe\"\n", L""},
        {"UTF-8 folder",
         "PATH = \"C:\\Gr\xC3\xBC\xC3\x9F"
         "e\\ZBrush.exe\"\r\n",
         L"C:\\Gr\u00FC\u00DFe"},
        {"no final line break", "PATH = \"D:\\ZB\\ZBrush.exe\"", L"D:\\ZB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's file, so that a row without a configuration really has none.
        m_kFixture.RemoveGoZConfig();
        if (c.config)
            m_kFixture.WriteGoZConfig(*c.config);
        // Must be overwritten even when nothing is found: a missing file or program name gives
        // KTS_OK with an empty folder, not an error.
        std::wstring strFolder = L"stale";
        EXPECT_EQ(ReadGoZConfigZBrushFolder(strFolder), KTS_OK);
        EXPECT_EQ(strFolder, c.expected);
    }
}

TEST_F(ZBrushDiscoveryTest, EveryTruncationOfTheConfigurationReads)
{
    const std::string strValid = "NAME = ZBrush\nPATH = \"C:\\ZB\\ZBrush.exe\"\n";
    // The 10 is the length of "ZBrush.exe". The name starts at offset 28, so nComplete is 38: a
    // cut at 37 ends in "ZBrush.ex" and gives no folder, while 38 already gives C:\ZB without the
    // closing quote.
    const size_t nComplete = strValid.find("ZBrush.exe") + 10;
    // The upper bound is included, so the lengths run from an empty file to the complete text.
    for (size_t n = 0; n <= strValid.size(); ++n) {
        SCOPED_TRACE(n);
        m_kFixture.WriteGoZConfig(strValid.substr(0, n));
        std::wstring strFolder = L"stale";
        ASSERT_EQ(ReadGoZConfigZBrushFolder(strFolder), KTS_OK);
        EXPECT_EQ(strFolder, n >= nComplete ? L"C:\\ZB" : L"");
    }
}

// An empty optional stands for a value that is absent from the sub-key, which the lookups must
// handle separately for version and location.
struct RegistryEntry
{
    std::wstring root;
    std::wstring name;
    std::optional<std::wstring> version;
    std::optional<std::wstring> location;
};

// The Maxon root is enumerated before the Pixologic one, whatever the order of registration; this
// decides ties between equal years.
const std::wstring kMaxon = L"SOFTWARE\\Maxon";
const std::wstring kPixologic = L"SOFTWARE\\Pixologic";

TEST_F(ZBrushDiscoveryTest, LookupTable)
{
    struct Case
    {
        const char* name;
        std::vector<RegistryEntry> entries;
        std::optional<std::wstring> configuredFolder; // written as GoZ_Config.txt's ZBrush line
        KT::Result configuredResult;
        std::wstring configuredLocation;
        std::wstring configuredTag;
        KT::Result newestResult;
        std::wstring newestLocation;
        std::wstring newestTag;
    };
    // A usable entry needs a version, a location and a supported year: 2021 is accepted, 2020 is
    // not. For the same year the entry met first stays the newest, so Maxon wins there, while the
    // configured lookup follows its folder to Pixologic. Folders match without regard to case or
    // trailing separators, but the location comes back as registered. When no entry qualifies, the
    // location is empty and the tag is "0".
    const Case cases[] = {
        {"Maxon and Pixologic entry of the same year",
         {{kMaxon, L"ZBrush 2023", L"2023.1.0", L"C:\\Maxon\\ZBrush 2023"},
          {kPixologic, L"ZBrush 2023", L"2023.2.0", L"C:\\Pixologic\\ZBrush 2023"}},
         L"C:\\Pixologic\\ZBrush 2023",
         KTS_OK,
         L"C:\\Pixologic\\ZBrush 2023",
         L"2023",
         KTS_OK,
         L"C:\\Maxon\\ZBrush 2023",
         L"2023"},
        {"beta",
         {{kPixologic, L"ZBrush 2024 Beta", L"2024.0 Beta", L"C:\\ZBrush 2024 Beta"}},
         L"C:\\ZBrush 2024 Beta",
         KTS_OK,
         L"C:\\ZBrush 2024 Beta",
         L"2024_Beta",
         KTS_OK,
         L"C:\\ZBrush 2024 Beta",
         L"2024_Beta"},
        {"unsupported old year alone, configured",
         {{kPixologic, L"ZBrush 2020", L"2020.1.4", L"C:\\ZBrush 2020"}},
         L"C:\\ZBrush 2020",
         KTE_FAIL,
         L"",
         L"0",
         KTE_FAIL,
         L"",
         L"0"},
        {"letter case and trailing separators in the configured folder",
         {{kMaxon, L"Maxon ZBrush 2023", L"2023.1", L"C:\\Program Files\\Maxon ZBrush 2023\\\\"}},
         L"c:\\PROGRAM FILES\\maxon zbrush 2023",
         KTS_OK,
         L"C:\\Program Files\\Maxon ZBrush 2023\\\\",
         L"2023",
         KTS_OK,
         L"C:\\Program Files\\Maxon ZBrush 2023\\\\",
         L"2023"},
        {"sub-key with a location but no version",
         {{kMaxon, L"ZBrush 2025", std::nullopt, L"C:\\ZBrush 2025"},
          {kPixologic, L"ZBrush 2022", L"2022.0.8", L"C:\\ZBrush 2022"}},
         L"C:\\ZBrush 2025",
         KTE_FAIL,
         L"",
         L"0",
         KTS_OK,
         L"C:\\ZBrush 2022",
         L"2022"},
        {"version without a location is skipped",
         {{kMaxon, L"ZBrush 2025", L"2025.0", std::nullopt}, {kMaxon, L"ZBrush 2021", L"2021.6", L"C:\\ZBrush 2021"}},
         L"C:\\ZBrush 2021",
         KTS_OK,
         L"C:\\ZBrush 2021",
         L"2021",
         KTS_OK,
         L"C:\\ZBrush 2021",
         L"2021"},
        {"newest year wins whatever the order; configured keeps its own",
         {{kPixologic, L"ZBrush 2022", L"2022.0", L"C:\\ZBrush 2022"},
          {kPixologic, L"ZBrush 2024", L"2024.0", L"C:\\ZBrush 2024"}},
         L"C:\\ZBrush 2022",
         KTS_OK,
         L"C:\\ZBrush 2022",
         L"2022",
         KTS_OK,
         L"C:\\ZBrush 2024",
         L"2024"},
        {"sub-key names match without regard to case; others are ignored",
         {{kMaxon, L"Cinema 4D", L"2026.0", L"C:\\C4D"}, {kMaxon, L"zbrush 2023", L"2023.0", L"C:\\zb"}},
         L"C:\\ZB",
         KTS_OK,
         L"C:\\zb",
         L"2023",
         KTS_OK,
         L"C:\\zb",
         L"2023"},
        {"version without digits is never chosen",
         {{kMaxon, L"ZBrush Core", L"ZBrush Core", L"C:\\Core"}},
         L"C:\\Core",
         KTE_FAIL,
         L"",
         L"0",
         KTE_FAIL,
         L"",
         L"0"},
        {"configured folder names no registered ZBrush",
         {{kMaxon, L"ZBrush 2023", L"2023.0", L"C:\\ZBrush 2023"}},
         L"C:\\Elsewhere",
         KTE_FAIL,
         L"",
         L"0",
         KTS_OK,
         L"C:\\ZBrush 2023",
         L"2023"},
        {"nothing registered", {}, L"C:\\ZBrush 2023", KTE_FAIL, L"", L"0", KTE_FAIL, L"", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries of earlier rows would otherwise compete in this one; a leftover 2024 entry, for
        // example, would win the newest lookup over a row's 2023.
        m_kFixture.ClearRegistry();
        for (const RegistryEntry& e : c.entries)
            m_kFixture.Register(e.root, e.name, e.version, e.location);
        m_kFixture.RemoveGoZConfig();
        if (c.configuredFolder)
            m_kFixture.WriteGoZConfigFolder(*c.configuredFolder);

        std::wstring strLocation = L"stale", strTag = L"stale";
        EXPECT_EQ(GetGoZConfiguredZBrush(strLocation, strTag), c.configuredResult);
        EXPECT_EQ(strLocation, c.configuredLocation);
        EXPECT_EQ(strTag, c.configuredTag);

        // Filled again so that the second lookup cannot pass on values left by the first.
        strLocation = L"stale";
        strTag = L"stale";
        EXPECT_EQ(GetNewestZBrush(strLocation, strTag), c.newestResult);
        EXPECT_EQ(strLocation, c.newestLocation);
        EXPECT_EQ(strTag, c.newestTag);
    }
}

TEST_F(ZBrushDiscoveryTest, ConfiguredLookupWithoutConfigurationLeavesOutputs)
{
    // A matching installation is registered, so the failure can only come from the absent
    // configuration. Unlike a configured folder that matches nothing, which gives an empty
    // location and the tag "0", this case leaves both outputs alone.
    m_kFixture.Register(kMaxon, L"ZBrush 2023", L"2023.0", L"C:\\ZBrush 2023");
    std::wstring strLocation = L"kept", strTag = L"kept";
    EXPECT_EQ(GetGoZConfiguredZBrush(strLocation, strTag), KTE_FAIL);
    EXPECT_EQ(strLocation, L"kept");
    EXPECT_EQ(strTag, L"kept");
}

TEST_F(ZBrushDiscoveryTest, EnumerationKeepsRegistryOrderAndUnpairedValues)
{
    // Pixologic is registered first on purpose, yet its entry is expected last, because the order
    // follows the roots and not the registration.
    m_kFixture.Register(kPixologic, L"ZBrush 2022", L"2022.0.8", L"C:\\ZBrush 2022\\\\");
    m_kFixture.Register(kMaxon, L"ZBrush 2025", std::nullopt, L"C:\\ZBrush 2025\\");
    m_kFixture.Register(kMaxon, L"ZBrush 2024", L"2024.0", std::nullopt);
    m_kFixture.Register(kMaxon, L"Redshift", L"3.5", L"C:\\Redshift");

    KT::CArrayList<std::wstring> kLocations, kVersions;
    // The old entry must be gone afterwards: the count of two below shows that the lists are
    // cleared before they are filled.
    ASSERT_EQ(kLocations.Add(L"stale"), KTS_OK);
    ASSERT_EQ(EnumerateZBrushInstallations(kLocations, kVersions), KTS_OK);

    // Sub-keys enumerate in name order: "ZBrush 2024" before "ZBrush 2025".
    ASSERT_EQ(kVersions.GetCount(), 2u);
    EXPECT_EQ(kVersions[0], L"2024.0");
    EXPECT_EQ(kVersions[1], L"2022.0.8");
    ASSERT_EQ(kLocations.GetCount(), 2u);
    // Each list skips missing values on its own, so equal indexes need not belong together: entry
    // 0 pairs version 2024.0 with the folder of ZBrush 2025. Trailing separators are removed here,
    // while the lookups return the location as registered.
    EXPECT_EQ(kLocations[0], L"C:\\ZBrush 2025");
    EXPECT_EQ(kLocations[1], L"C:\\ZBrush 2022");
}

// The value buffers hold 1024 bytes of UTF-16 text, 512 characters: a longer folder
// name is not read, a shorter one is, whatever the width of wchar_t.
TEST_F(ZBrushDiscoveryTest, ValuesAreReadUpToTheBufferOfFiveHundredTwelveCharacters)
{
    // 303 characters take 606 bytes as UTF-16 and fit into 1024. With a four-byte wchar_t they
    // would take 1212, so this value would be lost if the limit were measured in wchar_t. The
    // longer text has 603 characters, or 1206 bytes, and does not fit.
    const std::wstring strLong = L"C:\\" + std::wstring(300, L'a');
    const std::wstring strTooLong = L"C:\\" + std::wstring(600, L'b');
    m_kFixture.Register(kMaxon, L"ZBrush 2023", L"2023.0", strLong);
    m_kFixture.Register(kMaxon, L"ZBrush 2024", L"2024.0", strTooLong);

    KT::CArrayList<std::wstring> kLocations, kVersions;
    ASSERT_EQ(EnumerateZBrushInstallations(kLocations, kVersions), KTS_OK);
    ASSERT_EQ(kLocations.GetCount(), 1u);
    EXPECT_EQ(kLocations[0], strLong);
    // Only the location that is too long is dropped; the version of the same sub-key is still
    // listed, so the two counts differ.
    EXPECT_EQ(kVersions.GetCount(), 2u);
}

} // namespace
