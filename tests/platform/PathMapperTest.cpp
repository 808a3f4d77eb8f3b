#include "common/TempDrive.h"

#include "win32/FileApi.h"
#include "win32/PathMapper.h"
#include "win32/Wildcard.h"

#include <vector>

namespace {

using PathMapperTest = TempDriveTest;

TEST_F(PathMapperTest, MapsDrivesSeparatorsAndDotComponents)
{
    const std::string strRoot = win32::DriveRoot();
    struct Case
    {
        const char* pszName;
        std::wstring strPath;
        std::string strExpected;
    };
    const std::vector<Case> kCases = {
        {"drive alone", L"C:", strRoot + "/C"},
        {"drive root", L"C:\\", strRoot + "/C"},
        {"lower-case drive letter", L"d:\\x", strRoot + "/D/x"},
        {"mixed separators", L"C:\\a/b\\c", strRoot + "/C/a/b/c"},
        {"trailing and doubled separators", L"C:\\a\\\\b\\", strRoot + "/C/a/b"},
        {"dot and dot-dot", L"C:\\a\\.\\b\\..\\c", strRoot + "/C/a/c"},
        {"dot-dot never above the drive", L"C:\\..\\..\\a", strRoot + "/C/a"},
        {"machine path", L"/tmp/x", "/tmp/x"},
        {"relative path", L"a\\b", "a/b"},
        {"non-ASCII name", L"C:\\\u00e9t\u00e9", strRoot + "/C/\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& kCase : kCases)
    {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(win32::MapPath(kCase.strPath), kCase.strExpected);
    }
}

TEST_F(PathMapperTest, ResolvesExistingComponentsWithoutRegardToCase)
{
    MakeFolder(L"C:\\Users\\Public");
    MakeFile(L"C:\\Users\\Public\\Config.TXT");
    const std::string strRoot = win32::DriveRoot();
    EXPECT_EQ(win32::MapPath(L"c:\\USERS\\public\\config.txt"), strRoot + "/C/Users/Public/Config.TXT");
    // Qt's file classes reach the same entry, non-ASCII names included.
    MakeFile(L"C:\\Users\\\u00c9t\u00e9.txt", "summer");
    EXPECT_EQ(ReadFile(L"c:\\users\\\u00e9T\u00c9.TXT"), "summer");
    EXPECT_TRUE(QFileInfo::exists(win32::MapPathToQString(L"C:\\users\\public")));
    // A missing component keeps its spelling, and so does everything after it.
    EXPECT_EQ(win32::MapPath(L"C:\\users\\NEW\\Sub"), strRoot + "/C/Users/NEW/Sub");
}

// Paths in every case that exist in full, in part or not at all: each component up to the
// first missing one takes the spelling on disk, the rest keeps the spelling given.
TEST_F(PathMapperTest, MixedCasePathsThatExistOnlyPartly)
{
    MakeFolder(L"C:\\Users\\Public\\Documents");
    MakeFile(L"C:\\Users\\Public\\Documents\\Report.TXT");
    MakeFolder(L"C:\\Users\\Public\\Pictures");
    MakeFolder(L"C:\\Data");
    MakeFile(L"C:\\Data\\FILE.bin");
    MakeFolder(L"C:\\Data\\Twins\\abc");
    // Made on the native path, since the mapper would take the first twin for it.
    ASSERT_TRUE(QDir(QString::fromStdString(Native(L"C:\\Data\\Twins"))).mkdir(QStringLiteral("ABC")));
    MakeLink(Outside(), L"C:\\Data\\Link");
    MakeLink(Outside() + "/missing", L"C:\\Data\\Dangling");
    ASSERT_TRUE(QDir(QString::fromStdString(Outside())).mkdir(QStringLiteral("Inner")));
    const std::string strC = win32::DriveRoot() + "/C";
    struct Case
    {
        const char* pszName;
        std::wstring strPath;
        std::string strExpected;
    };
    const std::vector<Case> kCases = {
        {"exact file", L"C:\\Users\\Public\\Documents\\Report.TXT", strC + "/Users/Public/Documents/Report.TXT"},
        {"every component in another case", L"c:\\users\\PUBLIC\\documents\\report.txt",
         strC + "/Users/Public/Documents/Report.TXT"},
        {"new file in an exact folder", L"C:\\Users\\Public\\Documents\\New.txt",
         strC + "/Users/Public/Documents/New.txt"},
        {"new file in a folder in another case", L"C:\\USERS\\public\\DOCUMENTS\\new.TXT",
         strC + "/Users/Public/Documents/new.TXT"},
        {"only the deepest folder in another case", L"C:\\Users\\Public\\pictures\\a\\b",
         strC + "/Users/Public/Pictures/a/b"},
        {"only the first folder in another case", L"C:\\users\\Public\\Pictures", strC + "/Users/Public/Pictures"},
        {"names after a missing component keep their case", L"C:\\users\\Nope\\public\\documents",
         strC + "/Users/Nope/public/documents"},
        {"a file taken as a folder", L"C:\\data\\file.BIN\\x", strC + "/Data/FILE.bin/x"},
        {"dot-dot between names in other cases", L"C:\\users\\PUBLIC\\..\\public\\documents",
         strC + "/Users/Public/Documents"},
        {"the exact one of two names that differ in case", L"C:\\data\\twins\\ABC", strC + "/Data/Twins/ABC"},
        {"the other exact one", L"C:\\data\\twins\\abc", strC + "/Data/Twins/abc"},
        {"through a link to a folder", L"C:\\data\\link\\inner\\x", strC + "/Data/Link/Inner/x"},
        {"a dangling link", L"C:\\data\\dangling\\x", strC + "/Data/Dangling/x"},
        {"a drive whose folder is missing", L"e:\\users\\x", win32::DriveRoot() + "/E/users/x"},
        {"the drive alone", L"c:\\", strC},
    };
    for (const Case& kCase : kCases)
    {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(win32::MapPath(kCase.strPath), kCase.strExpected);
    }
}

TEST(DriveRootSetting, DefaultsUnderTheUsersDataFolder)
{
    ::unsetenv(win32::kDriveRootSetting);
    const char* pszData = std::getenv("XDG_DATA_HOME");
    const std::string strExpected = pszData && *pszData ? std::string(pszData) + "/qvgoz/drives"
                                                        : std::string(std::getenv("HOME")) + "/.local/share/qvgoz/drives";
    EXPECT_EQ(win32::DriveRoot(), strExpected);
}

TEST(Wildcard, MatchesAsWindowsDoesWithoutRegardToCase)
{
    struct Case
    {
        const wchar_t* pszName;
        const wchar_t* pszPattern;
        bool bMatch;
    };
    const Case kCases[] = {
        {L"readme", L"*.*", true},         {L"a.b.c", L"*.*", true},     {L".", L"*.*", true},
        {L"Image.PNG", L"*.png", true},    {L"image.png.bak", L"*.png", false},
        {L"a", L"a.*", true},              {L"abc", L"a?c", true},       {L"ac", L"a?c", false},
        {L"GoZ_Config.txt", L"goz_*", true}, {L"x", L"", false},         {L"\u00c9T\u00c9", L"\u00e9t\u00e9", true},
        {L"ab", L"*b*", true},             {L"aXbXc", L"a*b*c", true},   {L"aXbX", L"a*b*c", false},
    };
    for (const Case& kCase : kCases)
    {
        SCOPED_TRACE(testing::Message() << win32::ToUtf8(kCase.pszName) << " ~ " << win32::ToUtf8(kCase.pszPattern));
        EXPECT_EQ(win32::MatchWildcard(kCase.pszName, kCase.pszPattern), kCase.bMatch);
    }
}

TEST_F(PathMapperTest, FullPathNameNormalisesWithoutTouchingTheFileSystem)
{
    struct Case
    {
        const char* pszName;
        const wchar_t* pszPath;
        const wchar_t* pszExpected;
    };
    const Case kCases[] = {
        {"slashes", L"C:/a/b", L"C:\\a\\b"},
        {"dots", L"C:\\a\\.\\b\\..\\c\\", L"C:\\a\\c\\"},
        {"doubled separators", L"C:\\\\a\\\\b", L"C:\\a\\b"},
        {"above the root", L"C:\\..\\a", L"C:\\a"},
        {"drive only", L"C:", L"C:\\"},
    };
    for (const Case& kCase : kCases)
    {
        SCOPED_TRACE(kCase.pszName);
        wchar_t szBuffer[64];
        const DWORD dwLength = GetFullPathNameW(kCase.pszPath, 64, szBuffer, nullptr);
        EXPECT_EQ(std::wstring(szBuffer, dwLength), kCase.pszExpected);
    }
    EXPECT_EQ(GetFullPathNameW(L"C:\\abc", 2, nullptr, nullptr), 7u) << "size needed, with the NUL";
    EXPECT_EQ(GetFullPathNameW(L"", 10, nullptr, nullptr), 0u);
}

} // namespace
