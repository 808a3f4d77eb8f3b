/*
 * Converts between numbers, ANSI and wide text, changes case, and turns arbitrary names into
 * usable file names and identifiers. Number conversions go through string streams with a given
 * locale, code page conversions through the Windows API, and case changes through the locale's
 * ctype facet. Code page and case conversions share CutAtNul, so their results end before the
 * first NUL. MakeValidIdentifier relies on ParseIndexSuffix, which in turn uses the number parser.
 * No mutable state is shared between calls.
 */
#include "foundation/StringUtils.h"

#include "win32/CodePage.h"

#include <climits>
#include <cwctype>
#include <sstream>

// Skips leading blanks and stops at the first character that cannot belong to the number, so
// "12abc" gives 12. The initial zero is the answer for empty text, where the stream extracts
// nothing; a number too large for T gives T's maximum.
template <typename T>
T WStringToNumber(std::wstring strText, const std::locale& kLocale)
{
    std::wistringstream kStream(std::move(strText));
    kStream.imbue(kLocale);
    T nValue{};
    kStream >> nValue;
    return nValue;
}

// The locale decides on digit grouping: one that groups by thousands puts separators into 1234567.
template <typename T>
std::wstring NumberToWString(T nValue, const std::locale& kLocale)
{
    std::wostringstream kStream;
    kStream.imbue(kLocale);
    kStream << nValue;
    return kStream.str();
}

// The template bodies are visible only here, so other source files can link just these types.
// Supporting another type needs another line.
template uint32_t WStringToNumber<uint32_t>(std::wstring, const std::locale&);
template uint64_t WStringToNumber<uint64_t>(std::wstring, const std::locale&);
template std::wstring NumberToWString<uint32_t>(uint32_t, const std::locale&);
template std::wstring NumberToWString<int64_t>(int64_t, const std::locale&);
template std::wstring NumberToWString<uint64_t>(uint64_t, const std::locale&);

uint64_t WStringToUInt64(std::wstring strText)
{
    return WStringToNumber<uint64_t>(std::move(strText));
}

std::wstring UInt32ToWString(uint32_t nValue)
{
    return NumberToWString(nValue);
}

std::wstring Int64ToWString(int64_t nValue)
{
    return NumberToWString(nValue);
}

std::wstring UInt64ToWString(uint64_t nValue)
{
    return NumberToWString(nValue);
}

namespace {

template <typename Char>
std::basic_string<Char> CutAtNul(std::basic_string<Char> strText)
{
    const auto nNul = strText.find(Char(0));
    if (nNul != std::basic_string<Char>::npos)
        strText.resize(nNul);
    return strText;
}

} // namespace

std::wstring AnsiToWide(std::string strText)
{
    strText = CutAtNul(std::move(strText));
    // The API takes lengths as int, so longer text is refused rather than having its length
    // truncated by the cast.
    if (strText.empty() || strText.size() > INT_MAX)
        return {};
    const int nLength = static_cast<int>(strText.size());
    // The first call only counts, the second writes. As the length is passed explicitly, the count
    // includes no terminator and the string gets exactly the converted characters.
    const int nNeeded = MultiByteToWideChar(CP_ACP, 0, strText.data(), nLength, nullptr, 0);
    if (nNeeded <= 0)
        return {};
    std::wstring strWide(static_cast<size_t>(nNeeded), L'\0');
    const int nWritten = MultiByteToWideChar(CP_ACP, 0, strText.data(), nLength, strWide.data(), nNeeded);
    // A failed second call leaves empty text, not a string of NULs.
    strWide.resize(nWritten > 0 ? static_cast<size_t>(nWritten) : 0);
    return strWide;
}

std::string WideToAnsi(std::wstring strText)
{
    strText = CutAtNul(std::move(strText));
    if (strText.empty() || strText.size() > INT_MAX)
        return {};
    const int nLength = static_cast<int>(strText.size());
    // Same two calls as in AnsiToWide. With no flags and no default character given, a character
    // missing from the code page is replaced by a substitute and does not make the call fail.
    const int nNeeded = WideCharToMultiByte(CP_ACP, 0, strText.data(), nLength, nullptr, 0, nullptr, nullptr);
    if (nNeeded <= 0)
        return {};
    std::string strNarrow(static_cast<size_t>(nNeeded), '\0');
    const int nWritten =
        WideCharToMultiByte(CP_ACP, 0, strText.data(), nLength, strNarrow.data(), nNeeded, nullptr, nullptr);
    strNarrow.resize(nWritten > 0 ? static_cast<size_t>(nWritten) : 0);
    return strNarrow;
}

