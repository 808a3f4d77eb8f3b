/*
 * Checks two ways of listing a folder tree on a temporary drive: CollectFiles, which gathers files
 * level by level and can report progress, and FindFilesRecursive, which matches a pattern and goes
 * down each branch before the next. The expected lists are compared with their order, so they fix
 * the walking order as well as the content. A mock progress object scripts what the walk is told
 * after each folder and thereby when it is cancelled. A link to a folder outside the tree shows
 * whether a walk follows links.
 */
#include "common/TempDrive.h"

#include "foundation/FileSearch.h"
#include "foundation/Progress.h"

#include <gmock/gmock.h>

namespace {

using ::testing::InSequence;
using ::testing::Return;

// Lets a test dictate the answers the walk receives, including failures and a cancel request, and
// check the order in which it asks.
class MockProgress : public KT::CProgress
{
public:
    MOCK_METHOD(void, SetText, (const std::wstring&), (override));
    MOCK_METHOD(KT::Result, SetValue, (float), (override));
    MOCK_METHOD(KT::Result, Step, (bool), (override));
    MOCK_METHOD(float, GetValue, (), (override));
    MOCK_METHOD(bool, IsCancelled, (), (override));
};

// C:\T\a.txt  C:\T\B\b1.txt  C:\T\B\D\d.txt  C:\T\c\c1.txt  C:\T\link -> outside (holds x.txt)
class FileSearchTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        TempDriveTest::SetUp();
        MakeFolder(L"C:\\T\\B\\D");
        MakeFolder(L"C:\\T\\c");
        MakeFile(L"C:\\T\\a.txt");
        MakeFile(L"C:\\T\\B\\b1.txt");
        MakeFile(L"C:\\T\\B\\D\\d.txt");
        MakeFile(L"C:\\T\\c\\c1.txt");
        // This file would turn up in a result if a walk entered the link, so its absence from the
        // expected lists is the proof.
        ASSERT_TRUE(QFile(QString::fromStdString(Outside() + "/x.txt")).open(QIODevice::WriteOnly));
        MakeLink(Outside(), L"C:\\T\\link");
    }

    static std::vector<std::wstring> Items(const KT::CArrayList<std::wstring>& kList)
    {
        return {kList.begin(), kList.end()};
    }
};

using Paths = std::vector<std::wstring>;

// The files of B and c come before the one in B\D; a depth-first walk would put d.txt ahead of
// c1.txt. The entry "kept" shows that results are appended to the list and not written over it.
TEST_F(FileSearchTest, CollectFilesWalksBreadthFirstWithoutEnteringLinks)
{
    KT::CArrayList<std::wstring> kList;
    ASSERT_TRUE(KTOK(kList.Add(L"kept")));
    EXPECT_EQ(CollectFiles(L"C:\\T", true, kList, nullptr), KTS_OK);
    EXPECT_EQ(Items(kList),
              (Paths{L"kept", L"C:\\T\\a.txt", L"C:\\T\\B\\b1.txt", L"C:\\T\\c\\c1.txt", L"C:\\T\\B\\D\\d.txt"}));
    kList = {};
    EXPECT_EQ(CollectFiles(L"C:\\T\\", false, kList, nullptr), KTS_OK);
    EXPECT_EQ(Items(kList), (Paths{L"C:\\T\\a.txt"}));
    kList = {};
    // A missing start folder counts as one without files and gives KTS_OK, while
    // FindFilesRecursive answers KTE_FILENOTFOUND for it.
    EXPECT_EQ(CollectFiles(L"C:\\None", true, kList, nullptr), KTS_OK);
    EXPECT_TRUE(kList.IsEmpty());
}

// The name starts with a digit so that it sorts ahead of T. A walk that dropped the first entry
// unseen would lose exactly this file.
TEST_F(FileSearchTest, CollectFilesKeepsTheFirstEntryOfADriveRoot)
{
    // A drive's root lists no "." entry, so its first entry is a real one.
    MakeFile(L"C:\\0first.txt");
    KT::CArrayList<std::wstring> kList;
    EXPECT_EQ(CollectFiles(L"C:\\", false, kList, nullptr), KTS_OK);
    EXPECT_EQ(Items(kList), (Paths{L"C:\\0first.txt"}));
}

