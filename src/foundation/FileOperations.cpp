/*
 * Most functions here are thin adapters: they build a temporary CFileAccess, hand it their
 * arguments and narrow the Win32 code it answers to a KT::Result. Recycling, the existence test
 * and whole-file reading and writing call the system or the C runtime directly. Nothing is kept
 * between calls. Allocations made here run inside Guarded or a try block, so an exception ends as
 * a result or as false.
 */
#include "foundation/FileOperations.h"

#include "foundation/Containers.h"
#include "foundation/FileAccess.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/ScopeExit.h"

#include "win32/FileApi.h"
#include "win32/RecycleBin.h"

#include <cassert>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// 0 gives KTS_OK, 183 KTS_FALSE, anything else KTE_IOFAIL.
KT::Result ExistingIsFalse(uint32_t nCode)
{
    if (nCode == ERROR_SUCCESS)
        return KTS_OK;
    return nCode == ERROR_ALREADY_EXISTS ? KTS_FALSE : KTE_IOFAIL;
}

} // namespace

bool IsPathExist(std::wstring strPath)
{
    try {
        strPath = RemoveTrailingSlash(std::move(strPath));
        // A drive root has no directory entry for FindFirstFileW to find, so "C:\", which arrives
        // here as "C:", is asked for its drive type instead. The empty test comes first because
        // back() on an empty string is undefined.
        if (!strPath.empty() && strPath.back() == L':')
            return GetDriveTypeW(strPath.c_str()) != DRIVE_NO_ROOT_DIR;
        WIN32_FIND_DATAW kData;
        HANDLE hFind = FindFirstFileW(strPath.c_str(), &kData);
        if (hFind == INVALID_HANDLE_VALUE)
            return false;
        FindClose(hFind);
        return true;
    } catch (...) {
        return false;
    }
}

bool IsFileExist(std::wstring strPath)
{
    return KT::CFileAccess().IsExist(std::move(strPath));
}

KT::Result CopyFile(std::wstring strSource, std::wstring strTarget, bool bOverwrite)
{
    const uint32_t nCode = KT::CFileAccess().CopyFile(std::move(strSource), std::move(strTarget), bOverwrite);
    if (nCode == ERROR_SUCCESS)
        return KTS_OK;
    return nCode == ERROR_ACCESS_DENIED ? KTE_ACCESSDENIED : KTE_IOFAIL;
}

KT::Result CopyFolder(std::wstring strSource, std::wstring strDestination, bool bFailIfExists)
{
    return ExistingIsFalse(
        KT::CFileAccess().CopyFolder(std::move(strSource), std::move(strDestination), bFailIfExists));
}

