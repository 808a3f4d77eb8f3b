/*
 * Checks conversion between UTF-8 bytes and wide strings by MultiByteToWideChar and
 * WideCharToMultiByte, including replacement of malformed input, error codes and call counts.
 * ToWide and ToBytes make the usual pair of calls, one to measure and one to convert, and expect
 * both to give the same length. The error tests call the functions directly, since they need
 * arguments the helpers never pass. Last error and the call counters outlive a call, so tests
 * reset them before reading them.
 */
#include "win32/CodePage.h"
#include "win32/LastError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring ToWide(const std::string& strBytes)
{
    // A null output with size 0 asks only for the length needed. The input length is explicit, so
    // neither the count nor the result includes a terminating NUL.
    const int nNeeded = MultiByteToWideChar(CP_UTF8, 0, strBytes.data(), static_cast<int>(strBytes.size()), nullptr, 0);
    std::wstring strWide(static_cast<size_t>(nNeeded), L'\0');
    EXPECT_EQ(nNeeded, MultiByteToWideChar(CP_UTF8, 0, strBytes.data(), static_cast<int>(strBytes.size()),
                                           strWide.data(), nNeeded));
    return strWide;
}

std::string ToBytes(const std::wstring& strWide)
{
    // CP_ACP means UTF-8 here, as the expected bytes of the encoding test show.
    const int nNeeded =
        WideCharToMultiByte(CP_ACP, 0, strWide.data(), static_cast<int>(strWide.size()), nullptr, 0, nullptr, nullptr);
    std::string strBytes(static_cast<size_t>(nNeeded), '\0');
    EXPECT_EQ(nNeeded, WideCharToMultiByte(CP_ACP, 0, strWide.data(), static_cast<int>(strWide.size()), strBytes.data(),
                                           nNeeded, nullptr, nullptr));
    return strBytes;
}

