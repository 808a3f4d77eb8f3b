/*
 * Runs folder copying, removal, listing and access granting against a temporary drive holding one
 * small tree, with links that lead out of it. Chosen Win32 calls are made to fail through
 * win32::InjectFault, and the call log shows which functions ran, on which path and in which
 * order. Faults and security state live outside the access object, so tests that loop over cases
 * rebuild the tree and clear the faults themselves. A file outside the tree serves as a witness
 * that links were not followed.
 */
#include "common/TempDrive.h"

#include "foundation/FileAccess.h"

#include "win32/FileApi.h"
#include "win32/Security.h"

#include <algorithm>

namespace {

// A tree with a file, a sub-folder with a file, and links to a folder and to a file
// outside the tree:
//   C:\Src\top.txt  C:\Src\Sub\deep.txt  C:\Src\outlink -> outside  C:\Src\filelink -> outside\keep.txt
class FileAccessTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        TempDriveTest::SetUp();
        MakeFolder(L"C:\\Src\\Sub");
        MakeFile(L"C:\\Src\\top.txt", "top");
        MakeFile(L"C:\\Src\\Sub\\deep.txt", "deep");
        MakeFolder(L"C:\\Dst");
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. A removal that followed either link would delete it, which is what
        // OutsideIntact() detects.
        ASSERT_TRUE(QFile(QString::fromStdString(Outside() + "/keep.txt")).open(QIODevice::WriteOnly));
        MakeLink(Outside(), L"C:\\Src\\outlink");
        MakeLink(Outside() + "/keep.txt", L"C:\\Src\\filelink");
    }

    bool OutsideIntact() const { return QFileInfo::exists(QString::fromStdString(Outside() + "/keep.txt")); }

    // The calls of the log whose function is one of the names, as "function path".
    static std::vector<std::wstring> Calls(std::initializer_list<const wchar_t*> kFunctions)
    {
        // The parts are joined by single spaces, so a record with an empty path shows two in a
        // row, as in the AdjustTokenPrivileges entries expected below.
        std::vector<std::wstring> kCalls;
        for (const win32::CallRecord& kRecord : win32::GetCallLog())
            if (std::any_of(kFunctions.begin(), kFunctions.end(),
                            [&](const wchar_t* p) { return kRecord.strFunction == p; }))
                kCalls.push_back(kRecord.strFunction + L" " + kRecord.strPath + L" " + kRecord.strDetail);
        return kCalls;
    }

    KT::CFileAccess m_kAccess;
};

TEST_F(FileAccessTest, CopyFolderRecursiveAnswersItsOwnCodes)
{
    // The source is copied into the destination under its own name, so this folder is the existing
    // target that the last two cases run into.
    MakeFolder(L"C:\\Dst\\Src");
    struct Case
    {
        const char* pszName;
        std::wstring strSource;
        std::wstring strDestination;
        bool bFailIfExists;
        int nResult;
        DWORD dwLastError; // checked when the result is 0
    };
    // The rows for the source's own tree differ from it in letter case, slash direction, trailing
    // separator or dots, so comparing plain strings would miss them: C:\Dst\..\Src\Sub is really
    // C:\Src\Sub.
    const std::vector<Case> kCases = {
        {"missing source", L"C:\\None", L"C:\\Dst", false, -1, 0},
        {"missing destination", L"C:\\Src", L"C:\\None", false, -1, 0},
        {"a bare separator", L"\\", L"C:\\Dst", false, -1, 0},
        {"into itself", L"C:\\Src", L"C:\\Src", false, -2, 0},
        {"into its own tree in another case and form", L"C:\\Src", L"c:/SRC/sub/", false, -2, 0},
        {"into its own tree through dots", L"C:\\Src", L"C:\\Dst\\..\\Src\\Sub", false, -2, 0},
        {"existing target, fail-if-exists", L"C:\\Src", L"C:\\Dst", true, -3, 0},
        {"existing target, no fail-if-exists", L"C:\\Src", L"C:\\Dst", false, 0, ERROR_FILE_EXISTS},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Reset before each case so that an error left by an earlier call cannot pass for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(m_kAccess.CopyFolderRecursive(kCase.strSource, kCase.strDestination, kCase.bFailIfExists),
                  kCase.nResult);
        if (kCase.nResult == 0) {
            EXPECT_EQ(GetLastError(), kCase.dwLastError);
        }
    }
    EXPECT_FALSE(Exists(L"C:\\Dst\\Src\\top.txt")) << "nothing copied into the existing target";
    EXPECT_FALSE(Exists(L"C:\\Src\\Src")) << "nothing created inside the source";
    EXPECT_FALSE(Exists(L"C:\\Src\\Sub\\Src"));
}

