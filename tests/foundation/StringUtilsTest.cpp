/*
 * Checks the text helpers: numbers to and from text, code page and case conversions, replacing and
 * quoting, and making file names, identifiers and index suffixes out of free text. Most tests are
 * tables whose loop names the failing row. Functions that depend on a locale take it as an
 * argument, so some tests pass one with altered facets and others compare the global locale before
 * and after.
 */
#include "foundation/StringUtils.h"

#include "win32/CodePage.h"

#include "foundation/TextCases.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace {

const std::locale& Classic()
{
    // The classic locale lives as long as the program, so returning a reference to it is valid.
    return std::locale::classic();
}

TEST(StringUtils, ReadsNumbersFromTheStartOfTheText)
{
    struct Case
    {
        const char* pszName;
        std::wstring strText;
        uint64_t nExpected;
    };
    // Text without a number gives 0 and no error, so a caller cannot tell it from a real "0".
    const std::vector<Case> kCases = {
        {"plain", L"42", 42},
        {"leading blanks, trailing letters", L"  42abc", 42},
        {"no number", L"abc", 0},
        {"empty", L"", 0},
        {"largest", L"18446744073709551615", UINT64_MAX},
        {"stops at the first non-digit", L"12 34", 12},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.nExpected, WStringToUInt64(c.strText));
    }
    EXPECT_EQ(7u, WStringToNumber<uint32_t>(L"7)", Classic()));
}

TEST(StringUtils, WritesNumbersWithoutGrouping)
{
    EXPECT_EQ(L"0", UInt32ToWString(0));
    EXPECT_EQ(L"4294967295", UInt32ToWString(UINT32_MAX));
    // INT64_MIN has no positive counterpart in int64_t, so a conversion that negates first would
    // overflow on it.
    EXPECT_EQ(L"-9223372036854775808", Int64ToWString(INT64_MIN));
    EXPECT_EQ(L"1234567", Int64ToWString(1234567));
    EXPECT_EQ(L"18446744073709551615", UInt64ToWString(UINT64_MAX));
}