TEST(CodePage, DecodesUtf8AndReplacesMalformedSequences)
{
    struct Case
    {
        const char* pszName;
        std::string strBytes;
        std::wstring strWide;
    };
    // A sequence that starts well but breaks off gives one U+FFFD: E6 97 at the end is replaced as
    // a whole. Bytes that cannot begin or continue a valid sequence are replaced singly, so the
    // overlong C0 AF gives two and F4 90 80 80 gives four. Some literals are split because a
    // following a or b would be read as another hex digit of the escape.
    const std::vector<Case> kCases = {
        {"ascii", "abc", L"abc"},
        {"two-byte", "\xC3\xA9", L"\u00E9"},
        {"three-byte", "\xE6\x97\xA5", L"\u65E5"},
        {"four-byte", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"lone continuation",
         "a\x80"
         "b",
         L"a\uFFFDb"},
        {"truncated sequence at end", "a\xE6\x97", L"a\uFFFD"},
        {"truncated sequence before ascii",
         "\xE6"
         "a",
         L"\uFFFDa"},
        {"overlong two-byte", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", L"\uFFFD"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strWide, ToWide(c.strBytes));
    }
}

TEST(CodePage, EncodesUtf8AndReplacesWhatItCannotHold)
{
    struct Case
    {
        const char* pszName;
        std::wstring strWide;
        std::string strBytes;
    };
    // A lone surrogate and a value above U+10FFFF have no UTF-8 form; both become EF BF BD, the
    // encoding of U+FFFD. The last case needs a wchar_t wider than 16 bits.
    const std::vector<Case> kCases = {
        {"ascii", L"abc", "abc"},
        {"two-byte", L"\u00E9", "\xC3\xA9"},
        {"three-byte", L"\u65E5", "\xE6\x97\xA5"},
        {"four-byte", L"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
        {"above U+10FFFF", std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strBytes, ToBytes(c.strWide));
    }
}

TEST(CodePage, NulTerminatedInputCountsTheNul)
{
    wchar_t szWide[4] = {};
    // A length of -1 means input up to and including its NUL, so "ab" counts as 3.
    EXPECT_EQ(3, MultiByteToWideChar(CP_ACP, 0, "ab", -1, szWide, 4));
    EXPECT_EQ(std::wstring(L"ab"), szWide);

    char szBytes[8] = {};
    // U+00E9 takes two bytes, which with the NUL makes 3.
    EXPECT_EQ(3, WideCharToMultiByte(CP_ACP, 0, L"\u00E9", -1, szBytes, 8, nullptr, nullptr));
    EXPECT_EQ(std::string("\xC3\xA9"), szBytes);
}

TEST(CodePage, RefusesBadArgumentsAndShortBuffersWithTheirLastError)
{
    constexpr DWORD kErrorInvalidFlags = 1004;
    wchar_t szWide[2] = {};
    char szBytes[2] = {};
    BOOL bUsedDefault = FALSE;
    struct Case
    {
        const char* pszName;
        // One signature serves both functions: each lambda ignores the buffers it does not use,
        // and captures nothing, so that it converts to a plain function pointer.
        int (*fnCall)(wchar_t*, char*, BOOL*);
        DWORD dwError;
    };
    // Three wide characters do not fit into 2, and the two bytes of U+00E9 do not fit into 1; both
    // calls fail instead of reporting a partial result. With UTF-8 a default character and a
    // used-default flag are refused, even though the letter a would need neither.
    const std::vector<Case> kCases = {
        {"output too small", [](wchar_t* w, char*, BOOL*) { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, w, 2); },
         ERROR_INSUFFICIENT_BUFFER},
        {"unknown code page", [](wchar_t*, char*, BOOL*) { return MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0); },
         ERROR_INVALID_PARAMETER},
        {"flags", [](wchar_t*, char*, BOOL*) { return MultiByteToWideChar(CP_ACP, 8, "abc", 3, nullptr, 0); },
         kErrorInvalidFlags},
        {"null input", [](wchar_t*, char*, BOOL*) { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0); },
         ERROR_INVALID_PARAMETER},
        {"empty input", [](wchar_t*, char*, BOOL*) { return MultiByteToWideChar(CP_ACP, 0, "abc", 0, nullptr, 0); },
         ERROR_INVALID_PARAMETER},
        {"negative length",
         [](wchar_t*, char*, BOOL*) { return MultiByteToWideChar(CP_ACP, 0, "abc", -2, nullptr, 0); },
         ERROR_INVALID_PARAMETER},
        {"split character",
         [](wchar_t*, char* b, BOOL*) { return WideCharToMultiByte(CP_ACP, 0, L"\u00E9", 1, b, 1, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
        {"default character",
         [](wchar_t*, char* b, BOOL*) { return WideCharToMultiByte(CP_ACP, 0, L"a", 1, b, 2, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"used-default flag",
         [](wchar_t*, char* b, BOOL* p) { return WideCharToMultiByte(CP_ACP, 0, L"a", 1, b, 2, nullptr, p); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Clearing the last error keeps the code of the previous case from satisfying the check
        // when a call sets none.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(0, c.fnCall(szWide, szBytes, &bUsedDefault));
        EXPECT_EQ(c.dwError, GetLastError());
    }
}

TEST(CodePage, CountsCalls)
{
    // Other tests call the same functions, so the counts mean something only from a reset onwards.
    // Calls that merely measure the length are counted too.
    ResetCodePageCalls();
    EXPECT_EQ(1, MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 0));
    EXPECT_EQ(1, WideCharToMultiByte(CP_ACP, 0, L"a", 1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(1, WideCharToMultiByte(CP_ACP, 0, L"a", 1, nullptr, 0, nullptr, nullptr));
    const CodePageCalls kCalls = GetCodePageCalls();
    EXPECT_EQ(1, kCalls.nMultiByteToWideChar);
    EXPECT_EQ(2, kCalls.nWideCharToMultiByte);
}

} // namespace
