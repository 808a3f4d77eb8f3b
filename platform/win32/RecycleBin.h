#pragma once

#include "win32/WinTypes.h"

#include <string>

// The shell's file operation as the product uses it: moving files and folders to the
// recycle bin, which is the folder "$Recycle.Bin" under the drive root here.

struct SHFILEOPSTRUCTW
{
    void* hwnd;
    unsigned wFunc;
    LPCWSTR pFrom; // paths, each NUL-terminated, the list ended by a second NUL
    LPCWSTR pTo;
    WORD fFlags;
    BOOL fAnyOperationsAborted;
    void* hNameMappings;
    LPCWSTR lpszProgressTitle;
};

inline constexpr unsigned FO_DELETE = 3;
inline constexpr WORD FOF_SILENT = 0x0004;
inline constexpr WORD FOF_NOCONFIRMATION = 0x0010;
inline constexpr WORD FOF_ALLOWUNDO = 0x0040;
inline constexpr WORD FOF_NOERRORUI = 0x0400;

// FO_DELETE with FOF_ALLOWUNDO: moves each path of pFrom, in order, into its own new
// sub-folder of the recycle bin, keeping its name. Names are taken literally (no
// wildcard expansion): a path with "*" or "?" gives ERROR_INVALID_NAME. Returns 0, or
// the error of the first path that could not be moved (ERROR_FILE_NOT_FOUND for a
// missing one); paths before it stay moved. Other operations, and deleting without
// FOF_ALLOWUNDO, give ERROR_INVALID_PARAMETER. Each call is recorded with its flags;
// fault name "SHFileOperationW", matched against each path.
int SHFileOperationW(SHFILEOPSTRUCTW* pOperation);

namespace win32 {

// The native path of the recycle-bin folder.
std::string RecycleBinFolder();

} // namespace win32
