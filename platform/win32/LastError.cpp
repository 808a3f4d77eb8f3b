/*
 * Keeps a separate last-error code for each thread and translates errno values into Windows codes.
 */
#include "win32/LastError.h"

#include <cerrno>

namespace {
// Being thread-local, it needs no lock, and a failure on one thread can't overwrite another's
// code.
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_dwLastError;
}

void SetLastError(DWORD dwError)
{
    t_dwLastError = dwError;
}

namespace win32 {

DWORD ErrorFromErrno(int nErrno, bool bParentMissing)
{
    switch (nErrno) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return bParentMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    // A read-only file system and a folder used as a file are also reported as access denied.
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
    case EINVAL:
        return ERROR_INVALID_NAME;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL Fail(DWORD dwError)
{
    SetLastError(dwError);
    return FALSE;
}

} // namespace win32
