#pragma once

#include "win32/WinTypes.h"

#include <cstddef>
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

// Counts from now on every call of this layer that consults the seam (each names its
// operations in its header; one _wfopen_s consults three); the nNumber-th of them
// (1-based) fails with dwError, once. 0 counts without failing any. Faults injected by
// operation and path still apply.
void InjectFaultAtCall(size_t nNumber, DWORD dwError);

// The calls that consulted the seam since the last InjectFaultAtCall or ClearFaults.
size_t GetConsultedCallCount();

// The operation and path of the call that the counted fault failed; empty when none did.
std::wstring GetFaultedCall();

// Removes every injected fault and ends the counting.
void ClearFaults();

// The error an injected fault gives for this call, ERROR_SUCCESS when none applies.
// Uses up one failure of a counted fault.
DWORD TakeFault(const std::wstring& strOperation, const std::wstring& strPath);

} // namespace win32