KT::Result CopyFolderFiles(std::wstring strSource, std::wstring strDestination, bool bOverwrite)
{
    return KT::Guarded([&] {
        KT::CFileAccess kAccess;
        KT::CArrayList<std::wstring> kFiles;
        // ListFiles also answers false for a partly read folder, so copying starts only from a
        // whole listing.
        if (!kAccess.ListFiles(kFiles, strSource, false))
            return KTE_IOFAIL;
        bool bAllCopied = true;
        for (const std::wstring& strFile : kFiles) {
            WIN32_FILE_ATTRIBUTE_DATA kInfo;
            // The non-recursive listing holds sub-folders too, and they are passed over here. An
            // entry whose attributes cannot be read is still tried, and the outcome of its copy
            // counts.
            if (GetFileAttributesExW(strFile.c_str(), GetFileExInfoStandard, &kInfo) &&
                (kInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            if (kAccess.CopyFileToFolder(strFile, strDestination, bOverwrite) != ERROR_SUCCESS)
                bAllCopied = false;
        }
        return bAllCopied ? KTS_OK : KTE_IOFAIL;
    });
}

KT::Result CreateFolder(std::wstring strFolder)
{
    return ExistingIsFalse(KT::CFileAccess().CreateFolder(std::move(strFolder)));
}

KT::Result CreateFolderPath(std::wstring strPath)
{
    return KT::Guarded([&] {
        KT::CFileAccess kAccess;
        KT::CArrayList<std::wstring> kMissing;
        std::wstring strCurrent = GetFolderPart(std::move(strPath));
        // Climbs from the deepest folder to the first that exists. With only C:\a present,
        // C:\a\b\c leaves C:\a\b\c and then C:\a\b in the list.
        while (!kAccess.IsExist(strCurrent)) {
            KT_RETURN_IF_FAILED(kMissing.Add(strCurrent));
            std::wstring strParent = GetParentFolder(strCurrent);
            // With no existing ancestor, as on an absent drive, the parent ends up empty or
            // unchanged; without this exit the climb would not finish.
            if (strParent.empty() || strParent == strCurrent)
                break;
            strCurrent = std::move(strParent);
        }
        // Runs backwards because CreateDirectoryW makes one level only and needs the parent first.
        // Testing before the decrement lets the unsigned index reach 0 and makes an empty list run
        // no pass.
        for (size_t i = kMissing.GetCount(); i-- > 0;) {
            const uint32_t nCode = kAccess.CreateFolder(kMissing[i]);
            // Another process may create the folder after the climb found it missing, so 183
            // counts as success.
            if (nCode != ERROR_SUCCESS && nCode != ERROR_ALREADY_EXISTS)
                return KTE_IOFAIL;
        }
        return KTS_OK;
    });
}

bool DeleteFile(const std::wstring& strPath, bool bToRecycleBin)
{
    try {
        if (!bToRecycleBin)
            return DeleteFileW(strPath.c_str()) != FALSE;
        // The path followed by two NULs, as the shell expects its list of paths.
        std::vector<wchar_t> kFrom(strPath.begin(), strPath.end());
        kFrom.resize(kFrom.size() + 2, L'\0');
        SHFILEOPSTRUCTW kOperation{};
        kOperation.wFunc = FO_DELETE;
        kOperation.pFrom = kFrom.data();
        // FOF_ALLOWUNDO is what asks for the recycle bin instead of a final deletion; the other
        // flags suppress progress, questions and error boxes.
        kOperation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI;
        return SHFileOperationW(&kOperation) == 0;
    } catch (...) {
        return false;
    }
}

KT::Result RemoveFolder(std::wstring strFolder, bool bRecursive, KT::CFileAccess::ERemoval eRemoval)
{
    return KT::CFileAccess().RemoveFolder(std::move(strFolder), bRecursive, eRemoval) == ERROR_SUCCESS ? KTS_OK
                                                                                                       : KTE_IOFAIL;
}

KT::Result WriteBufferToFile(std::wstring strPath, const void* pBuffer, size_t nBytes)
{
    assert(pBuffer || nBytes == 0);
    // Repeats the assert's condition because the assert vanishes when NDEBUG is defined.
    if (!pBuffer && nBytes != 0)
        return KTE_INVALIDARG;
    FILE* pFile = nullptr;
    const KT::Result r =
        KT::Guarded([&] { return _wfopen_s(&pFile, strPath.c_str(), L"wb") != 0 || !pFile ? KTE_IOFAIL : KTS_OK; });
    if (!KTOK(r))
        return r;
    // Opening with "wb" has already created or emptied the file, so zero bytes need no write and a
    // null buffer never reaches fwrite.
    const size_t nWritten = nBytes ? std::fwrite(pBuffer, 1, nBytes, pFile) : 0;
    // Closes after a short write too, so the stream is not leaked. Buffered bytes may reach the
    // disk only now, so a full disk can show up here although fwrite reported every byte.
    const bool bClosed = std::fclose(pFile) == 0;
    return nWritten == nBytes && bClosed ? KTS_OK : KTE_IOFAIL;
}

KT::Result ReadFileToString(std::wstring strPath, std::string& strBytes)
{
    return KT::Guarded([&] {
        FILE* pFile = nullptr;
        if (_wfopen_s(&pFile, strPath.c_str(), L"rb") != 0 || !pFile)
            return KTE_IOFAIL;
        // Set up only once the stream is open; it closes the stream on each later return and when
        // append throws.
        CScopeExit kClose([pFile] { std::fclose(pFile); });
        std::string strRead;
        char acChunk[4096];
        size_t nRead = 0;
        // A file of 10000 bytes arrives as 4096, 4096 and 1808. A count of 0 means either the end
        // or an error, which ferror tells apart below.
        while ((nRead = std::fread(acChunk, 1, sizeof acChunk, pFile)) > 0)
            strRead.append(acChunk, nRead);
        if (std::ferror(pFile))
            return KTE_IOFAIL;
        strBytes = std::move(strRead);
        return KTS_OK;
    });
}
