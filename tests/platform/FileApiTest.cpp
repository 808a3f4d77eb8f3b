/*
 * Checks that the Win32 file calls behave as on Windows while working on a temporary drive:
 * listing order, attributes, error codes, copying and drive types. Each test builds its files
 * through the fixture, makes the calls, and reads the result together with GetLastError. The later
 * tests cover the hooks behind the calls: faults injected by name and path or by call number, and
 * the log of changing calls. Faults and log are state shared by the calls, so a fault must be set
 * before the call it is meant for, and the tests clear either one where a fresh start matters.
 */
#include "common/TempDrive.h"

#include "win32/FaultInjection.h"
#include "win32/FileApi.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace {

using FileApiTest = TempDriveTest;

// The names FindFirstFileW/FindNextFileW give for the pattern, in order; empty when the
// listing fails (lastError then holds the error).
std::vector<std::wstring> List(const std::wstring& strPattern, DWORD* pLastError = nullptr)
{
    std::vector<std::wstring> kNames;
    WIN32_FIND_DATAW kData;
    HANDLE hFind = FindFirstFileW(strPattern.c_str(), &kData);
    // The error is read straight after the call, before another call can replace it. On success
    // the caller gets ERROR_SUCCESS, so a listing that should have failed is told apart from one
    // that did.
    if (pLastError)
        *pLastError = hFind == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (hFind == INVALID_HANDLE_VALUE)
        return kNames;
    // FindFirstFileW has already delivered the first name, so it is stored before the next one is
    // asked for.
    do
        kNames.push_back(kData.cFileName);
    while (FindNextFileW(hFind, &kData));
    // FindNextFileW returns FALSE both at the end and on an error; the code tells which. It is
    // checked before FindClose, which could change it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(hFind));
    return kNames;
}

// Names sort by their upper-case forms, as NTFS sorts them, so "_" follows "Z".
TEST_F(FileApiTest, ListsDotsFirstThenNamesInCaseInsensitiveOrder)
{
    // The names are made out of order, so the listing can't pass by giving them in order of
    // creation.
    MakeFolder(L"C:\\F\\beta");
    MakeFile(L"C:\\F\\Alpha.txt");
    MakeFile(L"C:\\F\\gamma");
    MakeFile(L"C:\\F\\_under");
    MakeFile(L"C:\\F\\Zed.TXT");
    using Names = std::vector<std::wstring>;
    // "_" is 0x5F, above "Z" (0x5A) but below "z" (0x7A). Comparing lower-case forms would
    // therefore put _under before Zed.TXT.
    EXPECT_EQ(List(L"C:\\F\\*"), (Names{L".", L"..", L"Alpha.txt", L"beta", L"gamma", L"Zed.TXT", L"_under"}));
    // "*.*" also matches names without a dot, such as beta and gamma.
    EXPECT_EQ(List(L"C:\\F\\*.*"), (Names{L".", L"..", L"Alpha.txt", L"beta", L"gamma", L"Zed.TXT", L"_under"}));
    EXPECT_EQ(List(L"c:/f/*.TXT"), (Names{L"Alpha.txt", L"Zed.TXT"}));
    // A pattern without wildcards gives the name as it is on disk, not as it was asked for.
    EXPECT_EQ(List(L"C:\\F\\BETA"), (Names{L"beta"}));
}

