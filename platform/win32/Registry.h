#pragma once

#include "win32/FileApi.h"
#include "win32/WinTypes.h"

// The registry calls the product makes, over the in-memory registry of
// win32/RegistryStore.h. Key and value names compare without regard to case. Key
// opens are recorded in the call log (function "RegOpenKeyExW", the sub-key as path,
// the detail "root <hex> access <hex> result <code>").

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;
using LSTATUS = LONG;

namespace win32 {
// A predefined key from its 32-bit value, widened with sign as Windows does.
inline HKEY PredefinedKey(int32_t nValue)
{
    return reinterpret_cast<HKEY>(static_cast<intptr_t>(nValue));
}
} // namespace win32

// Macros as in the Windows headers, so that objects made at load time can use them.
#define HKEY_CLASSES_ROOT (::win32::PredefinedKey(static_cast<int32_t>(0x80000000u)))
#define HKEY_CURRENT_USER (::win32::PredefinedKey(static_cast<int32_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (::win32::PredefinedKey(static_cast<int32_t>(0x80000002u)))
#define HKEY_USERS (::win32::PredefinedKey(static_cast<int32_t>(0x80000003u)))

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;

// Opens an existing key below a predefined or opened key (an empty or null sub-key
// opens that key again). KEY_WOW64_64KEY or KEY_WOW64_32KEY chooses the view; without
// either, a predefined root opens in the default view and an opened key in its own.
// ERROR_FILE_NOT_FOUND when the key does not exist in that view, ERROR_INVALID_HANDLE
// for an unknown root.
LSTATUS RegOpenKeyExW(HKEY hRoot, LPCWSTR pszSubKey, DWORD dwOptions, REGSAM samDesired, HKEY* phResult);

// Closes an opened key; ERROR_INVALID_HANDLE for anything else.
LSTATUS RegCloseKey(HKEY hKey);

// Reads a value (null or empty name: the key's default value). Any of pType, pData and
// pcbData may be null. With pData null the size goes to *pcbData; when *pcbData is too
// small, ERROR_MORE_DATA and the size needed. ERROR_FILE_NOT_FOUND for a missing value.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR pszName, DWORD* pReserved, DWORD* pType, BYTE* pData, DWORD* pcbData);

// The name of the sub-key at the index in name order (win32::CompareNoCase);
// *pcchName holds the buffer size in characters and receives the length without the
// NUL. ERROR_NO_MORE_ITEMS past the last, ERROR_MORE_DATA when the name does not fit.
// Class and time are not kept: the class comes back empty and the time zero.
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR pszName, DWORD* pcchName, DWORD* pReserved, LPWSTR pszClass,
                      DWORD* pcchClass, FILETIME* pLastWrite);
