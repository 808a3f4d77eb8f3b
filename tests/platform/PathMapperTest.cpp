/*
 * Checks how Windows paths become paths on the machine: a drive letter turns into a folder under
 * the drive root, and each name that exists takes its spelling on disk whatever case was asked
 * for. The mapper keeps folder names between lookups, so two long tests change folders on their
 * native paths and demand that the next lookup notices. In those tests the order of steps matters,
 * since each lookup also leaves names behind that the following change has to make stale. The rest
 * covers the default drive root, wildcard matching and GetFullPathNameW.
 */
#include "common/TempDrive.h"

#include "win32/FileApi.h"
#include "win32/PathMapper.h"
#include "win32/Wildcard.h"

#include <dirent.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
    // This test makes none of these names, so they come back as given and just the syntax is
    // tested. In C:\a\.\b\..\c the "." is dropped and ".." takes b away, leaving a/c; at the drive
    // itself ".." has no effect. Paths without a drive don't get the drive root in front. Names
    // are encoded as UTF-8, so U+00E9 becomes C3 A9.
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
    for (const Case& kCase : kCases) {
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
    // The name on disk begins with the capital and ends with the small letter, the request has
    // them the other way round; both ends must be folded for the file to be found.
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
    // The target doesn't exist, but the link's own name does, and that is what gets its spelling
    // from the disk.
    MakeLink(Outside() + "/missing", L"C:\\Data\\Dangling");
    ASSERT_TRUE(QDir(QString::fromStdString(Outside())).mkdir(QStringLiteral("Inner")));
    const std::string strC = win32::DriveRoot() + "/C";
    struct Case
    {
        const char* pszName;
        std::wstring strPath;
        std::string strExpected;
    };
    // For C:\USERS\public\DOCUMENTS\new.TXT the three folders exist and become
    // Users/Public/Documents, while new.TXT is missing and stays as typed. After the missing Nope,
    // "public" stays in lower case, because the folder Public next to it has no bearing on names
    // below Nope. Where two names differ only in case, an exact match wins over the other one.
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
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(win32::MapPath(kCase.strPath), kCase.strExpected);
    }
}