// CopyFolder translates the codes of CopyFolderRecursive: -1 becomes ERROR_PATH_NOT_FOUND, -2
// ERROR_FILE_NOT_FOUND and -3 ERROR_ALREADY_EXISTS. For 0 the caller gets the underlying error,
// such as ERROR_FILE_EXISTS or the injected ERROR_ACCESS_DENIED.
TEST_F(FileAccessTest, CopyFolderMapsTheResultsAndNeverReportsAFailureAsSuccess)
{
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\None", L"C:\\Dst", false), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Src", false), ERROR_FILE_NOT_FOUND);
    // Creates C:\Dst\Src, which the next two calls need to find in place.
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Dst", false), ERROR_SUCCESS);
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Dst", true), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Dst", false), ERROR_FILE_EXISTS);
    win32::InjectFault(L"CopyFileW", L"C:\\Src\\Sub\\deep.txt", ERROR_ACCESS_DENIED);
    // C:\Dst2 does not exist yet, so the path error comes first; the injected fault shows only
    // once the folder has been made.
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Dst2", false), ERROR_PATH_NOT_FOUND);
    MakeFolder(L"C:\\Dst2");
    EXPECT_EQ(m_kAccess.CopyFolder(L"C:\\Src", L"C:\\Dst2", false), ERROR_ACCESS_DENIED);
}

