#pragma once

#include <QString>

#include <string>

// The one place where a path in the product's Windows form becomes a path of this
// machine. Both backslash and slash separate components. "X:" or "X:\..." maps to the
// folder X (the upper-case letter) under the drive root. A path that starts with a
// separator is an absolute path of this machine; any other path is relative to the
// working folder. "." components are dropped and ".." climbs one component, never
// above the drive or machine root. Where a component does not exist in the given case
// but exactly one spelling that differs only in case does, that entry is used, as on
// Windows. The result carries no trailing separator (except the machine root "/").
namespace win32 {

// Environment setting naming the folder that holds one sub-folder per drive letter.
inline constexpr char kDriveRootSetting[] = "QVGOZ_DRIVE_ROOT";

// The drive root: the setting when it is set and not empty, else
// $XDG_DATA_HOME/qvgoz/drives, else $HOME/.local/share/qvgoz/drives.
std::string DriveRoot();

// The native (UTF-8) path for a path in Windows form; see above.
std::string MapPath(const std::wstring& strPath);

// MapPath for code that reaches the file system through Qt (QFile, QDir, QFileInfo):
// the native path decoded so that Qt's file classes open exactly those bytes.
QString MapPathToQString(const std::wstring& strPath);

// UTF-8 and wide text conversions at the boundary to this machine's file names.
std::string ToUtf8(const std::wstring& strText);
std::wstring FromUtf8(const std::string& strText);

// Windows' order of names: compares the upper-case forms code unit by code unit.
// Negative, zero or positive like std::wstring::compare.
int CompareNoCase(const std::wstring& strLeft, const std::wstring& strRight);

} // namespace win32
