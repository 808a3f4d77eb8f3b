#include "foundation/LogPrintf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The stream is wide-oriented once written, so it is read back wide.
std::wstring ReadAll(FILE* pFile)
{
    std::rewind(pFile);
    std::wstring strText;
    for (wint_t c = std::fgetwc(pFile); c != WEOF; c = std::fgetwc(pFile))
        strText += static_cast<wchar_t>(c);
    return strText;
}

TEST(LogPrintf, WritesFormattedTextAndCountsWideCharacters)
{
    FILE* pFile = std::tmpfile();
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(14, LogPrintf(pFile, L"%ls %d|%5.2f\n", L"level", 3, 1.5));
    // A line written verbatim: the percent sign is not taken as a conversion.
    EXPECT_EQ(6, LogPrintf(pFile, L"%ls", L"100% x"));
    std::fflush(pFile);
    EXPECT_EQ(L"level 3| 1.50\n100% x", ReadAll(pFile));
    std::fclose(pFile);
}

TEST(LogPrintf, StreamNotOpenForWritingGivesANegativeCount)
{
    FILE* pFile = std::fopen("/dev/null", "r");
    ASSERT_NE(nullptr, pFile);
    EXPECT_LT(LogPrintf(pFile, L"x"), 0);
    std::fclose(pFile);
}

} // namespace