// The mapper keeps the names of the folders it looked names up in; changes made behind its
// back (here on the native paths) are seen by the next lookup.
TEST_F(PathMapperTest, KeptFolderNamesFollowEveryChange)
{
    MakeFolder(L"C:\\Kept");
    const std::string strC = win32::DriveRoot() + "/C";
    // Creates the file without the mapper, so that nothing tells it of the change. An ASSERT in
    // here leaves the lambda, not the test.
    const auto Touch = [](const std::string& strNative) {
        QFile kFile(QString::fromStdString(strNative));
        ASSERT_TRUE(kFile.open(QIODevice::WriteOnly));
    };
    // This lookup makes the mapper keep the names of the still empty folder. Without it the next
    // check would read the folder for the first time and prove nothing about changes.
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\new.txt"), strC + "/Kept/new.txt");

    Touch(strC + "/Kept/NEW.TXT");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\new.txt"), strC + "/Kept/NEW.TXT") << "made";
    ASSERT_EQ(::rename((strC + "/Kept/NEW.TXT").c_str(), (strC + "/Kept/Other.txt").c_str()), 0);
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\new.txt"), strC + "/Kept/new.txt") << "renamed away";
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\OTHER.TXT"), strC + "/Kept/Other.txt") << "renamed to";
    ASSERT_EQ(::unlink((strC + "/Kept/Other.txt").c_str()), 0);
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\other.txt"), strC + "/Kept/other.txt") << "deleted";

    // The names kept so far belong to the folder that is now Old. C:\Kept must be answered from
    // the new folder, and changes in the moved one must still be seen under its new path.
    ASSERT_EQ(::rename((strC + "/Kept").c_str(), (strC + "/Old").c_str()), 0);
    ASSERT_EQ(::mkdir((strC + "/Kept").c_str(), 0755), 0);
    Touch(strC + "/Kept/X.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\x.TXT"), strC + "/Kept/X.txt") << "another folder under the name";
    Touch(strC + "/Old/Y.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Old\\y.txt"), strC + "/Old/Y.txt") << "the folder moved away";

    // The folder has to be empty before rmdir. The one made next has the same path but is a
    // different folder, so names kept by path alone would be out of date.
    ASSERT_EQ(::unlink((strC + "/Kept/X.txt").c_str()), 0);
    ASSERT_EQ(::rmdir((strC + "/Kept").c_str()), 0);
    ASSERT_EQ(::mkdir((strC + "/Kept").c_str(), 0755), 0);
    Touch(strC + "/Kept/Z.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\z.txt"), strC + "/Kept/Z.txt") << "removed and made again";
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\x.txt"), strC + "/Kept/x.txt");

    // Through a link that comes to name another folder.
    ASSERT_EQ(::symlink((strC + "/Old").c_str(), (strC + "/Link").c_str()), 0);
    // Old holds Y.txt but no Z.txt, so the name stays as asked. Once the link points to Kept,
    // which has Z.txt, the same request must give that spelling.
    EXPECT_EQ(win32::MapPath(L"C:\\Link\\z.txt"), strC + "/Link/z.txt");
    ASSERT_EQ(::unlink((strC + "/Link").c_str()), 0);
    ASSERT_EQ(::symlink((strC + "/Kept").c_str(), (strC + "/Link").c_str()), 0);
    EXPECT_EQ(win32::MapPath(L"C:\\Link\\z.txt"), strC + "/Link/Z.txt");

    // Two names that differ only in case, neither spelled as asked: the one the folder
    // lists first.
    Touch(strC + "/Kept/abc");
    Touch(strC + "/Kept/ABC");
    std::string strFirst;
    {
        // The deleter closes the folder at the end of the block, also when the ASSERT returns
        // early.
        const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir((strC + "/Kept").c_str()), &::closedir);
        ASSERT_TRUE(pDir);
        // The order of readdir is up to the file system, so the expected name is read from the
        // folder instead of being fixed to "abc" or "ABC".
        while (const dirent* pEntry = ::readdir(pDir.get()))
            if (strFirst.empty() && (std::string(pEntry->d_name) == "abc" || std::string(pEntry->d_name) == "ABC"))
                strFirst = pEntry->d_name;
    }
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\Abc"), strC + "/Kept/" + strFirst);

    // Names beyond ASCII, asked for and found: "ſ" is "S" in upper case.
    Touch(strC + "/Kept/\xc3\xa9t\xc3\xa9.txt");
    Touch(strC + "/Kept/\xc5\xbfx.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\\u00c9T\u00c9.TXT"), strC + "/Kept/\xc3\xa9t\xc3\xa9.txt");
    // The name on disk starts with U+017F (C5 BF). It is a lower-case letter already, so comparing
    // lower-case forms would not find it; comparing upper-case forms does.
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\SX.TXT"), strC + "/Kept/\xc5\xbfx.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\Z.TXT"), strC + "/Kept/Z.txt");
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\Z.txt"), strC + "/Kept/Z.txt");

    // A child forked without a new program answers the same and leaves the notices of
    // a change to this process.
    Touch(strC + "/Kept/Q.txt");
    // Q.txt was made just before, so its notice is still unread when the process splits. A child
    // that took it from a shared queue would leave the parent with outdated names.
    const pid_t nChild = ::fork();
    ASSERT_GE(nChild, 0);
    // The child reports through its exit status and leaves with _exit, so it doesn't run on into
    // the remaining checks or the test program's cleanup.
    if (nChild == 0)
        ::_exit(win32::MapPath(L"C:\\Kept\\q.txt") == strC + "/Kept/Q.txt" ? 0 : 1);
    int nStatus = 0;
    ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    // Asked after the child has ended, when a notice taken by it would already be gone.
    EXPECT_EQ(win32::MapPath(L"C:\\Kept\\q.txt"), strC + "/Kept/Q.txt");

    // More folders than are kept at once: the first one's changes are still seen.
    for (int i = 0; i < 300; ++i) {
        // The lookup for "a" makes the mapper read each new folder while it is empty.
        ASSERT_EQ(::mkdir((strC + "/F" + std::to_string(i)).c_str(), 0755), 0);
        EXPECT_EQ(win32::MapPath(L"C:\\F" + std::to_wstring(i) + L"\\a"), strC + "/F" + std::to_string(i) + "/a");
    }
    // F0 was looked up first and F299 last, so the check covers the folder likeliest to have been
    // dropped as well as the newest. Both answers must change from "a" to "A".
    Touch(strC + "/F0/A");
    Touch(strC + "/F299/A");
    EXPECT_EQ(win32::MapPath(L"C:\\F0\\a"), strC + "/F0/A");
    EXPECT_EQ(win32::MapPath(L"C:\\F299\\a"), strC + "/F299/A");
}

