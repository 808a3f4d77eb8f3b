#pragma once

#include "win32/Registry.h"

#include <string>
#include <vector>

// The in-memory registry behind win32/Registry.h, with a 64-bit and a 32-bit view.
// Tests, the stand-in host and scripts fill it through these functions or through a
// text file. The file named by the setting is loaded before the first registry call
// when nothing else filled the registry first.
//
// The text file is INI-style UTF-8 (read and written with SimpleIni): one section per
// key, named by its view, a colon, its root and its path; one entry per value, the
// default value under the name "@"; the value text is its type, a colon and the data:
//   [64:HKEY_LOCAL_MACHINE\SOFTWARE\Maxon\ZBrush 2024]
//   Location = sz:C:\Program Files\Maxon ZBrush 2024
//   Count = dword:0000001f
// A section without entries is a key without values.
namespace win32 {

// Environment setting naming the registry text file (a path of this machine).
inline constexpr char kRegistryFileSetting[] = "QVGOZ_REGISTRY_FILE";

enum class RegistryView
{
    k64,
    k32
};

// Creates the key and every key above it, when missing. False, with nothing created,
// when the name of a key to create holds a line break or starts or ends with a blank
// (space or tab), which the text file could not keep.
bool CreateRegistryKey(HKEY hRoot, RegistryView eView, const std::wstring& strKey);

// Sets a value with its raw data, creating the key as above; false as there.
bool SetRegistryValue(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                      DWORD dwType, std::vector<BYTE> kData);

// REG_SZ with its terminating NUL (wide characters as stored here).
bool SetRegistryString(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                       const std::wstring& strValue);

bool SetRegistryDword(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                      DWORD dwValue);

// The view that a predefined root opens without KEY_WOW64_64KEY or KEY_WOW64_32KEY;
// the 64-bit view until set otherwise.
void SetDefaultRegistryView(RegistryView eView);

// Empties the registry, the default view back to 64-bit.
void ClearRegistry();

// Replaces the registry by the file's keys and values. False when the file cannot be
// read or a section or entry is malformed (unknown view, root or type, empty key name,
// a key name that starts or ends with a blank, bad number); the registry is then
// unchanged.
bool LoadRegistryFile(const std::string& strNativePath);

// LoadRegistryFile of the file the setting names; false when the setting is not set.
bool LoadRegistryFromSetting();

// Writes every key and value in the form above; false when the file cannot be written
// or a value cannot be expressed in it (a type other than REG_SZ and REG_DWORD, a
// REG_DWORD not four bytes long, a value name with "=" or a line break, or one that
// starts or ends with a blank).
bool SaveRegistryFile(const std::string& strNativePath);

} // namespace win32
