/*
 * Splits and adjusts paths purely as text: a backward search finds the last separator or dot, and
 * the string is cut at that position. The editing functions take the path by value and work on
 * that copy, so the caller's string stays as it was. GetFileTitle builds on GetFileName and
 * GetParentFolder on RemoveTrailingSlash. No state is kept, so calls may come in any order.
 */
#include "foundation/PathUtils.h"

#include "foundation/StringUtils.h"

#include <algorithm>

namespace {

template <typename Char>
bool IsSeparator(Char c)
{
    return c == Char('\\') || c == Char('/');
}

// Position of the last separator, or npos.
size_t FindLastSeparator(const std::wstring& strPath)
{
    return strPath.find_last_of(L"\\/");
}

template <typename Char>
std::basic_string<Char> ExtensionOf(const std::basic_string<Char>& strPath)
{
    const size_t nDot = strPath.rfind(Char('.'));
    if (nDot == std::basic_string<Char>::npos)
        return {};
    // With the dot last, nDot + 1 equals the size, which substr accepts and answers with empty
    // text.
    return strPath.substr(nDot + 1);
}

} // namespace

std::string ToBackslashA(std::string strPath)
{
    std::replace(strPath.begin(), strPath.end(), '/', '\\');
    return strPath;
}

std::wstring ToBackslash(std::wstring strPath)
{
    std::replace(strPath.begin(), strPath.end(), L'/', L'\\');
    return strPath;
}

std::wstring RemoveTrailingSlash(std::wstring strPath)
{
    if (EndsWithSeparator(strPath))
        strPath.pop_back();
    return strPath;
}

std::wstring AddTrailingBackslash(std::wstring strPath)
{
    if (!strPath.empty() && !IsSeparator(strPath.back()))
        strPath += L'\\';
    return strPath;
}

bool EndsWithSeparator(const std::wstring& strPath)
{
    return !strPath.empty() && IsSeparator(strPath.back());
}

std::wstring GetFileName(std::wstring strPath)
{
    const size_t nSeparator = FindLastSeparator(strPath);
    if (nSeparator == std::wstring::npos)
        return strPath;
    return strPath.substr(nSeparator + 1);
}

std::wstring GetFileTitle(std::wstring strPath)
{
    std::wstring strName = GetFileName(std::move(strPath));
    const size_t nDot = strName.rfind(L'.');
    if (nDot != std::wstring::npos)
        strName.resize(nDot);
    return strName;
}

std::string GetFileExtensionA(std::string strPath)
{
    return ExtensionOf(strPath);
}

std::wstring GetFileExtension(std::wstring strPath, bool bLowerCase)
{
    std::wstring strExtension = ExtensionOf(strPath);
    // The classic locale keeps the result the same whatever global locale the program has set.
    if (bLowerCase)
        strExtension = ToLower(std::move(strExtension), std::locale::classic());
    return strExtension;
}

std::wstring GetParentFolder(std::wstring strPath)
{
    // Without this step "X:\A\" would be cut at its own last character and give "X:\A" instead of
    // "X:".
    strPath = RemoveTrailingSlash(std::move(strPath));
    const size_t nSeparator = FindLastSeparator(strPath);
    if (nSeparator == std::wstring::npos)
        return {};
    strPath.resize(nSeparator);
    return strPath;
}

std::wstring GetFolderPart(std::wstring strPath)
{
    const size_t nSeparator = FindLastSeparator(strPath);
    if (nSeparator == std::wstring::npos)
        return {};
    const size_t nDot = strPath.rfind(L'.');
    const bool bEndsWithSeparator = nSeparator + 1 == strPath.size();
    // The dot counts only after the last separator: "X:\A\f.txt" has them at 6 and 4 and is cut to
    // "X:\A", while in "X:\A.old\B" the dot at 4 precedes the separator at 8.
    const bool bNamesFile = nDot != std::wstring::npos && nDot > nSeparator;
    if (bEndsWithSeparator || bNamesFile)
        strPath.resize(nSeparator);
    return strPath;
}