// A kept folder is answered from without asking the file system while nothing above it
// changed; every change of the path above it (a folder on the way renamed, replaced by a
// link, or covered by a mount) is seen by the next lookup.
TEST_F(PathMapperTest, KeptFolderNamesFollowChangesAboveTheFolder)
{
    const std::string strC = win32::DriveRoot() + "/C";
    const auto Touch = [](const std::string& strNative) {
        QFile kFile(QString::fromStdString(strNative));
        ASSERT_TRUE(kFile.open(QIODevice::WriteOnly));
    };
    // C:\<tree>\B\Kept holding one file named after the tree.
    const auto MakeTree = [&](const std::string& strTree) {
        // The file is named after its tree, so the spelling a lookup returns tells which tree it
        // was answered from.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strC + "/" + strTree + "/B/Kept")));
        Touch(strC + "/" + strTree + "/B/Kept/" + strTree + ".TXT");
    };
    // Asks through one fixed path, while the steps below change what C:\A stands for.
    const auto Lookup = [](const std::wstring& strName) { return win32::MapPath(L"C:\\A\\B\\Kept\\" + strName); };
    MakeTree("A");
    MakeTree("Other");
    MakeTree("Third");
    EXPECT_EQ(Lookup(L"a.txt"), strC + "/A/B/Kept/A.TXT");
    EXPECT_EQ(Lookup(L"new.txt"), strC + "/A/B/Kept/new.txt");

    // The folder Kept itself isn't touched by these renames, only A two levels above it, so
    // watching Kept alone would not reveal the change.
    ASSERT_EQ(::rename((strC + "/A").c_str(), (strC + "/Gone").c_str()), 0);
    ASSERT_EQ(::rename((strC + "/Other").c_str(), (strC + "/A").c_str()), 0);
    EXPECT_EQ(Lookup(L"other.txt"), strC + "/A/B/Kept/Other.TXT") << "a folder on the way renamed";
    // A.TXT has moved away with Gone, so the name comes back as typed.
    EXPECT_EQ(Lookup(L"a.txt"), strC + "/A/B/Kept/a.txt");

    // Gives Other its name back, which frees A for the link.
    ASSERT_EQ(::rename((strC + "/A").c_str(), (strC + "/Other").c_str()), 0);
    ASSERT_EQ(::symlink((strC + "/Third").c_str(), (strC + "/A").c_str()), 0);
    EXPECT_EQ(Lookup(L"third.txt"), strC + "/A/B/Kept/Third.TXT") << "replaced by a link";
    ASSERT_EQ(::unlink((strC + "/A").c_str()), 0);
    ASSERT_EQ(::symlink((strC + "/Gone").c_str(), (strC + "/A").c_str()), 0);
    EXPECT_EQ(Lookup(L"a.txt"), strC + "/A/B/Kept/A.TXT") << "the link names another folder";
    // Written through Gone, the real folder, while the lookup comes in through the link A.
    Touch(strC + "/Gone/B/Kept/Made.txt");
    EXPECT_EQ(Lookup(L"MADE.TXT"), strC + "/A/B/Kept/Made.txt") << "a change inside, through the link";
    // The link goes and the first folder returns to its old name, together with Made.txt, which
    // was added while it was called Gone.
    ASSERT_EQ(::unlink((strC + "/A").c_str()), 0);
    ASSERT_EQ(::rename((strC + "/Gone").c_str(), (strC + "/A").c_str()), 0);
    EXPECT_EQ(Lookup(L"made.txt"), strC + "/A/B/Kept/Made.txt");

    // A mount covering a folder on the way; only where this process may mount.
    if (::mount((strC + "/Third").c_str(), (strC + "/A").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here";
    // EXPECT goes on after a failure, so the umount below is still reached; leaving the test here
    // would leave the mount on the temporary drive.
    EXPECT_EQ(Lookup(L"third.txt"), strC + "/A/B/Kept/Third.TXT") << "covered by a mount";
    ASSERT_EQ(::umount((strC + "/A").c_str()), 0);
    EXPECT_EQ(Lookup(L"made.txt"), strC + "/A/B/Kept/Made.txt") << "uncovered";
}

TEST(DriveRootSetting, DefaultsUnderTheUsersDataFolder)
{
    ::unsetenv(win32::kDriveRootSetting);
    // An empty XDG_DATA_HOME counts as unset. HOME is then needed, as a std::string can't be made
    // from a null pointer.
    const char* pszData = std::getenv("XDG_DATA_HOME");
    const std::string strExpected = pszData && *pszData
                                        ? std::string(pszData) + "/qvgoz/drives"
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
    // "*.*" and "a.*" also match names without a dot, while "*.png" has to match up to the end of
    // the name and so rejects image.png.bak. A "?" takes exactly one character, which is why "ac"
    // fails against "a?c". In aXbXc each "*" takes one X; aXbX fails because no c is left for the
    // end. An empty pattern doesn't match "x".
    const Case kCases[] = {
        {L"readme", L"*.*", true},
        {L"a.b.c", L"*.*", true},
        {L".", L"*.*", true},
        {L"Image.PNG", L"*.png", true},
        {L"image.png.bak", L"*.png", false},
        {L"a", L"a.*", true},
        {L"abc", L"a?c", true},
        {L"ac", L"a?c", false},
        {L"GoZ_Config.txt", L"goz_*", true},
        {L"x", L"", false},
        {L"\u00c9T\u00c9", L"\u00e9t\u00e9", true},
        {L"ab", L"*b*", true},
        {L"aXbXc", L"a*b*c", true},
        {L"aXbX", L"a*b*c", false},
    };
    for (const Case& kCase : kCases) {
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
    // Unlike MapPath, this keeps a trailing separator and adds one to a bare drive.
    const Case kCases[] = {
        {"slashes", L"C:/a/b", L"C:\\a\\b"},
        {"dots", L"C:\\a\\.\\b\\..\\c\\", L"C:\\a\\c\\"},
        {"doubled separators", L"C:\\\\a\\\\b", L"C:\\a\\b"},
        {"above the root", L"C:\\..\\a", L"C:\\a"},
        {"drive only", L"C:", L"C:\\"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        wchar_t szBuffer[64];
        // On success the length leaves out the NUL, so building the string from it checks the
        // returned length along with the text.
        const DWORD dwLength = GetFullPathNameW(kCase.pszPath, 64, szBuffer, nullptr);
        EXPECT_EQ(std::wstring(szBuffer, dwLength), kCase.pszExpected);
    }
    // The path has 6 characters and the buffer size given is 2, so the call returns 6 + 1 = 7 and
    // a null buffer is accepted. An empty path gives 0.
    EXPECT_EQ(GetFullPathNameW(L"C:\\abc", 2, nullptr, nullptr), 7u) << "size needed, with the NUL";
    EXPECT_EQ(GetFullPathNameW(L"", 10, nullptr, nullptr), 0u);
}

} // namespace
