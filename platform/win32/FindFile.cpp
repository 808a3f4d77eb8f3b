/*
 * Serves wildcard folder searches from a snapshot. FindFirstFileW splits the path into folder and
 * pattern, reads the whole folder, sorts the matches and stores them under a new handle.
 * FindNextFileW then only steps through that stored list, so changes made to the folder after the
 * first call don't show up. A listing stays in memory until FindClose erases it, even once its end
 * is reached.
 */
#include "win32/FileApi.h"

#include "win32/FaultInjection.h"
#include "win32/PathMapper.h"
#include "win32/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

using namespace win32;

namespace {

struct Listing
{
    std::vector<WIN32_FIND_DATAW> kEntries;
    size_t nNext = 0;
};

// Guards both the map of open listings and the handle counter.
std::mutex g_kMutex;
std::map<HANDLE, std::unique_ptr<Listing>> g_kListings;
// Handles are counter values, not addresses, so a closed handle isn't handed out again by the next
// search and fails the map lookup.
uintptr_t g_nNextHandle = 0x1000;

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

WIN32_FIND_DATAW MakeEntry(const std::wstring& strName, const std::string& strNative)
{
    WIN32_FIND_DATAW kData{};
    kData.dwFileAttributes = NativeAttributes(strNative);
    struct stat st;
    // lstat gives a link's own size, not its target's. For folders, or when the call fails, the
    // size stays 0.
    if (!(kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ::lstat(strNative.c_str(), &st) == 0) {
        const uint64_t nSize = static_cast<uint64_t>(st.st_size);
        // A size of 5368709120 bytes (5 GiB) is stored as high 1 and low 1073741824.
        kData.nFileSizeHigh = static_cast<DWORD>(nSize >> 32);
        kData.nFileSizeLow = static_cast<DWORD>(nSize);
    }
    // Longer names are cut to MAX_PATH - 1 characters; the zeroed struct supplies the terminator.
    const size_t nLength = std::min<size_t>(strName.size(), MAX_PATH - 1);
    std::copy_n(strName.begin(), nLength, kData.cFileName);
    return kData;
}

// True for "X:" optionally followed by separators only: a drive's root folder,
// which lists no "." and ".." entries.
bool IsDriveRoot(const std::wstring& strFolder)
{
    // "C:\" shrinks to length 2 and counts as a root; "C:\dir\" shrinks to 6 and does not.
    size_t nEnd = strFolder.size();
    while (nEnd > 0 && IsSeparator(strFolder[nEnd - 1]))
        --nEnd;
    return nEnd == 2 && strFolder[1] == L':';
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR pszPattern, WIN32_FIND_DATAW* pData)
{
    const std::wstring strPath = pszPattern ? pszPattern : L"";
    if (strPath.empty() || !pData) {
        SetLastError(strPath.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    size_t nSplit = strPath.find_last_of(L"\\/");
    // Without a separator the colon ends the folder part: "C:*.txt" becomes folder "C:" and
    // pattern "*.txt".
    if (nSplit == std::wstring::npos && strPath.size() >= 2 && strPath[1] == L':')
        nSplit = 1;
    const std::wstring strFolder = nSplit == std::wstring::npos ? std::wstring() : strPath.substr(0, nSplit + 1);
    const std::wstring strPattern = nSplit == std::wstring::npos ? strPath : strPath.substr(nSplit + 1);
    const std::wstring strListed = strFolder.empty() ? std::wstring(L".") : strFolder;

    // Asked before the disk is touched, so an injected error wins over any real one.
    const DWORD dwFault = TakeFault(L"FindFirstFileW", strListed);
    if (dwFault != ERROR_SUCCESS) {
        SetLastError(dwFault);
        return INVALID_HANDLE_VALUE;
    }
    // A path ending in a separator, such as "C:\dir\", names nothing to search for.
    if (strPattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    const std::string strNative = MapPath(strListed);
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(strNative.c_str()), &::closedir);
    if (!pDir) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Only the entries that match are described (one status call each), so a literal
    // name in a large folder costs one status call, not one per entry.
    std::vector<WIN32_FIND_DATAW> kEntries;
    while (const dirent* pEntry = ::readdir(pDir.get())) {
        const std::string strName = pEntry->d_name;
        if (strName == "." || strName == "..")
            continue;
        const std::wstring strWide = FromUtf8(strName);
        if (MatchWildcard(strWide, strPattern))
            kEntries.push_back(MakeEntry(strWide, strNative + "/" + strName));
    }
    // readdir returns names in no defined order; sorting ignores case.
    std::sort(kEntries.begin(), kEntries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        return CompareNoCase(a.cFileName, b.cFileName) < 0;
    });
    if (!IsDriveRoot(strFolder)) {
        // "." and ".." come first, each when it matches.
        for (const wchar_t* pszDots : {L"..", L"."}) {
            // Each match is inserted at the front, so handling ".." before "." leaves "." first.
            if (MatchWildcard(pszDots, strPattern))
                kEntries.insert(kEntries.begin(), MakeEntry(pszDots, strNative));
        }
    }
    if (kEntries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    auto pListing = std::make_unique<Listing>();
    pListing->kEntries = std::move(kEntries);
    *pData = pListing->kEntries[0];
    // Entry 0 has just been handed out, so FindNextFileW continues at 1.
    pListing->nNext = 1;
    // Locked only now, so a slow folder read doesn't hold up searches on other threads.
    std::lock_guard<std::mutex> kLock(g_kMutex);
    const HANDLE hFind = reinterpret_cast<HANDLE>(g_nNextHandle++);
    g_kListings.emplace(hFind, std::move(pListing));
    SetLastError(ERROR_SUCCESS);
    return hFind;
}

BOOL FindNextFileW(HANDLE hFind, WIN32_FIND_DATAW* pData)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    const auto it = g_kListings.find(hFind);
    if (it == g_kListings.end() || !pData)
        return Fail(ERROR_INVALID_HANDLE);
    Listing& kListing = *it->second;
    // The position doesn't move at the end, so further calls keep failing the same way.
    if (kListing.nNext >= kListing.kEntries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *pData = kListing.kEntries[kListing.nNext++];
    return TRUE;
}

BOOL FindClose(HANDLE hFind)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // erase returns 0 for an unknown or already closed handle.
    return g_kListings.erase(hFind) == 1 ? TRUE : Fail(ERROR_INVALID_HANDLE);
}
