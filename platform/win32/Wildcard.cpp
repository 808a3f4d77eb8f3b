/*
 * Tests names against glob patterns by upper-casing both sides and running an iterative matcher,
 * with a second attempt for patterns ending in ".*".
 */
#include "win32/Wildcard.h"

#include <QString>

namespace win32 {

namespace {

// Iterative glob match with one backtracking point for the last "*".
bool Match(const std::wstring& strName, const std::wstring& strPattern)
{
    size_t nName = 0;
    size_t nPattern = 0;
    size_t nStarPattern = std::wstring::npos;
    size_t nStarName = 0;
    while (nName < strName.size()) {
        if (nPattern < strPattern.size() && (strPattern[nPattern] == L'?' || strPattern[nPattern] == strName[nName])) {
            ++nName;
            ++nPattern;
        } else if (nPattern < strPattern.size() && strPattern[nPattern] == L'*') {
            // The star takes no characters at first; both positions are kept so that a later
            // mismatch can resume from here.
            nStarPattern = nPattern++;
            nStarName = nName;
        } else if (nStarPattern != std::wstring::npos) {
            // Lets the last star take one more character and retries behind it. "abcbd" against
            // "a*bd" fails at "c", then the star grows to "bc" and "bd" matches the rest.
            nPattern = nStarPattern + 1;
            nName = ++nStarName;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain: "ab" matches "ab**"
    // but not "ab?".
    while (nPattern < strPattern.size() && strPattern[nPattern] == L'*')
        ++nPattern;
    return nPattern == strPattern.size();
}

std::wstring Upper(const std::wstring& strText)
{
    return QString::fromStdWString(strText).toUpper().toStdWString();
}

} // namespace

bool MatchWildcard(const std::wstring& strName, const std::wstring& strPattern)
{
    const std::wstring strUpperName = Upper(strName);
    const std::wstring strUpperPattern = Upper(strPattern);
    if (Match(strUpperName, strUpperPattern))
        return true;
    const size_t nLength = strUpperPattern.size();
    // The length test must come first, because nLength - 2 would wrap for shorter patterns and
    // compare would throw.
    return nLength >= 2 && strUpperPattern.compare(nLength - 2, 2, L".*") == 0 &&
           Match(strUpperName, strUpperPattern.substr(0, nLength - 2));
}

bool HasWildcard(const std::wstring& strText)
{
    return strText.find_first_of(L"*?") != std::wstring::npos;
}

} // namespace win32
