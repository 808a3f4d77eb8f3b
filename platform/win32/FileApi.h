#pragma once

#include "win32/LastError.h"
#include "win32/WinTypes.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

// The Windows file calls the product makes, on this machine. Every path goes through
// win32::MapPath. A read-only attribute is the absence of the owner's write bit, and it
// refuses deletion and writing with ERROR_ACCESS_DENIED as on Windows, even for root.
// Symbolic links are reparse points: listings and attribute queries describe the link
// itself, and removal removes the link, never what it points to. Each call consults the
// fault seam (win32/FaultInjection.h) under its own name before it acts; the calls that
// change something are recorded in the call log (win32/CallLog.h).

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr unsigned DRIVE_NO_ROOT_DIR = 1;
inline constexpr unsigned DRIVE_FIXED = 3;

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    wchar_t cFileName[MAX_PATH];
    wchar_t cAlternateFileName[14];
};

struct WIN32_FILE_ATTRIBUTE_DATA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

enum GET_FILEEX_INFO_LEVELS
{
    GetFileExInfoStandard
};

// Lists the entries of a folder whose names match the last component of the path
// (win32::MatchWildcard). "." and ".." come first (a drive's root folder has neither),
// then the other entries in Windows' name order (win32::CompareNoCase). The first
// entry goes into *pData. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing
// matches or the path ends with a separator, ERROR_PATH_NOT_FOUND when the folder is
// missing. The listing is taken at this call; later changes do not show in it.
// Fault name "FindFirstFileW", matched against the folder listed.
HANDLE FindFirstFileW(LPCWSTR pszPattern, WIN32_FIND_DATAW* pData);

// The next entry of a listing; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileW(HANDLE hFind, WIN32_FIND_DATAW* pData);

// Ends a listing; FALSE with ERROR_INVALID_HANDLE for an unknown handle.
BOOL FindClose(HANDLE hFind);

// Copies a file with its read-only attribute. Fails with ERROR_FILE_EXISTS when the
// target exists and bFailIfExists is set, ERROR_ACCESS_DENIED when the source or the
// target is a folder or the target is read-only, ERROR_SHARING_VIOLATION when the
// target is the source itself (any spelling; the file is left as it is),
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when the source or the target's folder
// is missing. The source is opened before the target is created. Fault name
// "CopyFileW", matched against the source and against the target.
BOOL CopyFileW(LPCWSTR pszSource, LPCWSTR pszTarget, BOOL bFailIfExists);

// Creates one folder; ERROR_ALREADY_EXISTS when the path exists, ERROR_PATH_NOT_FOUND
// when its parent is missing. A drive ("X:", "X:\") is never created: ERROR_ACCESS_DENIED
// when it exists, ERROR_PATH_NOT_FOUND when not. The security attributes must be null. Fault name
// "CreateDirectoryW".
BOOL CreateDirectoryW(LPCWSTR pszPath, void* pSecurityAttributes);

// Removes an empty folder, or a link to a folder (the link only). ERROR_ACCESS_DENIED
// for a read-only folder, ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file. Fault name
// "RemoveDirectoryW".
BOOL RemoveDirectoryW(LPCWSTR pszPath);

// Deletes a file or a link (the link only). ERROR_ACCESS_DENIED for a read-only file
// or a folder. Fault name "DeleteFileW".
BOOL DeleteFileW(LPCWSTR pszPath);

// The attributes of the path's entry, INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND when it is missing.
DWORD GetFileAttributesW(LPCWSTR pszPath);

// The attributes, times and size of the path's entry into *pInfo
// (WIN32_FILE_ATTRIBUTE_DATA); FALSE as GetFileAttributesW fails.
BOOL GetFileAttributesExW(LPCWSTR pszPath, GET_FILEEX_INFO_LEVELS eLevel, void* pInfo);

// Sets the attributes; only FILE_ATTRIBUTE_READONLY has an effect here. Fault name
// "SetFileAttributesW".
BOOL SetFileAttributesW(LPCWSTR pszPath, DWORD dwAttributes);

// DRIVE_FIXED for "X:" or "X:\" when the drive's folder exists under the drive root,
// DRIVE_NO_ROOT_DIR otherwise.
unsigned GetDriveTypeW(LPCWSTR pszRoot);

// The path made absolute and normalised, without touching the file system: both
// separators become backslashes, "." components and doubled separators are dropped,
// ".." climbs one component (never above the root), a trailing separator stays. A
// relative path starts from the working folder ("X:\..." when it lies under the
// drive root, else "\" and its native components). Returns the length without the
// NUL when it fits in nBufferLength characters, else the size needed with the NUL;
// 0 with ERROR_INVALID_NAME for an empty path. *ppFilePart (may be null) receives the
// start of the last component, or null when the path ends with a separator.
DWORD GetFullPathNameW(LPCWSTR pszPath, DWORD nBufferLength, LPWSTR pszBuffer, LPWSTR* ppFilePart);

// Opens a file as the C run time's _wfopen_s does: 0 and *ppFile on success, an errno
// value otherwise (*ppFile null). Writing modes refuse a read-only file with EACCES.
// Fault names: "_wfopen_s" (the open fails; ERROR_ACCESS_DENIED gives EACCES, other
// codes ENOENT), "fwrite" (every write to the stream fails) and "fclose" (the final
// flush and close fail, so fclose answers EOF). An open for writing or appending is
// recorded with its mode and outcome.
int _wfopen_s(FILE** ppFile, LPCWSTR pszPath, LPCWSTR pszMode);

namespace win32 {

// The Windows attributes of a native path's entry (the link itself for a symbolic
// link), INVALID_FILE_ATTRIBUTES when it cannot be read.
DWORD NativeAttributes(const std::string& strNative);
// The same for an entry whose lstat answered st.
DWORD NativeAttributes(const std::string& strNative, const struct stat& st);

// Sets the last error for a failed POSIX call on the native path: ENOENT with a
// missing parent folder becomes ERROR_PATH_NOT_FOUND.
void SetLastErrorFromErrno(int nErrno, const std::string& strNative);

} // namespace win32