// After each folder the walk passes SetValue (1 - current value) / (folders waiting + 1), then
// calls Step(true), then asks IsCancelled. InSequence makes any other order fail.
TEST_F(FileSearchTest, CollectFilesReportsProgressAfterEachFolder)
{
    MockProgress kProgress;
    {
        InSequence kOrder;
        // After C:\T: B and c wait, so the step is (1 - 0) / 3.
        EXPECT_CALL(kProgress, GetValue()).WillOnce(Return(0.0f));
        EXPECT_CALL(kProgress, SetValue(1.0f / 3.0f)).WillOnce(Return(KTS_OK));
        EXPECT_CALL(kProgress, Step(true)).WillOnce(Return(KTS_OK));
        EXPECT_CALL(kProgress, IsCancelled()).WillOnce(Return(false));
        // After C:\T\B: c and D wait.
        EXPECT_CALL(kProgress, GetValue()).WillOnce(Return(0.25f));
        // Two folders wait again, so the step is (1 - 0.25) / 3 = 0.25. The failures returned here
        // and by Step do not end the walk; IsCancelled is still asked, and its answer decides the
        // result.
        EXPECT_CALL(kProgress, SetValue(0.75f / 3.0f)).WillOnce(Return(KTE_FAIL));
        EXPECT_CALL(kProgress, Step(true)).WillOnce(Return(KTE_FAIL));
        EXPECT_CALL(kProgress, IsCancelled()).WillOnce(Return(true));
    }
    KT::CArrayList<std::wstring> kList;
    EXPECT_EQ(CollectFiles(L"C:\\T", true, kList, &kProgress), KTS_ABORTED);
    EXPECT_EQ(Items(kList), (Paths{L"C:\\T\\a.txt", L"C:\\T\\B\\b1.txt"})) << "what was collected stays";
}

// Without recursion no folder waits, so the step is (1 - 0) / 1 = 1. A cancel is reported even
// though the only folder is already done.
TEST_F(FileSearchTest, CollectFilesCancelledAfterTheFirstFolder)
{
    MockProgress kProgress;
    EXPECT_CALL(kProgress, GetValue()).WillOnce(Return(0.0f));
    EXPECT_CALL(kProgress, SetValue(1.0f)).WillOnce(Return(KTS_OK));
    EXPECT_CALL(kProgress, Step(true)).WillOnce(Return(KTS_OK));
    EXPECT_CALL(kProgress, IsCancelled()).WillOnce(Return(true));
    KT::CArrayList<std::wstring> kList;
    EXPECT_EQ(CollectFiles(L"C:\\T", false, kList, &kProgress), KTS_ABORTED);
    EXPECT_EQ(Items(kList), (Paths{L"C:\\T\\a.txt"}));
}

TEST_F(FileSearchTest, FindFilesRecursiveWalksDepthFirst)
{
    struct Case
    {
        const char* pszName;
        std::wstring strPattern;
        bool bRecursive;
        bool bFullPaths;
        Paths kExpected;
    };
    const std::vector<Case> kCases = {
        {"names, recursive", L"*.TXT", true, false, {L"a.txt", L"b1.txt", L"d.txt", L"c1.txt"}},
        {"full paths, recursive",
         L"*.txt",
         true,
         true,
         {L"C:\\T\\a.txt", L"C:\\T\\B\\b1.txt", L"C:\\T\\B\\D\\d.txt", L"C:\\T\\c\\c1.txt"}},
        {"folders match too", L"b*", true, false, {L"B", L"b1.txt"}},
        {"not recursive", L"*.txt", false, true, {L"C:\\T\\a.txt"}},
        {"nothing matches", L"*.png", true, false, {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        KT::CArrayList<std::wstring> kList;
        // The start folder is given with a forward slash, yet the full paths must come back with
        // backslashes.
        EXPECT_EQ(FindFilesRecursive(L"C:/T", kCase.strPattern, kCase.bRecursive, kList, kCase.bFullPaths), KTS_OK);
        EXPECT_EQ(Items(kList), kCase.kExpected);
    }
    KT::CArrayList<std::wstring> kList;
    EXPECT_EQ(FindFilesRecursive(L"C:\\None", L"*", true, kList, false), KTE_FILENOTFOUND);
    // One unreadable subfolder fails the whole search, whereas a search that merely matches
    // nothing gives KTS_OK.
    win32::InjectFault(L"FindFirstFileW", L"C:\\T\\c", ERROR_ACCESS_DENIED);
    EXPECT_EQ(FindFilesRecursive(L"C:\\T", L"*.txt", true, kList, false), KTE_FILENOTFOUND);
}

} // namespace
