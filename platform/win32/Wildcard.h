#pragma once

#include <string>

namespace win32 {

// True when the name matches the Windows wildcard pattern, without regard to case:
// "*" matches any run of characters, "?" exactly one, everything else itself. A
// pattern ending in ".*" also matches the name without that ending, so "*.*" matches
// every name and "a.*" matches "a".
bool MatchWildcard(const std::wstring& strName, const std::wstring& strPattern);

// True when the text holds "*" or "?".
bool HasWildcard(const std::wstring& strText);

} // namespace win32
