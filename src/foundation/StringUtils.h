#pragma once

// Conversions between text and numbers, between the ANSI code page and wide text,
// letter case, and names made safe for files and identifiers.
// None of these report failures: they can only run out of memory, which surfaces as
// std::bad_alloc in the caller.

#include <cstdint>
#include <locale>
#include <string>

// The number at the start of the text, read as the standard stream extraction for T
// reads it under the locale: leading blanks skipped, reading stops at the first
// character that cannot continue the number. 0 when the text does not start with a
// number. Instances for uint32_t and uint64_t.
template <typename T>
T WStringToNumber(std::wstring strText, const std::locale& kLocale = std::locale::classic());

// The decimal text of the number as the standard stream insertion writes it under the
// locale. Instances for uint32_t, int64_t and uint64_t.
template <typename T>
std::wstring NumberToWString(T nValue, const std::locale& kLocale = std::locale::classic());

// The classic-locale forms: no digit grouping, a minus sign for negative values.
uint64_t WStringToUInt64(std::wstring strText);
std::wstring UInt32ToWString(uint32_t nValue);
std::wstring Int64ToWString(int64_t nValue);
std::wstring UInt64ToWString(uint64_t nValue);

// Narrow text in the ANSI code page to wide text. The input is read up to its first NUL
// and the result ends at the first NUL; invalid bytes become U+FFFD. An empty input
// gives an empty result without calling the system.
std::wstring AnsiToWide(std::string strText);

// Wide text to narrow text in the ANSI code page, sized by what the text needs.
// The input is read up to its first NUL; characters the code page cannot hold become
// the system's replacement. An empty input gives an empty result without calling the
// system.
std::string WideToAnsi(std::wstring strText);

// The text with every character converted by the ctype facet of the locale passed,
// over its whole length, then cut at its first NUL. The process-wide locale is neither
// read nor changed, so these may run alongside other code.
std::string ToLowerA(std::string strText, const std::locale& kLocale);
std::wstring ToLower(std::wstring strText, const std::locale& kLocale);
std::wstring ToUpper(std::wstring strText, const std::locale& kLocale);

// The text before the last occurrence of strSearch, followed by strReplacement: all
// from that occurrence to the end is replaced ("a.ui.bak", ".ui", ".preset" gives
// "a.preset"). Without an occurrence the text is returned unchanged; an empty
// strSearch matches at the end and so appends the replacement.
std::wstring ReplaceFromLast(std::wstring strText, const std::wstring& strSearch, const std::wstring& strReplacement);

// The text between two double quotes; quotes inside are not escaped.
std::wstring QuoteString(const std::wstring& strText);

// The text with each of  \ LF " / : * ? < > |  replaced by '_', and a last character
// that is a space replaced by '_'. The length never changes.
std::wstring MakeValidFileName(std::wstring strText);

// A name of ASCII letters, digits and '_' only: an empty name gives "_"; a name that
// ParseIndexSuffix accepts is cut to its base; a leading digit becomes '_'; every other
// character outside [A-Za-z0-9_] becomes one '_'.
std::wstring MakeValidIdentifier(std::wstring strName);

// True for a name of the form base "(" digits ")" with a non-empty base and at least
// one digit (as iswdigit tests), the "(" being the last one of the name; then strBase
// receives the base and nIndex the number (WStringToNumber). Otherwise false, both
// outputs unchanged. "A(1)(2)" gives "A(1)" and 2.
bool ParseIndexSuffix(const std::wstring& strName, std::wstring& strBase, uint32_t& nIndex);
