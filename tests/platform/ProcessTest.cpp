/*
 * Checks process starting and process lookup, first through replaceable functions that answer in
 * place of the system, then against the running test program itself. Passing empty functions at
 * the end takes the replacements out again.
 */
#include "win32/CallLog.h"
#include "win32/Process.h"

#include <gtest/gtest.h>

namespace {

TEST(Process, SeamsCanBeReplacedAndStartsAreRecorded)
{
    win32::ClearCallLog();
    std::vector<std::wstring> kSeen;
    // The lambda holds kSeen by reference, so it must not stay installed once this test has
    // returned.
    win32::SetStartDetachedFunction(
        [&](const std::wstring& strProgram, const std::vector<std::wstring>& kArguments, const std::wstring&) {
            kSeen.push_back(strProgram);
            kSeen.insert(kSeen.end(), kArguments.begin(), kArguments.end());
            return true;
        });
    win32::SetProcessRunningFunction([](const std::wstring& strName) { return strName == L"ZBrush.exe"; });
    EXPECT_TRUE(win32::StartDetached(L"C:\\ZBrush\\ZBrush.exe", {L"a", L"b c"}, L""));
    EXPECT_EQ(kSeen, (std::vector<std::wstring>{L"C:\\ZBrush\\ZBrush.exe", L"a", L"b c"}));
    EXPECT_TRUE(win32::IsProcessRunning(L"ZBrush.exe"));
    EXPECT_FALSE(win32::IsProcessRunning(L"Other.exe"));
    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    ASSERT_EQ(kCalls.size(), 1u);
    // The record joins the arguments with blanks and adds no quotes, so "a" and "b c" read as a b
    // c.
    EXPECT_EQ(kCalls[0].strDetail, L"a b c");
    win32::SetStartDetachedFunction({});
    win32::SetProcessRunningFunction({});
}

TEST(Process, FindsThisTestProgramByNameWithoutRegardToCase)
{
    EXPECT_TRUE(win32::IsProcessRunning(L"TEST_PLATFORM.exe"));
    EXPECT_FALSE(win32::IsProcessRunning(L"no-such-program-here"));
}

} // namespace