// A locale whose numbers group thousands with an apostrophe, to show that the
// locale passed is the one used.
struct CApostropheGrouping : std::numpunct<wchar_t>
{
    wchar_t do_thousands_sep() const override { return L'\''; }
    // "\3" is one byte of value 3, not the digit. The last group size repeats, so 1234567 is split
    // into 1, 234 and 567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(StringUtils, NumberConversionsUseTheLocalePassed)
{
    // The locale takes ownership of the facet and deletes it, so the new needs no matching delete.
    const std::locale kGrouped(Classic(), new CApostropheGrouping);
    EXPECT_EQ(L"1'234'567", NumberToWString<uint64_t>(1234567, kGrouped));
    EXPECT_EQ(1234567u, WStringToNumber<uint64_t>(L"1'234'567", kGrouped));
    // The classic locale has no thousands separator, so reading stops at the first apostrophe and
    // leaves 1.
    EXPECT_EQ(1u, WStringToNumber<uint64_t>(L"1'234'567", Classic()));
}

TEST(StringUtils, ConvertsBetweenTheCodePageAndWideText)
{
    struct Case
    {
        const char* pszName;
        std::string strAnsi;
        std::wstring strWide;
    };
    const std::vector<Case> kCases = {
        {"ascii", "Body.obj", L"Body.obj"},
        {"latin accents",
         "Caf\xC3\xA9 M\xC3\xBC"
         "ller",
         L"Caf\u00E9 M\u00FCller"},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
        {"outside the basic plane", "x\xF0\x9F\x98\x80y", L"x\U0001F600y"},
        // Four bytes per character: more than twice the input length.
        {"four-byte characters only", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82",
         L"\U0001F600\U0001F601\U0001F602"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // The narrow side is UTF-8 in all rows. Each row is checked in both directions, so no
        // character may be lost either way.
        EXPECT_EQ(c.strWide, AnsiToWide(c.strAnsi));
        EXPECT_EQ(c.strAnsi, WideToAnsi(c.strWide));
    }
}

TEST(StringUtils, CodePageConversionsEndAtTheFirstNul)
{
    // The length 5 puts the inner NUL and "cd" into the string. A plain literal would already end
    // at "ab".
    EXPECT_EQ(L"ab", AnsiToWide(std::string("ab\0cd", 5)));
    EXPECT_EQ("ab", WideToAnsi(std::wstring(L"ab\0cd", 5)));
    // The byte FF never occurs in UTF-8, and DC00 is half of a surrogate pair without its partner.
    // Both become the replacement character U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(L"\uFFFD", AnsiToWide("\xFF"));
    EXPECT_EQ("\xEF\xBF\xBD", WideToAnsi(std::wstring(1, static_cast<wchar_t>(0xDC00))));
}

TEST(StringUtils, EmptyTextNeverReachesTheCodePage)
{
    // The counters are shared by the whole program, so calls made by earlier tests have to be
    // cleared first.
    ResetCodePageCalls();
    EXPECT_EQ(L"", AnsiToWide(""));
    EXPECT_EQ("", WideToAnsi(L""));
    EXPECT_EQ(0, GetCodePageCalls().nMultiByteToWideChar);
    EXPECT_EQ(0, GetCodePageCalls().nWideCharToMultiByte);
}

TEST(StringUtils, CaseConversionsUseThePassedLocaleAndLeaveTheGlobalOneAlone)
{
    const std::string strGlobalBefore = std::locale().name();
    // With nullptr, setlocale only reports the C locale, which is a separate setting from the C++
    // one above. The text is copied because a later setlocale call may overwrite it.
    const std::string strCBefore = std::setlocale(LC_ALL, nullptr);

    EXPECT_EQ("abc-xyz 09", ToLowerA("AbC-XyZ 09", Classic()));
    EXPECT_EQ(L"body_01.obj", ToLower(L"Body_01.OBJ", Classic()));
    EXPECT_EQ(L"BODY_01.OBJ", ToUpper(L"Body_01.obj", Classic()));
    EXPECT_EQ(L"", ToLower(L"", Classic()));
    // Case conversion also ends at the first NUL, so "CD" is dropped and not just left
    // unconverted.
    EXPECT_EQ(L"ab", ToLower(std::wstring(L"AB\0CD", 5), Classic()));
    EXPECT_EQ("ab", ToLowerA(std::string("AB\0CD", 5), Classic()));

    EXPECT_EQ(strGlobalBefore, std::locale().name());
    EXPECT_EQ(strCBefore, std::setlocale(LC_ALL, nullptr));
}

// Case rules of a locale of its own: 'I' lowers to dotless i, 'i' uppers to dotted I.
struct CDottedICtype : std::ctype<wchar_t>
{
    // Only the form that converts a range is overridden. Code that converted single characters
    // would still get the base rules, and the test below would fail.
    const wchar_t* do_tolower(wchar_t* pBegin, const wchar_t* pEnd) const override
    {
        // Naming the base class calls its rule for one character directly, without virtual
        // dispatch.
        for (wchar_t* p = pBegin; p != pEnd; ++p)
            *p = *p == L'I' ? L'\u0131' : std::ctype<wchar_t>::do_tolower(*p);
        return pEnd;
    }
    const wchar_t* do_toupper(wchar_t* pBegin, const wchar_t* pEnd) const override
    {
        for (wchar_t* p = pBegin; p != pEnd; ++p)
            *p = *p == L'i' ? L'\u0130' : std::ctype<wchar_t>::do_toupper(*p);
        return pEnd;
    }
};

TEST(StringUtils, CaseConversionsFollowTheFacetsOfTheLocalePassed)
{
    const std::string strGlobalBefore = std::locale().name();
    const std::locale kDotted(Classic(), new CDottedICtype);
    EXPECT_EQ(L"\u0131r\u0131s", ToLower(L"IRIS", kDotted));
    EXPECT_EQ(L"\u0130R\u0130S", ToUpper(L"iris", kDotted));
    // The same input under the classic locale keeps its dotted i, so the altered facet affects
    // only the locale that holds it.
    EXPECT_EQ(L"iris", ToLower(L"IRIS", Classic()));
    EXPECT_EQ(strGlobalBefore, std::locale().name()) << "the global locale is untouched";
}

TEST(StringUtils, ReplaceFromLastReplacesEverythingFromTheLastOccurrence)
{
    struct Case
    {
        const char* pszName;
        std::wstring strText, strSearch, strReplacement, strExpected;
    };
    // Everything from the match on is dropped: "a.ui.bak" matches at index 1, which leaves "a"
    // before the replacement. An empty search text matches at the very end, as with rfind, so
    // nothing is removed and the replacement is appended.
    const std::vector<Case> kCases = {
        {"form path", L":/plugin/Dlg.ui", L".ui", L".preset", L":/plugin/Dlg.preset"},
        {"tail after the match goes too", L"a.ui.bak", L".ui", L".preset", L"a.preset"},
        {"last of two", L"a.ui.ui", L".ui", L".preset", L"a.ui.preset"},
        {"no occurrence", L"a.txt", L".ui", L".preset", L"a.txt"},
        {"empty search appends", L"a", L"", L"b", L"ab"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strExpected, ReplaceFromLast(c.strText, c.strSearch, c.strReplacement));
    }
}

TEST(StringUtils, QuoteStringAddsQuotesWithoutEscaping)
{
    EXPECT_EQ(L"\"C:\\a b\"", QuoteString(L"C:\\a b"));
    EXPECT_EQ(L"\"a\"b\"", QuoteString(L"a\"b"));
    // Empty text still gets its pair of quotes and does not become an empty result.
    EXPECT_EQ(L"\"\"", QuoteString(L""));
}

TEST(StringUtils, MakeValidFileNameReplacesReservedCharacters)
{
    // A space is replaced only at the end of the text. The line feed is one of the ten replaced
    // characters, while carriage return and tab pass through.
    CheckTextCases(MakeValidFileName, {
                                          {"colon and trailing space", L"a:b ", L"a_b_"},
                                          {"inner space stays", L"a b", L"a b"},
                                          {"all ten", L"\\\n\"/:*?<>|", L"__________"},
                                          {"carriage return and tab stay", L"a\r\tb", L"a\r\tb"},
                                          {"non-ASCII stays", L"K\u00F6rper", L"K\u00F6rper"},
                                          {"empty", L"", L""},
                                          {"only a space", L" ", L"_"},
                                      });
}

TEST(StringUtils, MakeValidIdentifierKeepsOnlyAsciiLettersDigitsAndUnderscores)
{
    // The suffix has to go before characters are replaced: "3D Head(2)" becomes "3D Head" and then
    // "_D_Head". In the other order the brackets would already be underscores and the 2 would
    // remain. A leading digit is replaced, not prefixed, and empty text becomes "_" so that a name
    // is left. The row with three underscores counts one for each wide character, which takes a
    // 32-bit wchar_t.
    CheckTextCases(MakeValidIdentifier, {
                                            {"empty", L"", L"_"},
                                            {"index suffix and leading digit", L"3D Head(2)", L"_D_Head"},
                                            {"dash", L"Body-1", L"Body_1"},
                                            {"non-ASCII letters", L"\u00E9\u65E5\U0001F600", L"___"},
                                            {"already valid", L"Eye_L2", L"Eye_L2"},
                                            {"brackets without digits stay", L"Table()", L"Table__"},
                                            {"only the last suffix goes", L"A(1)(2)", L"A_1_"},
                                        });
}

TEST(StringUtils, ParseIndexSuffix)
{
    struct Case
    {
        const char* pszName;
        std::wstring strText;
        bool bExpected;
        std::wstring strBase;
        uint32_t nIndex;
    };
    // A suffix needs a nonempty base, at least one digit between the brackets and the closing
    // bracket as the last character. Only the last pair counts, so "A(1)(2)" gives base "A(1)" and
    // index 2.
    const std::vector<Case> kCases = {
        {"simple", L"Table(12)", true, L"Table", 12},
        {"last bracket", L"A(1)(2)", true, L"A(1)", 2},
        {"leading zeros", L"T(007)", true, L"T", 7},
        {"empty brackets", L"Table()", false, L"", 0},
        {"no base", L"(3)", false, L"", 0},
        {"letter inside", L"Table(1a)", false, L"", 0},
        {"trailing space", L"Table(2) ", false, L"", 0},
        {"empty", L"", false, L"", 0},
        {"no bracket", L"Table", false, L"", 0},
        {"closing only", L"Table)", false, L"", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Both outputs start with values that no row expects, which shows that a failed parse
        // writes neither of them.
        std::wstring strBase = L"untouched";
        uint32_t nIndex = 99;
        EXPECT_EQ(c.bExpected, ParseIndexSuffix(c.strText, strBase, nIndex));
        // In rows that expect failure the base and index of the table are fillers and are not
        // compared.
        EXPECT_EQ(c.bExpected ? c.strBase : L"untouched", strBase);
        EXPECT_EQ(c.bExpected ? c.nIndex : 99u, nIndex);
    }
}

} // namespace
