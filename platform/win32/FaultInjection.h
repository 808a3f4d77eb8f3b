#pragma once

#include "win32/WinTypes.h"

#include <string>

// A seam through which tests make one call of this layer fail on one path with a
// chosen error, since permission bits stop nothing for a process that runs as root.
// The operation is the name of the Windows call ("DeleteFileW", "RemoveDirectoryW",
// "FindFirstFileW" (the path is the folder listed), "SetNamedSecurityInfoW", ...);
// each call of this layer names the operations it consults in its header.
namespace win32 {

// From now on the operation fails on the path with dwError, nCount times (a negative
// count never runs out). Paths compare after mapping and without regard to case, so
// every spelling of one path matches; an empty path matches every path. A later
// fault for the same operation and path replaces the earlier one.
void InjectFault(const std::wstring& strOperation, const std::wstring& strPath, DWORD dwError, int nCount = -1);

// Removes every injected fault.
void ClearFaults();

// The error an injected fault gives for this call, ERROR_SUCCESS when none applies.
// Uses up one failure of a counted fault.
DWORD TakeFault(const std::wstring& strOperation, const std::wstring& strPath);

} // namespace win32
