/*
 * Runs file and folder operations against a temporary C: drive that SetUp fills anew for each
 * test: two files and a subfolder under C:\Src, and an empty C:\Dst. Tables pair a call with its
 * expected result, and the first table is a sequence in which later cases depend on what earlier
 * ones left on the drive. Injected faults make a named system call fail for one path, so failures
 * are tested without real permissions. The call log then shows which system calls ran, in what
 * order and with what details.
 */
#include "common/TempDrive.h"

#include "foundation/FileOperations.h"

#include "win32/FileApi.h"
#include "win32/RecycleBin.h"

#include <functional>

namespace {

class FileOperationsTest : public TempDriveTest
{
protected:
    // The base SetUp comes first because the folders and files below are made on the drive it
    // prepares. Two files lie at the top level so that a test can fail one and see whether the
    // other is still handled; Sub separates recursive work from flat work.
    void SetUp() override
    {
        TempDriveTest::SetUp();
        MakeFolder(L"C:\\Src\\Sub");
        MakeFile(L"C:\\Src\\a.txt", "a");
        MakeFile(L"C:\\Src\\b.txt", "b");
        MakeFile(L"C:\\Src\\Sub\\c.txt", "c");
        MakeFolder(L"C:\\Dst");
    }
};

// The cases run in table order on one drive. "create folder" makes C:\New, which "remove empty
// folder plainly" deletes again; "copy folder" makes C:\Dst\Src, which the two repeat cases meet
// and the last case removes. Moving a case changes the codes that others get.
TEST_F(FileOperationsTest, MapsTheCodesToResults)
{
    MakeFile(L"C:\\Dst\\a.txt", "old");
    struct Case
    {
        const char* pszName;
        std::function<KT::Result()> fnCall;
        KT::Result rExpected;
    };
    // CopyFolder puts the source folder inside the target, so C:\Src goes to C:\Dst\Src. When that
    // folder is already there, the last argument picks the code: true gives KTS_FALSE, false gives
    // KTE_IOFAIL.
    const std::vector<Case> kCases = {
        {"copy file onto existing without overwrite",
         [] { return CopyFile(L"C:\\Src\\a.txt", L"C:\\Dst\\a.txt", false); }, KTE_IOFAIL},
        {"copy missing file", [] { return CopyFile(L"C:\\Src\\none", L"C:\\Dst\\x", true); }, KTE_IOFAIL},
        {"copy file denied",
         [] {
             // Injected inside the lambda, so the fault does not exist until this case runs and
             // cannot disturb the ones before it. A denied CopyFile has its own code, while a
             // missing source or an existing target gives KTE_IOFAIL.
             win32::InjectFault(L"CopyFileW", L"C:\\Dst\\d.txt", ERROR_ACCESS_DENIED, 1);
             return CopyFile(L"C:\\Src\\a.txt", L"C:\\Dst\\d.txt", true);
         },
         KTE_ACCESSDENIED},
        {"copy file with overwrite", [] { return CopyFile(L"C:\\Src\\a.txt", L"C:\\Dst\\a.txt", true); }, KTS_OK},
        {"copy missing folder", [] { return CopyFolder(L"C:\\None", L"C:\\Dst", false); }, KTE_IOFAIL},
        {"copy folder", [] { return CopyFolder(L"C:\\Src", L"C:\\Dst", false); }, KTS_OK},
        {"copy folder again, fail-if-exists", [] { return CopyFolder(L"C:\\Src", L"C:\\Dst", true); }, KTS_FALSE},
        {"copy folder again, no fail-if-exists", [] { return CopyFolder(L"C:\\Src", L"C:\\Dst", false); }, KTE_IOFAIL},
        {"copy folder into itself", [] { return CopyFolder(L"C:\\Src", L"C:\\Src\\Sub", false); }, KTE_IOFAIL},
        {"create existing folder", [] { return CreateFolder(L"C:\\Dst"); }, KTS_FALSE},
        {"create folder", [] { return CreateFolder(L"C:\\New"); }, KTS_OK},
        {"create folder below missing", [] { return CreateFolder(L"C:\\No\\New"); }, KTE_IOFAIL},
        {"remove non-empty folder plainly", [] { return RemoveFolder(L"C:\\Src", false); }, KTE_IOFAIL},
        {"remove empty folder plainly", [] { return RemoveFolder(L"C:\\New", false); }, KTS_OK},
        {"remove missing folder recursively", [] { return RemoveFolder(L"C:\\None", true); }, KTE_IOFAIL},
        {"remove folder recursively", [] { return RemoveFolder(L"C:\\Dst\\Src", true); }, KTS_OK},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(kCase.fnCall(), kCase.rExpected);
    }
    // Only the overwriting copy succeeds on this path, so "a" replaces "old". The folder copies
    // cannot have done it, as they write below C:\Dst\Src.
    EXPECT_EQ(ReadFile(L"C:\\Dst\\a.txt"), "a");
    EXPECT_FALSE(Exists(L"C:\\Dst\\Src"));
}

TEST_F(FileOperationsTest, RefusedCallsGiveTheirFailureAndLeaveTheEntryInPlace)
{
    struct Case
    {
        const char* pszName;
        const wchar_t* pszOperation;
        const wchar_t* pszPath; // refused, and still there afterwards
        // DeleteFile returns a bool and the others a KT::Result, so each lambda reduces its call
        // to true when the expected failure came back.
        std::function<bool()> fnFails;
    };
    // The recursive removal stands last on purpose. Only the top folder is refused, and a folder
    // must be empty before RemoveDirectoryW can take it, so the files that the earlier cases use
    // may be gone by then.
    const std::vector<Case> kCases = {
        {"delete denied", L"DeleteFileW", L"C:\\Src\\a.txt", [] { return !DeleteFile(L"C:\\Src\\a.txt", false); }},
        {"recycling denied", L"SHFileOperationW", L"C:\\Src\\a.txt",
         [] { return !DeleteFile(L"C:\\Src\\a.txt", true); }},
        {"file open denied", L"_wfopen_s", L"C:\\Src\\a.txt",
         [] { return WriteBufferToFile(L"C:\\Src\\a.txt", "new", 3) == KTE_IOFAIL; }},
        {"copy inside a tree denied", L"CopyFileW", L"C:\\Src\\Sub\\c.txt",
         [] { return CopyFolder(L"C:\\Src", L"C:\\Dst", true) == KTE_IOFAIL; }},
        {"plain folder removal denied", L"RemoveDirectoryW", L"C:\\Src\\Sub",
         [] { return RemoveFolder(L"C:\\Src\\Sub", false) == KTE_IOFAIL; }},
        {"recursive removal denied for the top folder", L"RemoveDirectoryW", L"C:\\Src",
         [] { return RemoveFolder(L"C:\\Src", true) == KTE_IOFAIL; }},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        win32::InjectFault(kCase.pszOperation, kCase.pszPath, ERROR_ACCESS_DENIED);
        EXPECT_TRUE(kCase.fnFails());
        EXPECT_TRUE(Exists(kCase.pszPath));
        // Without this, the fault on C:\Src\Sub could still be active when the next case removes
        // the whole tree, and that removal would fail at Sub instead of at the top folder.
        win32::ClearFaults();
    }
    // The refused copy inside the tree left no target file behind.
    EXPECT_FALSE(Exists(L"C:\\Dst\\Src\\Sub\\c.txt"));
    // This refusal stays outside the table because the table expects its path to exist afterwards,
    // whereas a refused creation must leave nothing.
    win32::InjectFault(L"CreateDirectoryW", L"C:\\New", ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFolder(L"C:\\New"), KTE_IOFAIL);
    EXPECT_FALSE(Exists(L"C:\\New"));
}

// Both functions must agree on every row, so IsFileExist is also true for drives and folders, not
// just for files.
TEST_F(FileOperationsTest, PathExistenceCoversDrivesFoldersAndWildcards)
{
    struct Case
    {
        const wchar_t* pszPath;
        bool bExists;
    };
    // Letter case, slash direction and a trailing separator make no difference. A pattern counts
    // as existing when at least one entry matches: *.txt finds a.txt, *.png finds nothing.
    const Case kCases[] = {
        {L"C:", true},
        {L"C:\\", true},
        {L"q:\\", false},
        {L"C:\\Src\\", true},
        {L"c:/src/SUB/", true},
        {L"C:\\Src\\*.txt", true},
        {L"C:\\Src\\*.png", false},
        {L"C:\\Src\\none", false},
        {L"", false},
        {L"C:\\None\\a.txt", false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(win32::ToUtf8(kCase.pszPath));
        EXPECT_EQ(IsPathExist(kCase.pszPath), kCase.bExists);
        EXPECT_EQ(IsFileExist(kCase.pszPath), kCase.bExists);
    }
}

// The last name is taken as a file and not created when it has a dot, so C:\A\B\c.txt makes C:\A
// and C:\A\B. A dot in a middle name, as in Y.old, does not end the path.
TEST_F(FileOperationsTest, CreateFolderPathCreatesEveryMissingLevelOutermostFirst)
{
    EXPECT_EQ(CreateFolderPath(L"C:\\A\\B\\c.txt"), KTS_OK);
    EXPECT_TRUE(Exists(L"C:\\A\\B"));
    EXPECT_FALSE(Exists(L"C:\\A\\B\\c.txt"));
    // The log can hold other calls too, so only the CreateDirectoryW records are compared. Their
    // order matters because CreateDirectoryW makes one level and fails when the parent is missing.
    std::vector<std::wstring> kCreated;
    for (const win32::CallRecord& kRecord : win32::GetCallLog())
        if (kRecord.strFunction == L"CreateDirectoryW")
            kCreated.push_back(kRecord.strPath);
    EXPECT_EQ(kCreated, (std::vector<std::wstring>{L"C:\\A", L"C:\\A\\B"}));

    // Emptied so that the next check sees the calls of the second CreateFolderPath alone.
    win32::ClearCallLog();
    EXPECT_EQ(CreateFolderPath(L"C:\\A\\B"), KTS_OK);
    EXPECT_TRUE(win32::GetCallLog().empty()) << "nothing touched when the folder exists";
    EXPECT_EQ(CreateFolderPath(L"C:\\X/Y.old/Z"), KTS_OK) << "a folder path with a dot in a middle name";
    EXPECT_TRUE(Exists(L"C:\\X\\Y.old\\Z"));
    EXPECT_EQ(CreateFolderPath(L"c.txt"), KTE_IOFAIL) << "a bare file name";
    EXPECT_EQ(CreateFolderPath(L"Q:\\A\\b.txt"), KTE_IOFAIL) << "a missing drive";
    win32::InjectFault(L"CreateDirectoryW", L"C:\\P\\Q", ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFolderPath(L"C:\\P\\Q\\R\\"), KTE_IOFAIL);
    EXPECT_TRUE(Exists(L"C:\\P")) << "the levels created before the failure stay";
}

// With overwrite off, a.txt fails because the target exists, b.txt is still copied, and the
// overall result stays KTE_IOFAIL despite the later success. Sub is neither copied nor created.
TEST_F(FileOperationsTest, CopyFolderFilesCopiesOnlyTheFilesAndGoesOnPastFailures)
{
    MakeFile(L"C:\\Dst\\a.txt", "old");
    EXPECT_EQ(CopyFolderFiles(L"C:\\Src", L"C:\\Dst", false), KTE_IOFAIL);
    EXPECT_EQ(ReadFile(L"C:\\Dst\\a.txt"), "old");
    EXPECT_EQ(ReadFile(L"C:\\Dst\\b.txt"), "b") << "the failure of a.txt did not stop b.txt";
    EXPECT_FALSE(Exists(L"C:\\Dst\\Sub"));
    // Both files are in C:\Dst by now, so KTS_OK needs the overwrite flag to reach each of them.
    // The trailing backslash and the forward slash must not change the paths.
    EXPECT_EQ(CopyFolderFiles(L"C:\\Src\\", L"C:/Dst", true), KTS_OK);
    EXPECT_EQ(ReadFile(L"C:\\Dst\\a.txt"), "a");
}

// The second argument chooses the way: false deletes for good, true hands the file to the shell. A
// file that is already gone gives false.
TEST_F(FileOperationsTest, DeleteFilePlainlyOrIntoTheRecycleBin)
{
    EXPECT_TRUE(DeleteFile(L"C:\\Src\\a.txt", false));
    EXPECT_FALSE(DeleteFile(L"C:\\Src\\a.txt", false));
    EXPECT_TRUE(DeleteFile(L"C:\\Src\\b.txt", true));
    EXPECT_FALSE(Exists(L"C:\\Src\\b.txt"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(win32::RecycleBinFolder() + "/1/b.txt")));
    EXPECT_FALSE(DeleteFile(L"C:\\Src\\Sub\\*.txt", true)) << "no wildcard expansion";
    EXPECT_TRUE(Exists(L"C:\\Src\\Sub\\c.txt"));

    // A path longer than the shell's fixed buffer still goes to the bin.
    const std::wstring strLong = L"C:\\" + std::wstring(250, L'n') + L"\\" + std::wstring(20, L'f');
    // The folder path has 253 characters and the file path 3 + 250 + 1 + 20 = 274, which is above
    // the MAX_PATH of 260.
    MakeFolder(L"C:\\" + std::wstring(250, L'n'));
    MakeFile(strLong);
    EXPECT_TRUE(DeleteFile(strLong, true));
    EXPECT_FALSE(Exists(strLong));
    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(kCalls.empty());
    EXPECT_EQ(kCalls.back().strDetail, L"function 3 flags 1108 result 0") << "FO_DELETE with flags 0x454";
}

// Opening, writing and closing can each fail, and each failure must reach the caller as
// KTE_IOFAIL. A null buffer is accepted with length 0 and still creates the file.
TEST_F(FileOperationsTest, WriteBufferToFileReportsEveryFailedStep)
{
    EXPECT_EQ(WriteBufferToFile(L"C:\\Dst\\empty.bin", nullptr, 0), KTS_OK);
    EXPECT_TRUE(Exists(L"C:\\Dst\\empty.bin"));
    EXPECT_EQ(ReadFile(L"C:\\Dst\\empty.bin"), "");
    EXPECT_EQ(WriteBufferToFile(L"C:\\Dst\\data.bin", "abc", 3), KTS_OK);
    EXPECT_EQ(ReadFile(L"C:\\Dst\\data.bin"), "abc");

    EXPECT_EQ(WriteBufferToFile(L"C:\\None\\x.bin", "abc", 3), KTE_IOFAIL) << "cannot open";
    win32::InjectFault(L"fwrite", L"C:\\Dst\\short.bin", ERROR_GEN_FAILURE, 1);
    EXPECT_EQ(WriteBufferToFile(L"C:\\Dst\\short.bin", "abc", 3), KTE_IOFAIL) << "short write";
    // Buffered bytes may reach the disk only when the stream is closed, so a successful fwrite
    // does not prove that the data was stored.
    win32::InjectFault(L"fclose", L"C:\\Dst\\close.bin", ERROR_GEN_FAILURE, 1);
    EXPECT_EQ(WriteBufferToFile(L"C:\\Dst\\close.bin", "abc", 3), KTE_IOFAIL) << "failed final flush";
}

} // namespace
