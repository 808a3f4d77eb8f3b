/*
 * Sends delete requests through SHFileOperationW on the temporary drive and checks what arrives in
 * the bin folder, which error codes come back and what the call log holds.
 */
#include "common/TempDrive.h"

#include "win32/RecycleBin.h"

#include <QDir>

namespace {

using RecycleBinTest = TempDriveTest;

int Recycle(const std::wstring& strPaths, WORD fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI)
{
    // pFrom is a list closed by two nulls: one is pushed here, the other is the terminator that
    // c_str() supplies.
    std::wstring strFrom = strPaths;
    strFrom.push_back(L'\0');
    SHFILEOPSTRUCTW kOperation{};
    kOperation.wFunc = FO_DELETE;
    kOperation.pFrom = strFrom.c_str();
    kOperation.fFlags = fFlags;
    return SHFileOperationW(&kOperation);
}

TEST_F(RecycleBinTest, MovesEachPathIntoTheBinKeepingItsName)
{
    MakeFile(L"C:\\a.txt", "A");
    MakeFolder(L"C:\\Folder\\Sub");
    // The length 19 covers 8 + 1 + 9 characters, with the null between the paths, plus the
    // literal's own terminator.
    EXPECT_EQ(Recycle(std::wstring(L"C:\\a.txt\0C:\\Folder", 19)), 0);
    EXPECT_FALSE(Exists(L"C:\\a.txt"));
    EXPECT_FALSE(Exists(L"C:\\Folder"));
    const QString strBin = QString::fromStdString(win32::RecycleBinFolder());
    EXPECT_TRUE(QFileInfo::exists(strBin + "/1/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(strBin + "/2/Folder/Sub"));

    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    ASSERT_EQ(kCalls.size(), 2u);
    EXPECT_EQ(kCalls[0].strPath, L"C:\\a.txt");
    // FO_DELETE is 3, and the default flags add up to 4 + 16 + 64 + 1024 = 1108.
    EXPECT_EQ(kCalls[0].strDetail, L"function 3 flags 1108 result 0");
}

TEST_F(RecycleBinTest, TakesNamesLiterallyAndRefusesWhatItCannotDo)
{
    MakeFile(L"C:\\a.txt");
    EXPECT_EQ(Recycle(L"C:\\*.txt"), static_cast<int>(ERROR_INVALID_NAME));
    EXPECT_EQ(Recycle(L"C:\\missing.txt"), static_cast<int>(ERROR_FILE_NOT_FOUND));
    // Without FOF_ALLOWUNDO the request is refused, not carried out as a permanent delete.
    EXPECT_EQ(Recycle(L"C:\\a.txt", FOF_SILENT), static_cast<int>(ERROR_INVALID_PARAMETER));
    win32::InjectFault(L"SHFileOperationW", L"C:\\a.txt", ERROR_ACCESS_DENIED);
    EXPECT_EQ(Recycle(L"C:\\a.txt"), static_cast<int>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists(L"C:\\a.txt"));
}

} // namespace
