#pragma once

#include "win32/WinTypes.h"

// The calling thread's last error, as the Windows calls of this layer set it.
DWORD GetLastError();
void SetLastError(DWORD dwError);

namespace win32 {

// The Windows error code for a failed POSIX call's errno. ENOENT becomes
// ERROR_PATH_NOT_FOUND when bParentMissing is set (a folder on the way is missing),
// else ERROR_FILE_NOT_FOUND; codes without a closer match become ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int nErrno, bool bParentMissing);

// Sets the last error and returns FALSE, for the failing branch of a BOOL call.
BOOL Fail(DWORD dwError);

} // namespace win32
