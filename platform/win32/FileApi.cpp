/*
 * Carries out Windows file calls with POSIX ones and translates results into last-error values. A
 * changing call asks the fault seam, maps its path, checks the attributes for refusals POSIX would
 * not make, acts, and ends in Recorded or Finished, which log the outcome. RemoveDirectoryW and
 * DeleteFileW share their first steps in ExistingEntry. The attribute queries, GetDriveTypeW and
 * GetFullPathNameW neither ask the seam nor log. _wfopen_s reports through its return value, and
 * can hand out a stream whose writes or close fail on purpose.
 */
#include "win32/FileApi.h"

#include "win32/CallLog.h"
#include "win32/FaultInjection.h"
#include "win32/PathMapper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Uses stat, which follows links, so a link to a folder counts as a folder and a dangling link
// does not.
bool IsNativeFolder(const std::string& strNative)
{
    struct stat st;
    return ::stat(strNative.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string NativeParent(const std::string& strNative)
{
    const size_t nSlash = strNative.find_last_of('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? std::string("/") : strNative.substr(0, nSlash);
}

// The fault for the operation on the path, set as the last error; true when there is one.
bool Faulted(const wchar_t* pszOperation, const std::wstring& strPath)
{
    // Each call here is one consultation for the counted fault, whether or not it fails.
    const DWORD dwError = TakeFault(pszOperation, strPath);
    if (dwError == ERROR_SUCCESS)
        return false;
    SetLastError(dwError);
    return true;
}

// Records a changing call with its outcome ("ok" or the error code).
BOOL Recorded(const wchar_t* pszFunction, const std::wstring& strPath, BOOL bResult, std::wstring strDetail = {})
{
    if (!strDetail.empty())
        strDetail += L' ';
    // For a FALSE result the last error is read here, so callers must have set it before this
    // call. It is also read before RecordCall runs. A copy that succeeds is logged with a detail
    // such as "to C:\b overwrite ok".
    strDetail += bResult ? std::wstring(L"ok") : L"error " + std::to_wstring(GetLastError());
    RecordCall(pszFunction, strPath, std::move(strDetail));
    return bResult;
}

// Records the outcome of a POSIX call (0 success, else errno tells why) made for
// the function, with the last error set to match.
BOOL Finished(const wchar_t* pszFunction, const std::wstring& strPath, int nResult, const std::string& strNative,
              std::wstring strDetail = {})
{
    // errno must still be the one left by the POSIX call, so nothing that could change it may come
    // between that call and this line.
    if (nResult != 0)
        SetLastErrorFromErrno(errno, strNative);
    else
        SetLastError(ERROR_SUCCESS);
    return Recorded(pszFunction, strPath, nResult == 0 ? TRUE : FALSE, std::move(strDetail));
}

// The attributes of the entry a removing call works on, after the fault seam;
// INVALID_FILE_ATTRIBUTES, with the last error set and the call recorded, when the
// call faulted or the entry is missing.
DWORD ExistingEntry(const wchar_t* pszFunction, const std::wstring& strPath, const std::string& strNative)
{
    if (Faulted(pszFunction, strPath)) {
        Recorded(pszFunction, strPath, FALSE);
        return INVALID_FILE_ATTRIBUTES;
    }
    // An empty path is treated as a missing entry instead of being looked up in its mapped form.
    const DWORD dwAttributes = strPath.empty() ? INVALID_FILE_ATTRIBUTES : NativeAttributes(strNative);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        // Any lstat failure is reported as ENOENT, which SetLastErrorFromErrno splits into a
        // missing entry or a missing parent folder.
        SetLastErrorFromErrno(ENOENT, strNative);
        Recorded(pszFunction, strPath, FALSE);
    }
    return dwAttributes;
}

// Copies the bytes and then the permission bits; on false, errno tells why. The source is opened
// first, so a source that cannot be opened leaves the target neither created nor emptied.
bool CopyContent(const std::string& strSource, const std::string& strTarget, mode_t nMode)
{
    const int nIn = ::open(strSource.c_str(), O_RDONLY | O_CLOEXEC);
    if (nIn < 0)
        return false;
    const int nOut = ::open(strTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (nOut < 0) {
        // close may overwrite errno, so the reason the target could not be opened is kept across
        // it.
        const int nError = errno;
        ::close(nIn);
        errno = nError;
        return false;
    }
    char buffer[65536];
    bool bOk = true;
    for (;;) {
        const ssize_t nRead = ::read(nIn, buffer, sizeof buffer);
        if (nRead == 0)
            break;
        if (nRead < 0 && errno == EINTR)
            continue;
        ssize_t nDone = 0;
        // write may accept fewer bytes than asked, so the rest is offered again from nDone. If
        // 65536 bytes were read and 40000 written, the next call writes the remaining 25536.
        while (nRead > 0 && nDone < nRead) {
            const ssize_t nWritten = ::write(nOut, buffer + nDone, static_cast<size_t>(nRead - nDone));
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
                break;
            nDone += nWritten;
        }
        if (nRead < 0 || nDone < nRead) {
            bOk = false;
            break;
        }
    }
    const int nError = errno;
    ::close(nIn);
    // The target is closed even after a failed copy. The result of close counts because some write
    // errors only show up there.
    bOk = ::close(nOut) == 0 && bOk;
    // The mode given to open is narrowed by the umask and ignored for an existing file, so chmod
    // is what carries over the source's bits, including a missing write bit. It comes after the
    // writing is done.
    if (bOk)
        bOk = ::chmod(strTarget.c_str(), nMode & 07777) == 0;
    // The value saved before the two closes is preferred; EIO stands in when it was 0, so a
    // failure never returns with errno 0.
    errno = bOk ? 0 : (nError ? nError : EIO);
    return bOk;
}

// FILETIME counts 100-nanosecond steps from the start of 1601, POSIX time counts seconds from
// 1970, and the added constant is the seconds between them. Second 0 becomes 116444736000000000
// ticks, split into a high half of 0x019DB1DE and a low half of 0xD53E8000.
FILETIME ToFileTime(const struct timespec& kTime)
{
    const uint64_t nTicks = (static_cast<uint64_t>(kTime.tv_sec) + 11644473600ull) * 10000000ull +
                            static_cast<uint64_t>(kTime.tv_nsec) / 100u;
    return {static_cast<DWORD>(nTicks), static_cast<DWORD>(nTicks >> 32)};
}

// Stream of a file opened with a fault on writing or closing.
struct FaultyStream
{
    int nFd;
    bool bFailWrite;
    bool bFailClose;
};

ssize_t FaultyWrite(void* pCookie, const char* pBuffer, size_t nSize)
{
    auto* pStream = static_cast<FaultyStream*>(pCookie);
    if (pStream->bFailWrite)
        return 0; // nothing written: the stream reports a short write
    return ::write(pStream->nFd, pBuffer, nSize);
}

int FaultyClose(void* pCookie)
{
    auto* pStream = static_cast<FaultyStream*>(pCookie);
    // The descriptor is really closed before the failure is reported, so an injected fault leaks
    // neither it nor the cookie.
    const int nResult = ::close(pStream->nFd);
    const bool bFail = pStream->bFailClose;
    delete pStream;
    return bFail ? -1 : nResult;
}

} // namespace

DWORD NativeAttributes(const std::string& strNative)
{
    struct stat st;
    if (::lstat(strNative.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return NativeAttributes(strNative, st);
}

// A regular file with mode 0444 gives 0x21, a folder with 0755 gives 0x10 and a link to a folder
// gives 0x410. A link returns early and so never carries the read-only attribute, which lets the
// removing calls skip that refusal for links.
DWORD NativeAttributes(const std::string& strNative, const struct stat& st)
{
    DWORD dwAttributes = 0;
    if (S_ISLNK(st.st_mode)) {
        dwAttributes = FILE_ATTRIBUTE_REPARSE_POINT;
        if (IsNativeFolder(strNative))
            dwAttributes |= FILE_ATTRIBUTE_DIRECTORY;
        return dwAttributes;
    }
    dwAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & S_IWUSR) == 0)
        dwAttributes |= FILE_ATTRIBUTE_READONLY;
    return dwAttributes;
}

void SetLastErrorFromErrno(int nErrno, const std::string& strNative)
{
    // The parent is looked up only for ENOENT, since that one errno covers both a missing entry
    // and a missing folder above it.
    SetLastError(ErrorFromErrno(nErrno, nErrno == ENOENT && !IsNativeFolder(NativeParent(strNative))));
}

} // namespace win32

using namespace win32;

BOOL CopyFileW(LPCWSTR pszSource, LPCWSTR pszTarget, BOOL bFailIfExists)
{
    const std::wstring strSource = pszSource ? pszSource : L"";
    const std::wstring strTarget = pszTarget ? pszTarget : L"";
    const std::wstring strDetail = L"to " + strTarget + (bFailIfExists ? L" fail-if-exists" : L" overwrite");
    // The seam is asked for the source and, unless that faulted, for the target. An unfaulted copy
    // therefore counts as two consultations.
    if (Faulted(L"CopyFileW", strSource) || Faulted(L"CopyFileW", strTarget))
        return Recorded(L"CopyFileW", strSource, FALSE, strDetail);
    const std::string strNativeSource = MapPath(strSource);
    const std::string strNativeTarget = MapPath(strTarget);
    struct stat stSource;
    // stat follows a link, so copying a link copies the file it points to, with that file's mode.
    if (strSource.empty() || ::stat(strNativeSource.c_str(), &stSource) != 0) {
        SetLastErrorFromErrno(strSource.empty() ? ENOENT : errno, strNativeSource);
        return Recorded(L"CopyFileW", strSource, FALSE, strDetail);
    }
    if (S_ISDIR(stSource.st_mode))
        return Recorded(L"CopyFileW", strSource, Fail(ERROR_ACCESS_DENIED), strDetail);
    const DWORD dwTarget = NativeAttributes(strNativeTarget);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass any flag test, so it must be
    // excluded before the flags are read. A missing target goes straight to the copy.
    if (dwTarget != INVALID_FILE_ATTRIBUTES) {
        if (bFailIfExists)
            return Recorded(L"CopyFileW", strSource, Fail(ERROR_FILE_EXISTS), strDetail);
        if (dwTarget & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return Recorded(L"CopyFileW", strSource, Fail(ERROR_ACCESS_DENIED), strDetail);
        // A file copied onto itself (under any spelling) would be emptied by opening
        // the target; Windows refuses it, its source being open.
        struct stat stTarget;
        // Device and inode together identify a file, so different spellings and hard links are
        // caught as well.
        if (::stat(strNativeTarget.c_str(), &stTarget) == 0 && stTarget.st_dev == stSource.st_dev &&
            stTarget.st_ino == stSource.st_ino)
            return Recorded(L"CopyFileW", strSource, Fail(ERROR_SHARING_VIOLATION), strDetail);
    }
    if (!CopyContent(strNativeSource, strNativeTarget, stSource.st_mode)) {
        // The source was found above, so an ENOENT here is judged by the target's parent folder.
        SetLastErrorFromErrno(errno, strNativeTarget);
        return Recorded(L"CopyFileW", strSource, FALSE, strDetail);
    }
    SetLastError(ERROR_SUCCESS);
    return Recorded(L"CopyFileW", strSource, TRUE, strDetail);
}

BOOL CreateDirectoryW(LPCWSTR pszPath, void* pSecurityAttributes)
{
    (void)pSecurityAttributes;
    const std::wstring strPath = pszPath ? pszPath : L"";
    if (Faulted(L"CreateDirectoryW", strPath))
        return Recorded(L"CreateDirectoryW", strPath, FALSE);
    const std::string strNative = MapPath(strPath);
    if (strPath.empty())
        return Recorded(L"CreateDirectoryW", strPath, Fail(ERROR_PATH_NOT_FOUND));
    // A drive is never created: its root exists or the drive is missing.
    if (GetDriveTypeW(strPath.c_str()) == DRIVE_FIXED)
        return Recorded(L"CreateDirectoryW", strPath, Fail(ERROR_ACCESS_DENIED));
    // Existing drives were answered above, so what still has the form "X:" or "X:\" is a missing
    // drive. Without this test mkdir would create its folder under the drive root.
    if (strPath.size() <= 3 && strPath.size() >= 2 && strPath[1] == L':' &&
        (strPath.size() == 2 || strPath[2] == L'\\' || strPath[2] == L'/'))
        return Recorded(L"CreateDirectoryW", strPath, Fail(ERROR_PATH_NOT_FOUND));
    return Finished(L"CreateDirectoryW", strPath, ::mkdir(strNative.c_str(), 0777), strNative);
}

BOOL RemoveDirectoryW(LPCWSTR pszPath)
{
    const std::wstring strPath = pszPath ? pszPath : L"";
    const std::string strNative = MapPath(strPath);
    const DWORD dwAttributes = ExistingEntry(L"RemoveDirectoryW", strPath, strNative);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    // A link to a folder has the directory attribute and passes; a dangling link or a link to a
    // file is refused like a file.
    if (!(dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Recorded(L"RemoveDirectoryW", strPath, Fail(ERROR_DIRECTORY));
    if (dwAttributes & FILE_ATTRIBUTE_READONLY)
        return Recorded(L"RemoveDirectoryW", strPath, Fail(ERROR_ACCESS_DENIED));
    const bool bLink = (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // rmdir does not accept a symbolic link, so a link is removed with unlink and the folder
    // behind it stays.
    return Finished(L"RemoveDirectoryW", strPath, bLink ? ::unlink(strNative.c_str()) : ::rmdir(strNative.c_str()),
                    strNative);
}

BOOL DeleteFileW(LPCWSTR pszPath)
{
    const std::wstring strPath = pszPath ? pszPath : L"";
    const std::string strNative = MapPath(strPath);
    const DWORD dwAttributes = ExistingEntry(L"DeleteFileW", strPath, strNative);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    const bool bLink = (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A link skips these refusals because a directory attribute on it describes its target, while
    // unlink removes the link alone.
    if (!bLink && (dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return Recorded(L"DeleteFileW", strPath, Fail(ERROR_ACCESS_DENIED));
    return Finished(L"DeleteFileW", strPath, ::unlink(strNative.c_str()), strNative);
}

DWORD GetFileAttributesW(LPCWSTR pszPath)
{
    const std::wstring strPath = pszPath ? pszPath : L"";
    const std::string strNative = MapPath(strPath);
    // On success the last error is left as it was, unlike in the changing calls.
    const DWORD dwAttributes = strPath.empty() ? INVALID_FILE_ATTRIBUTES : NativeAttributes(strNative);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        SetLastErrorFromErrno(ENOENT, strNative);
    return dwAttributes;
}

BOOL GetFileAttributesExW(LPCWSTR pszPath, GET_FILEEX_INFO_LEVELS eLevel, void* pInfo)
{
    if (eLevel != GetFileExInfoStandard || !pInfo)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::wstring strPath = pszPath ? pszPath : L"";
    const std::string strNative = MapPath(strPath);
    struct stat st;
    if (strPath.empty() || ::lstat(strNative.c_str(), &st) != 0) {
        SetLastErrorFromErrno(ENOENT, strNative);
        return FALSE;
    }
    // Reuses the stat result, so attributes, times and size describe the same moment.
    const DWORD dwAttributes = NativeAttributes(strNative, st);
    auto* pData = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(pInfo);
    pData->dwFileAttributes = dwAttributes;
    // This is the time of the last status change, so a chmod moves the reported creation time.
    pData->ftCreationTime = ToFileTime(st.st_ctim);
    pData->ftLastAccessTime = ToFileTime(st.st_atim);
    pData->ftLastWriteTime = ToFileTime(st.st_mtim);
    // Folders report size 0. A file of 5368709120 bytes is split into a high part of 1 and a low
    // part of 1073741824.
    const uint64_t nSize = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0u : static_cast<uint64_t>(st.st_size);
    pData->nFileSizeHigh = static_cast<DWORD>(nSize >> 32);
    pData->nFileSizeLow = static_cast<DWORD>(nSize);
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR pszPath, DWORD dwAttributes)
{
    const std::wstring strPath = pszPath ? pszPath : L"";
    const std::wstring strDetail = L"attributes " + std::to_wstring(dwAttributes);
    if (Faulted(L"SetFileAttributesW", strPath))
        return Recorded(L"SetFileAttributesW", strPath, FALSE, strDetail);
    const std::string strNative = MapPath(strPath);
    struct stat st;
    if (strPath.empty() || ::lstat(strNative.c_str(), &st) != 0) {
        SetLastErrorFromErrno(ENOENT, strNative);
        return Recorded(L"SetFileAttributesW", strPath, FALSE, strDetail);
    }
    // chmod would follow the link and change its target, so a link is left alone and the call
    // still succeeds.
    if (S_ISLNK(st.st_mode)) {
        SetLastError(ERROR_SUCCESS);
        return Recorded(L"SetFileAttributesW", strPath, TRUE, strDetail);
    }
    // Setting read-only clears all three write bits, but lifting it gives back only the owner's:
    // 0664 becomes 0444 and then 0644. The other attribute bits are ignored.
    const mode_t nMode = (dwAttributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~kWriteBits) : (st.st_mode | S_IWUSR);
    return Finished(L"SetFileAttributesW", strPath, ::chmod(strNative.c_str(), nMode & 07777), strNative, strDetail);
}

unsigned GetDriveTypeW(LPCWSTR pszRoot)
{
    const std::wstring strRoot = pszRoot ? pszRoot : L"";
    // The length is tested first, so the indexing stays within the string.
    const bool bDrive = (strRoot.size() == 2 || (strRoot.size() == 3 && (strRoot[2] == L'\\' || strRoot[2] == L'/'))) &&
                        strRoot[1] == L':' && std::iswalpha(strRoot[0]);
    return bDrive && IsNativeFolder(MapPath(strRoot)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

// Resolves the path as text, component by component. "C:/a//b/../c/" keeps a and c and becomes
// "C:\a\c\", which is 7 characters: a buffer of 8 receives it and 7 is returned, while a smaller
// one is left untouched and 8 is returned.
DWORD GetFullPathNameW(LPCWSTR pszPath, DWORD nBufferLength, LPWSTR pszBuffer, LPWSTR* ppFilePart)
{
    std::wstring strPath = pszPath ? pszPath : L"";
    if (strPath.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::replace(strPath.begin(), strPath.end(), L'/', L'\\');
    std::wstring strRoot;
    size_t nStart = 0;
    if (strPath.size() >= 2 && strPath[1] == L':') {
        strRoot = strPath.substr(0, 2) + L"\\";
        nStart = 2;
    } else if (strPath[0] == L'\\') {
        strRoot = L"\\";
    } else {
        char szFolder[4096];
        const std::string strCurrent = ::getcwd(szFolder, sizeof szFolder) ? szFolder : "/";
        const std::string strDrives = DriveRoot() + "/";
        std::wstring strCurrentWindows;
        // The folder directly under the drive root must have a one-character name to be read as a
        // drive. A working folder of C/work below that root becomes "C:\work"; other folders keep
        // their native path.
        if (strCurrent.compare(0, strDrives.size(), strDrives) == 0 && strCurrent.size() > strDrives.size() &&
            (strCurrent.size() == strDrives.size() + 1 || strCurrent[strDrives.size() + 1] == '/'))
            strCurrentWindows =
                FromUtf8(strCurrent.substr(strDrives.size(), 1) + ":" + strCurrent.substr(strDrives.size() + 1));
        else
            strCurrentWindows = FromUtf8(strCurrent);
        std::replace(strCurrentWindows.begin(), strCurrentWindows.end(), L'/', L'\\');
        strPath = strCurrentWindows + L"\\" + strPath;
        // The joined path starts with a drive or a backslash, so this recursion goes only one
        // level deep.
        return GetFullPathNameW(strPath.c_str(), nBufferLength, pszBuffer, ppFilePart);
    }

    std::vector<std::wstring> kComponents;
    // The bound includes the end position, where one empty component is found and dropped; nPos
    // then passes the size and the loop ends.
    for (size_t nPos = nStart; nPos <= strPath.size();) {
        size_t nEnd = strPath.find(L'\\', nPos);
        if (nEnd == std::wstring::npos)
            nEnd = strPath.size();
        const std::wstring strComponent = strPath.substr(nPos, nEnd - nPos);
        if (strComponent == L"..") {
            if (!kComponents.empty())
                kComponents.pop_back();
        } else if (!strComponent.empty() && strComponent != L".") {
            kComponents.push_back(strComponent);
        }
        nPos = nEnd + 1;
    }
    std::wstring strFull = strRoot;
    for (size_t i = 0; i < kComponents.size(); ++i)
        strFull += (i ? L"\\" : L"") + kComponents[i];
    // A bare root already ends with a backslash, so it gets no second one.
    const bool bTrailing = strPath.back() == L'\\' && !kComponents.empty();
    if (bTrailing)
        strFull += L'\\';
    const DWORD dwLength = static_cast<DWORD>(strFull.size());
    if (!pszBuffer || nBufferLength <= dwLength)
        return dwLength + 1;
    std::copy(strFull.begin(), strFull.end(), pszBuffer);
    pszBuffer[dwLength] = L'\0';
    // The last component is at the end of the text: for "C:\a\b.txt", 10 characters less 5 gives
    // offset 5.
    if (ppFilePart)
        *ppFilePart = (bTrailing || kComponents.empty()) ? nullptr : pszBuffer + (dwLength - kComponents.back().size());
    SetLastError(ERROR_SUCCESS);
    return dwLength;
}

int _wfopen_s(FILE** ppFile, LPCWSTR pszPath, LPCWSTR pszMode)
{
    if (!ppFile)
        return EINVAL;
    *ppFile = nullptr;
    if (!pszPath || !pszMode)
        return EINVAL;
    const std::wstring strPath = pszPath;
    const DWORD dwOpenFault = TakeFault(L"_wfopen_s", strPath);
    if (dwOpenFault != ERROR_SUCCESS)
        return dwOpenFault == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    std::string strMode;
    for (const wchar_t* p = pszMode; *p; ++p)
        strMode += static_cast<char>(*p);
    const bool bWrites = strMode.find_first_of("wa+") != std::string::npos;
    const std::string strNative = MapPath(strPath);
    // Both refusals are made here because the system calls would not make them: root may write to
    // a read-only file, and fopen can open a folder for reading.
    const DWORD dwAttributes = NativeAttributes(strNative);
    if (bWrites && dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return EACCES;
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return EACCES;

    // Both faults are taken before either is tested, so an open that gets this far has consulted
    // the seam three times, and one refused above only once.
    const bool bFailWrite = TakeFault(L"fwrite", strPath) != ERROR_SUCCESS;
    const bool bFailClose = TakeFault(L"fclose", strPath) != ERROR_SUCCESS;
    if (!bFailWrite && !bFailClose) {
        *ppFile = std::fopen(strNative.c_str(), strMode.c_str());
        // errno is read before RecordCall, which could change it.
        const int nError = *ppFile ? 0 : errno;
        if (bWrites)
            RecordCall(L"_wfopen_s", strPath, std::wstring(pszMode) + L" result " + std::to_wstring(nError));
        return nError;
    }
    if (bWrites)
        RecordCall(L"_wfopen_s", strPath, std::wstring(pszMode) + L" faulty stream");
    // A stream whose writes or final close fail, over the real file.
    int nFlags = O_CLOEXEC;
    // "r" never creates the file, "w" creates or empties it, and "a" creates it or adds at its
    // end; a plus sign adds the other direction.
    if (strMode[0] == 'r')
        nFlags |= strMode.find('+') != std::string::npos ? O_RDWR : O_RDONLY;
    else
        nFlags |= (strMode.find('+') != std::string::npos ? O_RDWR : O_WRONLY) | O_CREAT |
                  (strMode[0] == 'a' ? O_APPEND : O_TRUNC);
    const int nFd = ::open(strNative.c_str(), nFlags, 0666);
    if (nFd < 0)
        return errno;
    auto* pStream = new FaultyStream{nFd, bFailWrite, bFailClose};
    cookie_io_functions_t kFunctions{};
    kFunctions.write = &FaultyWrite;
    kFunctions.close = &FaultyClose;
    *ppFile = ::fopencookie(pStream, strMode.c_str(), kFunctions);
    // Without a stream FaultyClose will never run, so the descriptor and the cookie are released
    // by hand.
    if (!*ppFile) {
        ::close(nFd);
        delete pStream;
        return ENOMEM;
    }
    // Without buffering a failing write shows at the fwrite itself; otherwise it could stay hidden
    // until a flush or the close.
    if (bFailWrite)
        std::setvbuf(*ppFile, nullptr, _IONBF, 0);
    return 0;
}