TEST_F(FileAccessTest, CopiesATreeWithoutEnteringFolderLinks)
{
    // The trailing separator on the source must not change the target's name, which is still
    // C:\Dst\Src. Success is 1 here, not 0.
    ASSERT_EQ(m_kAccess.CopyFolderRecursive(L"C:\\Src\\", L"C:\\Dst", true), 1);
    EXPECT_EQ(ReadFile(L"C:\\Dst\\Src\\top.txt"), "top");
    EXPECT_EQ(ReadFile(L"C:\\Dst\\Src\\Sub\\deep.txt"), "deep");
    EXPECT_FALSE(Exists(L"C:\\Dst\\Src\\outlink"));
    EXPECT_EQ(GetFileAttributesW(L"C:\\Dst\\Src\\filelink"), FILE_ATTRIBUTE_ARCHIVE)
        << "a link to a file is copied as a file";
    EXPECT_EQ(GetFileAttributesW(L"C:\\Src\\outlink"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(OutsideIntact());
}

TEST_F(FileAccessTest, RemovesATreeWithReadOnlyEntriesAndLeavesLinkTargetsAlone)
{
    // Windows refuses to delete read-only files and folders, so the removal has to clear the
    // attribute before each of these two can go.
    ASSERT_TRUE(SetFileAttributesW(L"C:\\Src\\top.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(L"C:\\Src\\Sub", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(m_kAccess.RemoveFolder(L"C:\\Src", true), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(L"C:\\Src"));
    EXPECT_TRUE(OutsideIntact());
    EXPECT_TRUE(Calls({L"SetNamedSecurityInfoW", L"AdjustTokenPrivileges"}).empty())
        << "nothing is taken over when plain deletes work";
}

TEST_F(FileAccessTest, RemovesALinkGivenAsTheFolderItself)
{
    // The trailing separator could make the path mean the folder behind the link; only the link
    // itself may go.
    EXPECT_EQ(m_kAccess.DeleteFolderRecursive(L"C:\\Src\\outlink\\"), 1);
    EXPECT_FALSE(Exists(L"C:\\Src\\outlink"));
    EXPECT_TRUE(OutsideIntact());
    EXPECT_EQ(m_kAccess.DeleteFolderRecursive(L"C:\\None"), 0);
}

TEST_F(FileAccessTest, TakesOverOnlyWhatRefusedDeletionAndRestoresThePrivilege)
{
    const std::wstring strSid = win32::CurrentUserSid();
    // The last argument makes the fault strike once, so the second delete, after the take-over,
    // succeeds.
    win32::InjectFault(L"DeleteFileW", L"C:\\Src\\Sub\\deep.txt", ERROR_ACCESS_DENIED, 1);
    ASSERT_EQ(m_kAccess.DeleteFolderRecursive(L"C:\\Src"), 1);
    EXPECT_FALSE(Exists(L"C:\\Src"));
    EXPECT_FALSE(win32::IsPrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME));

    const std::wstring strDeep = L"C:\\Src\\Sub\\deep.txt";
    // The owner may rewrite the access list, so ownership is taken before the entry is added. The
    // privilege serves only the owner change and is switched off right after it. 268435456 is
    // 0x10000000, GENERIC_ALL: the two existing entries stay and the current user's is added. Only
    // deep.txt, the file that refused, is touched this way.
    EXPECT_EQ(Calls({L"DeleteFileW", L"SetNamedSecurityInfoW", L"AdjustTokenPrivileges"}),
              (std::vector<std::wstring>{
                  L"DeleteFileW C:\\Src\\filelink ok",
                  L"DeleteFileW " + strDeep + L" error 5",
                  L"AdjustTokenPrivileges  SeTakeOwnershipPrivilege enabled",
                  L"SetNamedSecurityInfoW " + strDeep + L" owner " + strSid + L" ok",
                  L"AdjustTokenPrivileges  SeTakeOwnershipPrivilege disabled",
                  L"SetNamedSecurityInfoW " + strDeep + L" dacl S-1-5-18:268435456 S-1-5-32-544:268435456 " + strSid +
                      L":268435456 ok",
                  L"DeleteFileW " + strDeep + L" ok",
                  L"DeleteFileW C:\\Src\\top.txt ok",
              }));
}

TEST_F(FileAccessTest, EachDeniedOrFailedStepLeavesTheEntryInPlace)
{
    const std::wstring strFile = L"C:\\Src\\Sub\\deep.txt";
    const std::wstring strFolder = L"C:\\Src\\Sub";
    struct Case
    {
        const char* pszName;
        std::vector<std::pair<const wchar_t*, std::wstring>> kFaults; // operation, path (always denied)
        std::wstring strRemaining;
    };
    const std::vector<Case> kCases = {
        {"file delete denied even after taking over", {{L"DeleteFileW", strFile}}, strFile},
        {"taking ownership refused", {{L"DeleteFileW", strFile}, {L"SetNamedSecurityInfoW", strFile}}, strFile},
        {"privilege not held", {{L"DeleteFileW", strFile}, {L"AdjustTokenPrivileges", L""}}, strFile},
        {"access list unreadable", {{L"DeleteFileW", strFile}, {L"GetNamedSecurityInfoW", strFile}}, strFile},
        {"folder removal denied", {{L"RemoveDirectoryW", strFolder}}, strFolder},
        {"folder listing denied", {{L"FindFirstFileW", strFolder}}, strFile},
        {"read-only attribute cannot be cleared", {{L"SetFileAttributesW", L"C:\\Src\\top.txt"}}, L"C:\\Src\\top.txt"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Earlier cases may have deleted parts of the tree before they were stopped, so each one
        // puts back what it needs.
        MakeFolder(L"C:\\Src\\Sub");
        MakeFile(L"C:\\Src\\top.txt");
        MakeFile(strFile);
        ASSERT_TRUE(SetFileAttributesW(L"C:\\Src\\top.txt", FILE_ATTRIBUTE_READONLY));
        // Drops ownership and access entries gained in an earlier case, so that each case starts
        // with the same rights.
        win32::ResetSecurity();
        for (const auto& [pszOperation, strPath] : kCase.kFaults) {
            // On Windows AdjustTokenPrivileges reports success even when the token lacks the
            // privilege; only the last error, ERROR_NOT_ALL_ASSIGNED, tells. Its fault has an
            // empty path because the call names no file.
            const DWORD dwError =
                std::wstring(pszOperation) == L"AdjustTokenPrivileges" ? ERROR_NOT_ALL_ASSIGNED : ERROR_ACCESS_DENIED;
            win32::InjectFault(pszOperation, strPath, dwError);
        }
        EXPECT_EQ(m_kAccess.DeleteFolderRecursive(L"C:\\Src"), 0);
        // These faults have no count, so the second attempt is refused as well. RemoveFolder
        // answers with all bits set here, not with the Win32 error that caused the failure.
        EXPECT_EQ(m_kAccess.RemoveFolder(L"C:\\Src", true), 0xFFFFFFFFu);
        EXPECT_TRUE(Exists(kCase.strRemaining));
        EXPECT_TRUE(Exists(L"C:\\Src"));
        EXPECT_FALSE(win32::IsPrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME));
        EXPECT_TRUE(OutsideIntact());
        win32::ClearFaults();
    }
}

TEST_F(FileAccessTest, ListingDeniedOnceIsRetriedAfterTakingTheFolderOver)
{
    // The refusal hits the listing, not a delete, and only once: after the take-over the folder
    // can be read and emptied.
    win32::InjectFault(L"FindFirstFileW", L"C:\\Src\\Sub", ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(m_kAccess.DeleteFolderRecursive(L"C:\\Src"), 1);
    EXPECT_EQ(Calls({L"SetNamedSecurityInfoW"}).size(), 2u) << "owner and access entry of C:\\Src\\Sub";
}

TEST_F(FileAccessTest, APlainRemovalLeavesWhatRefusesItAndTakesNothingOver)
{
    // Refused once: a removal that took the entries over would succeed on its retry.
    struct Case
    {
        const char* pszName;
        const wchar_t* pszOperation;
        std::wstring strPath;
        std::wstring strRemaining;
    };
    const std::vector<Case> kCases = {
        {"file delete denied", L"DeleteFileW", L"C:\\Src\\Sub\\deep.txt", L"C:\\Src\\Sub\\deep.txt"},
        {"folder listing denied", L"FindFirstFileW", L"C:\\Src\\Sub", L"C:\\Src\\Sub\\deep.txt"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Each case ends with C:\Src removed, so the second one starts from just this folder and
        // file, without top.txt or the links.
        MakeFolder(L"C:\\Src\\Sub");
        MakeFile(L"C:\\Src\\Sub\\deep.txt");
        win32::InjectFault(kCase.pszOperation, kCase.strPath, ERROR_ACCESS_DENIED, 1);
        EXPECT_EQ(m_kAccess.RemoveFolder(L"C:\\Src", true, KT::CFileAccess::ERemoval::Plain), 0xFFFFFFFFu);
        EXPECT_TRUE(Exists(kCase.strRemaining));
        EXPECT_TRUE(Calls({L"SetNamedSecurityInfoW", L"AdjustTokenPrivileges"}).empty());
        EXPECT_TRUE(OutsideIntact());
        win32::ClearFaults();
        // The same tree goes once nothing refuses.
        EXPECT_EQ(m_kAccess.RemoveFolder(L"C:\\Src", true, KT::CFileAccess::ERemoval::Plain), 0u);
        EXPECT_FALSE(Exists(L"C:\\Src"));
    }
}

// Granting 0x1 and then 0x2 must leave one entry for the user with 0x3: the rights are merged,
// neither replaced nor stored as a second entry. An unknown account or a missing file makes the
// call fail.
TEST_F(FileAccessTest, GrantAccessAddsAnEntryAndKeepsTheOthers)
{
    wchar_t szUser[256];
    // GetUserNameW takes the buffer size in characters, not bytes, and overwrites it with the
    // length it used.
    DWORD dwSize = 256;
    ASSERT_TRUE(GetUserNameW(szUser, &dwSize));
    ASSERT_TRUE(m_kAccess.GrantAccess(L"C:\\Src\\top.txt", szUser, 0x1));
    ASSERT_TRUE(m_kAccess.GrantAccess(L"C:\\Src\\top.txt", szUser, 0x2));
    EXPECT_EQ(win32::GetFileSecurityState(L"C:\\Src\\top.txt").kEntries,
              (std::vector<win32::AccessEntry>{
                  {L"S-1-5-18", GENERIC_ALL}, {L"S-1-5-32-544", GENERIC_ALL}, {win32::CurrentUserSid(), 0x3}}));
    EXPECT_FALSE(m_kAccess.GrantAccess(L"C:\\Src\\top.txt", L"nobody-here", 0x1));
    EXPECT_FALSE(m_kAccess.GrantAccess(L"C:\\None", szUser, 0x1));
}

TEST_F(FileAccessTest, EnablePrivilegeSetsOrDisablesAll)
{
    HANDLE hToken = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken));
    EXPECT_TRUE(m_kAccess.EnablePrivilege(hToken, L"SeBackupPrivilege", false, SE_PRIVILEGE_ENABLED));
    EXPECT_TRUE(win32::IsPrivilegeEnabled(L"SeBackupPrivilege"));
    // An empty name is refused while a single privilege is asked for; with the third argument
    // true, as further below, the name does not matter.
    EXPECT_FALSE(m_kAccess.EnablePrivilege(hToken, L"", false, SE_PRIVILEGE_ENABLED));
    EXPECT_FALSE(m_kAccess.EnablePrivilege(hToken, L"SeMadeUpPrivilege", false, SE_PRIVILEGE_ENABLED));
    EXPECT_TRUE(m_kAccess.EnablePrivilege(hToken, L"", true, 0));
    EXPECT_FALSE(win32::IsPrivilegeEnabled(L"SeBackupPrivilege"));
    // Windows enables this privilege by default and the test never touched it, so finding it off
    // shows that the call reached beyond SeBackupPrivilege.
    EXPECT_FALSE(win32::IsPrivilegeEnabled(L"SeChangeNotifyPrivilege"));
    CloseHandle(hToken);
}

TEST_F(FileAccessTest, ListFilesWalksSubFoldersButNotLinks)
{
    KT::CArrayList<std::wstring> kList;
    // This entry must be gone after the first call, since ListFiles replaces the contents instead
    // of adding to them. For a missing folder the list ends up empty.
    ASSERT_TRUE(KTOK(kList.Add(L"stale")));
    m_kAccess.ListFiles(kList, L"C:\\Src", true);
    EXPECT_EQ(std::vector<std::wstring>(kList.begin(), kList.end()),
              (std::vector<std::wstring>{L"C:\\Src\\filelink", L"C:\\Src\\outlink", L"C:\\Src\\Sub\\deep.txt",
                                         L"C:\\Src\\top.txt"}));
    // Without recursion C:\Src\Sub is listed itself; with it, the files inside stand in its place.
    // The link to a folder appears as a plain entry both times.
    m_kAccess.ListFiles(kList, L"C:\\Src\\", false);
    EXPECT_EQ(
        std::vector<std::wstring>(kList.begin(), kList.end()),
        (std::vector<std::wstring>{L"C:\\Src\\filelink", L"C:\\Src\\outlink", L"C:\\Src\\Sub", L"C:\\Src\\top.txt"}));
    m_kAccess.ListFiles(kList, L"C:\\None", true);
    EXPECT_TRUE(kList.IsEmpty());
}

} // namespace
