/*
 * Lists folders through the FindFirstFileW family in two ways: a depth-first recursion that
 * matches a pattern, and a breadth-first walk that takes non-folder entries from a queue of
 * folders. Both append to the caller's list as they go, so an early return leaves what was found
 * until then. Scope guards close each search handle, also when Add fails.
 */
#include "foundation/FileSearch.h"

#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/Progress.h"
#include "foundation/ScopeExit.h"

#include "win32/FileApi.h"

#include <deque>

namespace {

// Both names carry the directory attribute; entering them would search the same folder again or
// climb out of the tree.
bool IsDotEntry(const std::wstring& strName)
{
    return strName == L"." || strName == L"..";
}

// A link can point back to a folder above it, so following one could make a walk endless.
bool IsRealFolder(DWORD dwAttributes)
{
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Searches twice when recursive: once with the pattern, once over all names for sub-folders. With
// *.txt alone, a folder named data would not match and data\a.txt would be missed.
KT::Result FindFiles(std::wstring strFolder, const std::wstring& strPattern, bool bRecursive,
                     KT::CArrayList<std::wstring>& kList, bool bFullPaths)
{
    strFolder = AddTrailingBackslash(std::move(strFolder));
    WIN32_FIND_DATAW kData;
    HANDLE hFind = FindFirstFileW((strFolder + strPattern).c_str(), &kData);
    // A failed search is not reported at this point, since it may just mean no match; the second
    // search detects a folder that cannot be listed.
    if (hFind != INVALID_HANDLE_VALUE) {
        CScopeExit kClose([hFind] { FindClose(hFind); });
        do {
            const std::wstring strName = kData.cFileName;
            KT_RETURN_IF_FAILED(kList.Add(ToBackslash(bFullPaths ? strFolder + strName : strName)));
        } while (FindNextFileW(hFind, &kData));
    }
    if (!bRecursive)
        return KTS_OK;

    // Sub-folders are gathered first and the handle is closed before recursing, so open handles do
    // not pile up with depth.
    KT::CArrayList<std::wstring> kSubFolders;
    hFind = FindFirstFileW((strFolder + L"*.*").c_str(), &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return KTE_FILENOTFOUND;
    {
        CScopeExit kClose([hFind] { FindClose(hFind); });
        do {
            if (IsRealFolder(kData.dwFileAttributes) && !IsDotEntry(kData.cFileName)) {
                KT_RETURN_IF_FAILED(kSubFolders.Add(strFolder + kData.cFileName));
            }
        } while (FindNextFileW(hFind, &kData));
    }
    for (const std::wstring& strSubFolder : kSubFolders) {
        KT_RETURN_IF_FAILED(FindFiles(strSubFolder, strPattern, true, kList, bFullPaths));
    }
    return KTS_OK;
}

} // namespace

KT::Result FindFilesRecursive(std::wstring strFolder, std::wstring strPattern, bool bRecursive,
                              KT::CArrayList<std::wstring>& kList, bool bFullPaths)
{
    return KT::Guarded([&] { return FindFiles(std::move(strFolder), strPattern, bRecursive, kList, bFullPaths); });
}

KT::Result CollectFiles(std::wstring strFolder, bool bRecursive, KT::CArrayList<std::wstring>& kList,
                        KT::CProgress* pProgress)
{
    return KT::Guarded([&] {
        std::deque<std::wstring> kQueue{std::move(strFolder)};
        while (!kQueue.empty()) {
            const std::wstring strCurrent = AddTrailingBackslash(std::move(kQueue.front()));
            kQueue.pop_front();
            WIN32_FIND_DATAW kData;
            HANDLE hFind = FindFirstFileW((strCurrent + L"*").c_str(), &kData);
            if (hFind != INVALID_HANDLE_VALUE) {
                CScopeExit kClose([hFind] { FindClose(hFind); });
                do {
                    const std::wstring strName = kData.cFileName;
                    // A link to a file lacks the directory attribute and is collected; a link to a
                    // folder is neither collected nor queued.
                    if (!(kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                        KT_RETURN_IF_FAILED(kList.Add(strCurrent + strName));
                    } else if (bRecursive && IsRealFolder(kData.dwFileAttributes) && !IsDotEntry(strName)) {
                        kQueue.push_back(strCurrent + strName);
                    }
                } while (FindNextFileW(hFind, &kData));
            }
            if (pProgress) {
                // Divides the remaining progress among this folder and those waiting: at 0.4 with
                // two waiting, 0.6 / 3 gives 0.2. The added 1 keeps the divisor above zero when
                // the queue is empty.
                const float fStep = (1.0f - pProgress->GetValue()) / static_cast<float>(kQueue.size() + 1);
                (void)pProgress->SetValue(fStep);
                (void)pProgress->Step(true);
                // Checked between folders, so a folder already begun is listed to its end.
                if (pProgress->IsCancelled())
                    return KTS_ABORTED;
            }
        }
        return KTS_OK;
    });
}