TEST_F(FileApiTest, DriveRootListsNoDotEntries)
{
    MakeFile(L"C:\\b");
    MakeFolder(L"C:\\a");
    EXPECT_EQ(List(L"C:\\*"), (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(FileApiTest, ListingFailuresGiveTheirCodes)
{
    MakeFile(L"C:\\f.txt");
    struct Case
    {
        const char* pszName;
        std::wstring strPattern;
        DWORD dwError;
    };
    // A missing last name gives ERROR_FILE_NOT_FOUND, while a missing folder on the way to it
    // gives ERROR_PATH_NOT_FOUND.
    const std::vector<Case> kCases = {
        {"nothing matches", L"C:\\*.png", ERROR_FILE_NOT_FOUND},
        {"missing file", L"C:\\g.txt", ERROR_FILE_NOT_FOUND},
        {"missing folder", L"C:\\missing\\*", ERROR_PATH_NOT_FOUND},
        {"trailing separator", L"C:\\f.txt\\", ERROR_FILE_NOT_FOUND},
        {"empty path", L"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        DWORD dwError = 0;
        EXPECT_TRUE(List(kCase.strPattern, &dwError).empty());
        EXPECT_EQ(dwError, kCase.dwError);
    }
}

TEST_F(FileApiTest, ReportsAttributesOfLinksNotTheirTargets)
{
    MakeFolder(L"C:\\F");
    MakeFile(L"C:\\F\\file");
    MakeLink(Outside(), L"C:\\F\\dirlink");
    MakeLink(Native(L"C:\\F\\file"), L"C:\\F\\filelink");
    // Set on the target before the links are queried: the attribute would show up in the answer
    // for filelink if the call followed the link.
    ASSERT_TRUE(SetFileAttributesW(L"C:\\F\\file", FILE_ATTRIBUTE_READONLY));
    // The link to a folder still carries the directory bit, which is what tells it from a link to
    // a file.
    EXPECT_EQ(GetFileAttributesW(L"C:\\F\\dirlink"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW(L"C:\\F\\filelink"), FILE_ATTRIBUTE_REPARSE_POINT);
    // Setting the attributes to read-only alone doesn't take the archive bit away from a file.
    EXPECT_EQ(GetFileAttributesW(L"C:\\F\\file"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(L"C:\\F"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"C:\\none"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(L"C:\\none\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Removing a link removes the link only.
    EXPECT_TRUE(RemoveDirectoryW(L"C:\\F\\dirlink"));
    // This succeeds although the target is read-only, a state in which DeleteFileW refuses the
    // file itself.
    EXPECT_TRUE(DeleteFileW(L"C:\\F\\filelink"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Outside())));
    EXPECT_TRUE(Exists(L"C:\\F\\file"));
}

TEST_F(FileApiTest, ChangingCallsAnswerWindowsErrorCodes)
{
    MakeFolder(L"C:\\Full");
    MakeFile(L"C:\\Full\\f");
    MakeFile(L"C:\\ro");
    MakeFolder(L"C:\\RoFolder");
    ASSERT_TRUE(SetFileAttributesW(L"C:\\ro", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(L"C:\\RoFolder", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    struct Case
    {
        const char* pszName;
        // Holds the call back until the loop has reset the last error.
        std::function<BOOL()> fnCall;
        DWORD dwError;
    };
    // The rows share one set of files, which works because each call is expected to fail and
    // change nothing. C:\ro both exists and is read-only: with TRUE the copy stops at the existing
    // target (ERROR_FILE_EXISTS), with FALSE it goes on to the read-only attribute
    // (ERROR_ACCESS_DENIED).
    const std::vector<Case> kCases = {
        {"create existing", [] { return CreateDirectoryW(L"C:\\Full", nullptr); }, ERROR_ALREADY_EXISTS},
        {"create below missing", [] { return CreateDirectoryW(L"C:\\no\\x", nullptr); }, ERROR_PATH_NOT_FOUND},
        {"remove non-empty", [] { return RemoveDirectoryW(L"C:\\Full"); }, ERROR_DIR_NOT_EMPTY},
        {"remove read-only folder", [] { return RemoveDirectoryW(L"C:\\RoFolder"); }, ERROR_ACCESS_DENIED},
        {"remove a file as folder", [] { return RemoveDirectoryW(L"C:\\ro"); }, ERROR_DIRECTORY},
        {"remove missing", [] { return RemoveDirectoryW(L"C:\\none"); }, ERROR_FILE_NOT_FOUND},
        {"delete read-only", [] { return DeleteFileW(L"C:\\ro"); }, ERROR_ACCESS_DENIED},
        {"delete a folder", [] { return DeleteFileW(L"C:\\Full"); }, ERROR_ACCESS_DENIED},
        {"delete missing", [] { return DeleteFileW(L"C:\\none"); }, ERROR_FILE_NOT_FOUND},
        {"delete in missing folder", [] { return DeleteFileW(L"C:\\none\\f"); }, ERROR_PATH_NOT_FOUND},
        {"copy onto existing", [] { return CopyFileW(L"C:\\Full\\f", L"C:\\ro", TRUE); }, ERROR_FILE_EXISTS},
        {"copy onto read-only", [] { return CopyFileW(L"C:\\Full\\f", L"C:\\ro", FALSE); }, ERROR_ACCESS_DENIED},
        {"copy a folder", [] { return CopyFileW(L"C:\\Full", L"C:\\x", FALSE); }, ERROR_ACCESS_DENIED},
        {"copy missing source", [] { return CopyFileW(L"C:\\none", L"C:\\x", FALSE); }, ERROR_FILE_NOT_FOUND},
        {"copy into missing folder", [] { return CopyFileW(L"C:\\Full\\f", L"C:\\no\\x", FALSE); },
         ERROR_PATH_NOT_FOUND},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Neighbouring rows can expect the same code, as "delete read-only" and "delete a folder"
        // do. Without the reset, a call that failed without setting an error would pass on the
        // code left by the row before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(kCase.fnCall());
        EXPECT_EQ(GetLastError(), kCase.dwError);
    }
}

TEST_F(FileApiTest, CopyKeepsContentAndReadOnlyAttribute)
{
    MakeFile(L"C:\\src", "content");
    ASSERT_TRUE(SetFileAttributesW(L"C:\\src", FILE_ATTRIBUTE_READONLY));
    // The source is spelled in another case than on disk. TRUE forbids overwriting, which is no
    // obstacle as the target doesn't exist yet.
    ASSERT_TRUE(CopyFileW(L"C:\\SRC", L"C:\\dst", TRUE));
    EXPECT_EQ(ReadFile(L"C:\\dst"), "content");
    // Masked, so that other attributes such as the archive bit don't matter.
    EXPECT_EQ(GetFileAttributesW(L"C:\\dst") & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
}

// Windows refuses to copy a file onto itself; the file keeps its bytes whatever the
// spelling of the target.
TEST_F(FileApiTest, CopyOntoItselfIsRefusedAndChangesNothing)
{
    MakeFolder(L"C:\\Dir");
    MakeFile(L"C:\\Dir\\self.txt", "content");
    // The second spelling differs in case and separators, so comparing the two path strings as
    // given would not notice that they name one file.
    for (const wchar_t* pszTarget : {L"C:\\Dir\\self.txt", L"c:/DIR/SELF.TXT"}) {
        SCOPED_TRACE(QString::fromWCharArray(pszTarget).toStdString());
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CopyFileW(L"C:\\Dir\\self.txt", pszTarget, FALSE));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        // Opening the target for writing before finding out that it is the source would have
        // emptied the file.
        EXPECT_EQ(ReadFile(L"C:\\Dir\\self.txt"), "content");
    }
}

TEST_F(FileApiTest, DriveTypeTellsWhetherTheDriveFolderExists)
{
    EXPECT_EQ(GetDriveTypeW(L"C:"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeW(L"c:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeW(L"Q:"), DRIVE_NO_ROOT_DIR);
    // A path below the root gets the same answer as a missing drive.
    EXPECT_EQ(GetDriveTypeW(L"C:\\x"), DRIVE_NO_ROOT_DIR);
}

TEST_F(FileApiTest, InjectedFaultsFailTheNamedCallOnTheNamedPathOnly)
{
    MakeFile(L"C:\\a");
    MakeFile(L"C:\\b");
    // The last argument is how often the fault strikes. The path is matched after normalising, so
    // c:/A stands for C:\a.
    win32::InjectFault(L"DeleteFileW", L"c:/A", ERROR_ACCESS_DENIED, 1);
    EXPECT_TRUE(DeleteFileW(L"C:\\b")) << "another path";
    EXPECT_FALSE(DeleteFileW(L"C:\\a"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileW(L"C:\\a")) << "the counted fault is used up";

    MakeFolder(L"C:\\F");
    // Without a count the fault stays until ClearFaults. The path to name is the folder being
    // listed, not the pattern with its "*".
    win32::InjectFault(L"FindFirstFileW", L"C:\\F", ERROR_ACCESS_DENIED);
    DWORD dwError = 0;
    EXPECT_TRUE(List(L"C:\\F\\*", &dwError).empty());
    EXPECT_EQ(dwError, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(List(L"C:\\F\\*", &dwError).empty()) << "an uncounted fault stays";
    win32::ClearFaults();
    // An empty folder below the root still lists "." and "..".
    EXPECT_EQ(List(L"C:\\F\\*").size(), 2u);
}

// The n-th call that consults the seam fails, whatever its operation and path.
TEST_F(FileApiTest, ACountedCallFailsWhateverItsOperation)
{
    MakeFile(L"C:\\a");
    // Counting starts here, so the file made above is not included: CreateDirectoryW is call 1 and
    // the first DeleteFileW is call 2, the one that fails.
    win32::InjectFaultAtCall(2, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CreateDirectoryW(L"C:\\D", nullptr));
    EXPECT_FALSE(DeleteFileW(L"C:\\a"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(win32::GetFaultedCall(), L"DeleteFileW C:\\a");
    EXPECT_TRUE(DeleteFileW(L"C:\\a")) << "only once";
    FILE* pFile = nullptr;
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\D\\f", L"w"), 0);
    std::fclose(pFile);
    // One create, two deletes and the three operations of the open: 1 + 2 + 3 = 6. A call that was
    // made to fail counts too.
    EXPECT_EQ(win32::GetConsultedCallCount(), 6u) << "an open consults three operations";

    // No call has the number 0, so nothing fails, but the count and the faulted call start afresh.
    // This measures how many calls a piece of code makes; the error below is the genuine one for a
    // missing folder.
    win32::InjectFaultAtCall(0, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveDirectoryW(L"C:\\none") == FALSE && GetLastError() == ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(win32::GetConsultedCallCount(), 1u);
    EXPECT_TRUE(win32::GetFaultedCall().empty());
    win32::ClearFaults();
    EXPECT_EQ(win32::GetConsultedCallCount(), 0u);
}

TEST_F(FileApiTest, OpenFaultsAndReadOnlyFilesRefuseStreams)
{
    MakeFile(L"C:\\ro");
    ASSERT_TRUE(SetFileAttributesW(L"C:\\ro", FILE_ATTRIBUTE_READONLY));
    // A value that is not null, so the check below proves that the failed open has overwritten it.
    FILE* pFile = reinterpret_cast<FILE*>(1);
    EXPECT_EQ(_wfopen_s(&pFile, L"C:\\ro", L"wb"), EACCES);
    EXPECT_EQ(pFile, nullptr);
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\ro", L"rb"), 0);
    std::fclose(pFile);

    // Set before the open, and the write still succeeds because the three bytes go into the
    // stream's buffer. The failure appears at fclose, so a caller that ignores its result would
    // miss the loss.
    win32::InjectFault(L"fclose", L"C:\\w", ERROR_GEN_FAILURE);
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\w", L"wb"), 0);
    EXPECT_EQ(std::fwrite("abc", 1, 3, pFile), 3u) << "buffered";
    EXPECT_EQ(std::fclose(pFile), EOF);

    // With the fault on fwrite the failure shows at the write itself, as a short count.
    win32::InjectFault(L"fwrite", L"C:\\w", ERROR_GEN_FAILURE);
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\w", L"wb"), 0);
    EXPECT_LT(std::fwrite("abc", 1, 3, pFile), 3u);
    std::fclose(pFile);
}

TEST_F(FileApiTest, ChangingCallsAreRecorded)
{
    ASSERT_TRUE(CreateDirectoryW(L"C:\\D", nullptr));
    // Failed calls are recorded as well, with their error code: ERROR_FILE_NOT_FOUND is 2.
    EXPECT_FALSE(RemoveDirectoryW(L"C:\\none"));
    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    ASSERT_EQ(kCalls.size(), 2u);
    EXPECT_EQ(kCalls[0].strFunction, L"CreateDirectoryW");
    EXPECT_EQ(kCalls[0].strPath, L"C:\\D");
    EXPECT_EQ(kCalls[0].strDetail, L"ok");
    EXPECT_EQ(kCalls[1].strFunction, L"RemoveDirectoryW");
    EXPECT_EQ(kCalls[1].strDetail, L"error 2");

    // Opens for writing are recorded, opens for reading are not.
    win32::ClearCallLog();
    FILE* pFile = nullptr;
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\D\\f.txt", L"w"), 0);
    std::fclose(pFile);
    ASSERT_EQ(_wfopen_s(&pFile, L"C:\\D\\f.txt", L"r"), 0);
    std::fclose(pFile);
    EXPECT_NE(_wfopen_s(&pFile, L"C:\\none\\f.txt", L"a"), 0);
    const std::vector<win32::CallRecord> kOpens = win32::GetCallLog();
    // Three opens leave two records, as the one for reading is left out. The detail is the mode
    // followed by the returned errno value; ENOENT for the missing folder is 2.
    ASSERT_EQ(kOpens.size(), 2u);
    EXPECT_EQ(kOpens[0].strFunction, L"_wfopen_s");
    EXPECT_EQ(kOpens[0].strPath, L"C:\\D\\f.txt");
    EXPECT_EQ(kOpens[0].strDetail, L"w result 0");
    EXPECT_EQ(kOpens[1].strDetail, L"a result 2");
}

// The log keeps the last records only, and says how many it dropped.
TEST_F(FileApiTest, TheCallLogKeepsTheLastRecords)
{
    // The paths run from "0" to capacity + 4. The five oldest, "0" to "4", are pushed out, so the
    // first one kept is "5".
    for (size_t n = 0; n < win32::kCallLogCapacity + 5; ++n)
        win32::RecordCall(L"Call", std::to_wstring(n));
    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    ASSERT_EQ(kCalls.size(), win32::kCallLogCapacity);
    EXPECT_EQ(kCalls.front().strPath, L"5");
    EXPECT_EQ(kCalls.back().strPath, std::to_wstring(win32::kCallLogCapacity + 4));
    EXPECT_EQ(win32::DroppedCallCount(), 5u);
    win32::ClearCallLog();
    // Clearing the log also resets the count of dropped records.
    EXPECT_EQ(win32::DroppedCallCount(), 0u);
    EXPECT_TRUE(win32::GetCallLog().empty());
}

} // namespace
