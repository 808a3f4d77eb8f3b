/*
 * Carries out the shell's delete-with-undo by renaming each path into a numbered folder of its own
 * below the recycle bin. SHFileOperationW splits the path list, checks the operation and hands the
 * paths to MoveToBin one at a time. The first error stops further moves, but the remaining paths
 * are still recorded, with that same error as their result.
 */
#include "win32/RecycleBin.h"

#include "win32/CallLog.h"
#include "win32/FaultInjection.h"
#include "win32/FileApi.h"
#include "win32/PathMapper.h"
#include "win32/Wildcard.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

std::string RecycleBinFolder()
{
    return DriveRoot() + "/$Recycle.Bin";
}

namespace {

// Moves one entry into a new numbered sub-folder of the recycle bin.
int MoveToBin(const std::wstring& strPath)
{
    if (HasWildcard(strPath))
        return static_cast<int>(ERROR_INVALID_NAME);
    const DWORD dwFault = TakeFault(L"SHFileOperationW", strPath);
    if (dwFault != ERROR_SUCCESS)
        return static_cast<int>(dwFault);
    const std::string strNative = MapPath(strPath);
    // The empty path needs its own test: MapPath turns it into ".", which exists.
    if (strPath.empty() || NativeAttributes(strNative) == INVALID_FILE_ATTRIBUTES)
        return static_cast<int>(ERROR_FILE_NOT_FOUND);
    // The results of the next two calls are ignored because the folders usually exist already. If
    // one could not be made, creating the slot below fails and reports the error.
    const std::string strBin = RecycleBinFolder();
    ::mkdir(DriveRoot().c_str(), 0777);
    ::mkdir(strBin.c_str(), 0777);
    std::string strSlot;
    // Creating the folder both tests and claims the number, so two callers cannot get the same
    // one. With 1 and 2 taken, n ends at 3.
    for (unsigned n = 1;; ++n) {
        strSlot = strBin + "/" + std::to_string(n);
        if (::mkdir(strSlot.c_str(), 0777) == 0)
            break;
        if (errno != EEXIST)
            return static_cast<int>(ErrorFromErrno(errno, true));
    }
    const size_t nSlash = strNative.find_last_of('/');
    const std::string strName = nSlash == std::string::npos ? strNative : strNative.substr(nSlash + 1);
    if (std::rename(strNative.c_str(), (strSlot + "/" + strName).c_str()) != 0) {
        // Kept before rmdir, which may overwrite errno.
        const int nError = errno;
        ::rmdir(strSlot.c_str());
        return static_cast<int>(ErrorFromErrno(nError, false));
    }
    return 0;
}

} // namespace

} // namespace win32

int SHFileOperationW(SHFILEOPSTRUCTW* pOperation)
{
    if (!pOperation || !pOperation->pFrom)
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    std::vector<std::wstring> kPaths;
    // Steps over each path and its NUL until an empty one ends the list: "a", NUL, "bc", NUL, NUL
    // gives "a" and "bc".
    for (const wchar_t* p = pOperation->pFrom; *p; p += kPaths.back().size() + 1)
        kPaths.emplace_back(p);
    const std::wstring strFlags =
        L"function " + std::to_wstring(pOperation->wFunc) + L" flags " + std::to_wstring(pOperation->fFlags);
    const bool bRecycle = pOperation->wFunc == FO_DELETE && (pOperation->fFlags & FOF_ALLOWUNDO);
    // Starting with an error for other operations keeps the loop from moving anything while it
    // still records the paths.
    int nResult = bRecycle ? 0 : static_cast<int>(ERROR_INVALID_PARAMETER);
    for (const std::wstring& strPath : kPaths) {
        if (nResult == 0)
            nResult = win32::MoveToBin(strPath);
        win32::RecordCall(L"SHFileOperationW", strPath, strFlags + L" result " + std::to_wstring(nResult));
    }
    pOperation->fAnyOperationsAborted = FALSE;
    return nResult;
}