namespace {

template <typename Char, typename Convert>
std::basic_string<Char> ConvertCase(std::basic_string<Char> strText, const std::locale& kLocale, Convert fnConvert)
{
    if (strText.empty())
        return strText;
    // The facet maps each character to one character in place, so the length cannot change here; a
    // letter whose other case needs two characters is not expanded. The reference stays valid
    // because the caller's locale outlives the call.
    const auto& kCtype = std::use_facet<std::ctype<Char>>(kLocale);
    fnConvert(kCtype, strText.data(), strText.data() + strText.size());
    return CutAtNul(std::move(strText));
}

} // namespace

std::string ToLowerA(std::string strText, const std::locale& kLocale)
{
    return ConvertCase(std::move(strText), kLocale,
                       [](const std::ctype<char>& c, char* b, char* e) { c.tolower(b, e); });
}

std::wstring ToLower(std::wstring strText, const std::locale& kLocale)
{
    return ConvertCase(std::move(strText), kLocale,
                       [](const std::ctype<wchar_t>& c, wchar_t* b, wchar_t* e) { c.tolower(b, e); });
}

std::wstring ToUpper(std::wstring strText, const std::locale& kLocale)
{
    return ConvertCase(std::move(strText), kLocale,
                       [](const std::ctype<wchar_t>& c, wchar_t* b, wchar_t* e) { c.toupper(b, e); });
}

std::wstring ReplaceFromLast(std::wstring strText, const std::wstring& strSearch, const std::wstring& strReplacement)
{
    // Whatever follows the match goes too: "a.b.c" with "." and "_x" gives "a.b_x". An empty
    // search text matches at the end, so the replacement is simply appended.
    const size_t nPos = strText.rfind(strSearch);
    if (nPos == std::wstring::npos)
        return strText;
    strText.resize(nPos);
    strText += strReplacement;
    return strText;
}

std::wstring QuoteString(const std::wstring& strText)
{
    return L'"' + strText + L'"';
}

std::wstring MakeValidFileName(std::wstring strText)
{
    // Replacement is one for one and keeps the length, but different names can meet: "a:b" and
    // "a?b" both give "a_b". CProfile derives its extra key names from this set, so changing it
    // changes which keys can be found.
    static const std::wstring s_strInvalid = L"\\\n\"/:*?<>|";
    for (wchar_t& c : strText) {
        if (s_strInvalid.find(c) != std::wstring::npos)
            c = L'_';
    }
    // Only the very last blank is replaced, as Windows drops blanks at the end of a file name; "a"
    // with two blanks keeps the first.
    if (!strText.empty() && strText.back() == L' ')
        strText.back() = L'_';
    return strText;
}

std::wstring MakeValidIdentifier(std::wstring strName)
{
    if (strName.empty())
        return L"_";
    std::wstring strBase;
    uint32_t nIndex = 0;
    // A numeric suffix is removed whole, so "Box(12)" becomes "Box", whereas "Box(a)" is no index
    // and ends up as "Box_a_".
    if (ParseIndexSuffix(strName, strBase, nIndex))
        strName = std::move(strBase);
    // The digit is overwritten, not prefixed: "3D" becomes "_D".
    if (!strName.empty() && strName[0] >= L'0' && strName[0] <= L'9')
        strName[0] = L'_';
    for (wchar_t& c : strName) {
        const bool bValid =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
        if (!bValid)
            c = L'_';
    }
    return strName;
}

bool ParseIndexSuffix(const std::wstring& strName, std::wstring& strBase, uint32_t& nIndex)
{
    if (strName.empty() || strName.back() != L')')
        return false;
    const size_t nOpen = strName.rfind(L'(');
    const size_t nClose = strName.size() - 1;
    // Requires text before the bracket and at least one character inside, so "(1)" and "Box()" are
    // refused. In "Box(12)" nOpen is 3 and nClose 6, leaving positions 4 and 5 to check.
    if (nOpen == std::wstring::npos || nOpen == 0 || nOpen + 1 >= nClose)
        return false;
    for (size_t i = nOpen + 1; i < nClose; ++i) {
        if (!std::iswdigit(static_cast<wint_t>(strName[i])))
            return false;
    }
    // Both outputs are written only after every check has passed, so a false answer leaves them
    // unchanged. Digits beyond the 32-bit range give 4294967295.
    nIndex = WStringToNumber<uint32_t>(strName.substr(nOpen + 1, nClose - nOpen - 1));
    strBase = strName.substr(0, nOpen);
    return true;
}
