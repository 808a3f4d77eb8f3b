/*
 * Copies, lists and deletes files and folder trees through the Win32 API, and changes owners,
 * access lists and token privileges. The tree operations walk a folder with a find handle, skip
 * the dot entries and call themselves for subfolders, but do not descend into linked folders.
 * Deletion goes through ListFolder and RemoveEntry, which after access denied may call
 * TakeOwnership and then GrantAccess before a second try. Guarded turns an exception in the body
 * it wraps into that method's failure value.
 */
#include "foundation/FileAccess.h"

#include "foundation/FileOperations.h"
#include "foundation/PathUtils.h"
#include "foundation/ScopeExit.h"

#include "win32/FileApi.h"
#include "win32/Security.h"

#include <QString>

namespace KT {

namespace {

bool IsDotEntry(const wchar_t* pszName)
{
    return (pszName[0] == L'.' && pszName[1] == L'\0') ||
           (pszName[0] == L'.' && pszName[1] == L'.' && pszName[2] == L'\0');
}

// A junction or a linked folder has both attributes and does not count as real, so deletion and
// listing treat it as a single entry.
bool IsRealFolder(DWORD dwAttributes)
{
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Runs an operation that may run out of memory; its answer, or the given failure.
template <typename R, typename Fn>
R Guarded(R kOnFailure, Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        // CopyFolderRecursive answers 0 in this case, and CopyFolder then finds the reason in the
        // last error.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kOnFailure;
    }
}

// The path as GetFullPathNameW makes it absolute and normalised, with a trailing
// backslash; empty when that fails.
std::wstring FullFolderPath(const std::wstring& strPath)
{
    // The first call gives the size with the terminator, the second the length without it. A
    // second length not below the buffer size means that the path no longer fits.
    const DWORD dwSize = GetFullPathNameW(strPath.c_str(), 0, nullptr, nullptr);
    if (dwSize == 0)
        return {};
    std::wstring strFull(dwSize, L'\0');
    const DWORD dwLength = GetFullPathNameW(strPath.c_str(), dwSize, strFull.data(), nullptr);
    if (dwLength == 0 || dwLength >= dwSize)
        return {};
    strFull.resize(dwLength);
    return AddTrailingBackslash(strFull);
}

// True when the folder lies in the tree of the root (or is the root).
bool IsInTree(const std::wstring& strFolder, const std::wstring& strRoot)
{
    // Both paths end in a backslash, so "C:\ab\" is not taken for a part of "C:\a\", while
    // "C:\A\b\" is. Links are not resolved, and a path that cannot be made absolute gives false.
    const std::wstring strFullFolder = FullFolderPath(strFolder);
    const std::wstring strFullRoot = FullFolderPath(strRoot);
    return !strFullFolder.empty() && !strFullRoot.empty() &&
           QString::fromStdWString(strFullFolder).startsWith(QString::fromStdWString(strFullRoot), Qt::CaseInsensitive);
}

std::wstring CurrentUserName()
{
    wchar_t szName[256];
    DWORD dwSize = 256;
    return GetUserNameW(szName, &dwSize) ? std::wstring(szName) : std::wstring();
}

// Removes one entry (a file, a link or an emptied folder): plainly first, and only
// after a refusal with access denied, with TakeOver, once more after taking it over.
bool RemoveEntry(CFileAccess& kAccess, const std::wstring& strPath, DWORD dwAttributes, CFileAccess::ERemoval eRemoval)
{
    const bool bFolder = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool bLink = (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // DeleteFileW refuses a read-only file, so the attribute is cleared first. For a link, the
    // calls remove the link itself and leave its target alone.
    auto fnRemove = [&] {
        if (!bLink && (dwAttributes & FILE_ATTRIBUTE_READONLY) &&
            !SetFileAttributesW(strPath.c_str(), dwAttributes & ~FILE_ATTRIBUTE_READONLY))
            return false;
        return (bFolder ? RemoveDirectoryW(strPath.c_str()) : DeleteFileW(strPath.c_str())) != FALSE;
    };
    if (fnRemove())
        return true;
    if (GetLastError() != ERROR_ACCESS_DENIED || eRemoval == CFileAccess::ERemoval::Plain)
        return false;
    const std::wstring strUser = CurrentUserName();
    // Ownership comes first because an owner may change the access list even when that list denies
    // it. GrantAccess then gives the current user the full access that the second try needs.
    if (strUser.empty() || !kAccess.TakeOwnership(strPath) || !kAccess.GrantAccess(strPath, strUser, GENERIC_ALL))
        return false;
    return fnRemove();
}

// Lists the folder (a trailing backslash given) with "*.*"; after a refusal with
// access denied, with TakeOver, once more after taking the folder over.
HANDLE ListFolder(CFileAccess& kAccess, const std::wstring& strFolder, WIN32_FIND_DATAW& kData,
                  CFileAccess::ERemoval eRemoval)
{
    const std::wstring strPattern = strFolder + L"*.*";
    HANDLE hFind = FindFirstFileW(strPattern.c_str(), &kData);
    if (hFind != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED ||
        eRemoval == CFileAccess::ERemoval::Plain)
        return hFind;
    const std::wstring strUser = CurrentUserName();
    const std::wstring strPath = RemoveTrailingSlash(strFolder);
    if (strUser.empty() || !kAccess.TakeOwnership(strPath) || !kAccess.GrantAccess(strPath, strUser, GENERIC_ALL))
        return INVALID_HANDLE_VALUE;
    return FindFirstFileW(strPattern.c_str(), &kData);
}

} // namespace

CFileAccess::~CFileAccess() = default;

bool CFileAccess::IsExist(std::wstring strPath)
{
    return IsPathExist(std::move(strPath));
}

uint32_t CFileAccess::CopyFile(std::wstring strSource, std::wstring strTarget, bool bOverwrite)
{
    return Guarded<uint32_t>(ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint32_t {
        return CopyFileW(strSource.c_str(), strTarget.c_str(), !bOverwrite) ? ERROR_SUCCESS : GetLastError();
    });
}

uint32_t CFileAccess::CopyFileToFolder(std::wstring strSource, std::wstring strFolder, bool bOverwrite)
{
    return Guarded<uint32_t>(ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint32_t {
        const std::wstring strTarget = AddTrailingBackslash(ToBackslash(strFolder)) + GetFileName(strSource);
        return CopyFileW(strSource.c_str(), strTarget.c_str(), !bOverwrite) ? ERROR_SUCCESS : GetLastError();
    });
}

// Copies the source as a new subfolder of the destination: "C:\a\b" into "D:\x" makes "D:\x\b".
// Answers 1 when done, 0 when a step of the copy fails, -1 when a path is missing or the source
// cannot be listed, -2 when the source has no folder name or the target would lie in it, -3 when
// the target exists and bFailIfExists is set. A failure part way leaves what was already copied.
int CFileAccess::CopyFolderRecursive(std::wstring strSource, std::wstring strDestination, bool bFailIfExists)
{
    return Guarded(0, [&]() -> int {
        if (!IsPathExist(strSource))
            return -1;
        strSource = AddTrailingBackslash(strSource);
        if (!IsPathExist(strDestination))
            return -1;
        strDestination = AddTrailingBackslash(strDestination);

        const std::wstring strShortened = strSource.substr(0, strSource.size() - 1);
        if (strShortened.empty())
            return -2;
        const std::wstring strTarget = strDestination + GetFileName(strShortened) + L"\\";
        // Copying "C:\a" into itself would make "C:\a\a\", which the listing below would find and
        // copy again, level after level. Copying a folder into its own parent gives the source
        // itself and is refused too.
        if (IsInTree(strTarget, strSource))
            return -2;

        const uint32_t nCreated = CreateFolder(strTarget);
        if (nCreated == ERROR_ALREADY_EXISTS && bFailIfExists)
            return -3;
        // CreateFolder may report an existing folder from its own check, without a Windows error,
        // so one is set here for CopyFolder to read.
        if (nCreated != ERROR_SUCCESS) {
            // An existing target is refused: copying into it would mix two trees.
            if (nCreated == ERROR_ALREADY_EXISTS)
                SetLastError(ERROR_FILE_EXISTS);
            return 0;
        }

        WIN32_FIND_DATAW kData;
        HANDLE hFind = FindFirstFileW((strSource + L"*.*").c_str(), &kData);
        if (hFind == INVALID_HANDLE_VALUE)
            return -1;
        CScopeExit kClose([hFind] { FindClose(hFind); });
        do {
            if (IsDotEntry(kData.cFileName))
                continue;
            const std::wstring strName = kData.cFileName;
            if (kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A linked folder is left out, since it could lead back into this tree.
                if (kData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    continue;
                // A subfolder's own code is folded into 0, so -1 to -3 speak of the paths the
                // first caller gave.
                if (CopyFolderRecursive(strSource + strName, strTarget, bFailIfExists) < 1)
                    return 0;
            } else if (!CopyFileW((strSource + strName).c_str(), (strTarget + strName).c_str(), bFailIfExists)) {
                return 0;
            }
        } while (FindNextFileW(hFind, &kData));
        return 1;
    });
}

uint32_t CFileAccess::CopyFolder(std::wstring strSource, std::wstring strDestination, bool bFailIfExists)
{
    switch (CopyFolderRecursive(std::move(strSource), std::move(strDestination), bFailIfExists)) {
    case 1:
        return ERROR_SUCCESS;
    case -1:
        return ERROR_PATH_NOT_FOUND;
    case -2:
        return ERROR_FILE_NOT_FOUND;
    case -3:
        return ERROR_ALREADY_EXISTS;
    default: {
        const DWORD dwError = GetLastError();
        // A failure that left no error must not read as success.
        return dwError != ERROR_SUCCESS ? dwError : ERROR_GEN_FAILURE;
    }
    }
}

uint32_t CFileAccess::CreateFolder(std::wstring strFolder)
{
    return Guarded<uint32_t>(ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint32_t {
        if (IsPathExist(strFolder))
            return ERROR_ALREADY_EXISTS;
        return CreateDirectoryW(strFolder.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
    });
}

// Without bRecursive only an empty folder can be removed, and eRemoval has no effect. The
// recursive way answers 0xFFFFFFFF for a failure, as DeleteFolderRecursive gives no reason.
uint32_t CFileAccess::RemoveFolder(std::wstring strFolder, bool bRecursive, ERemoval eRemoval)
{
    if (bRecursive)
        return DeleteFolderRecursive(std::move(strFolder), eRemoval) == 1 ? ERROR_SUCCESS : 0xFFFFFFFFu;
    return Guarded<uint32_t>(ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint32_t {
        return RemoveDirectoryW(strFolder.c_str()) ? ERROR_SUCCESS : GetLastError();
    });
}

// Empties the folder depth first, then removes it. Answers 1 when the folder itself was removed
// and 0 otherwise, also for a missing path or a file.
int CFileAccess::DeleteFolderRecursive(std::wstring strFolder, ERemoval eRemoval)
{
    return Guarded(0, [&]() -> int {
        const std::wstring strPath = RemoveTrailingSlash(strFolder);
        const DWORD dwAttributes = GetFileAttributesW(strPath.c_str());
        if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
        if (!(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            const std::wstring strListed = strPath + L"\\";
            WIN32_FIND_DATAW kData;
            HANDLE hFind = ListFolder(*this, strListed, kData, eRemoval);
            if (hFind == INVALID_HANDLE_VALUE)
                return 0;
            CScopeExit kClose([hFind] { FindClose(hFind); });
            do {
                if (IsDotEntry(kData.cFileName))
                    continue;
                const std::wstring strEntry = strListed + kData.cFileName;
                // Failures of single entries are passed over, so that the rest is still deleted.
                // What remains makes the removal of the non-empty folder below fail, which gives
                // 0.
                if (IsRealFolder(kData.dwFileAttributes))
                    (void)DeleteFolderRecursive(strEntry, eRemoval);
                else
                    RemoveEntry(*this, strEntry, kData.dwFileAttributes, eRemoval);
            } while (FindNextFileW(hFind, &kData));
        }
        // The search handle was closed at the end of the block above; a folder does not go away
        // while a handle to it is open.
        return RemoveEntry(*this, strPath, GetFileAttributesW(strPath.c_str()), eRemoval) ? 1 : 0;
    });
}

// Without bRecursive subfolders are listed like files. With it a real subfolder is replaced by its
// contents, so an empty one leaves no trace, while a linked one stays an entry. On false the list
// may be incomplete but keeps what was found. The list is cleared first, so strFolder must not
// refer to one of its elements.
bool CFileAccess::ListFiles(CArrayList<std::wstring>& kList, const std::wstring& strFolder, bool bRecursive)
{
    (void)kList.RemoveAll();
    return Guarded(false, [&] {
        const std::wstring strListed = AddTrailingBackslash(strFolder);
        WIN32_FIND_DATAW kData;
        HANDLE hFind = FindFirstFileW((strListed + L"*.*").c_str(), &kData);
        if (hFind == INVALID_HANDLE_VALUE)
            return false;
        CScopeExit kClose([hFind] { FindClose(hFind); });
        bool bWhole = true;
        do {
            if (IsDotEntry(kData.cFileName))
                continue;
            const std::wstring strEntry = strListed + kData.cFileName;
            if (bRecursive && IsRealFolder(kData.dwFileAttributes)) {
                // A list of its own, because the call clears the list it is given.
                CArrayList<std::wstring> kSubList;
                if (!ListFiles(kSubList, strEntry, true))
                    bWhole = false;
                if (!KTOK(kList.Append(kSubList)))
                    return false;
            } else if (!KTOK(kList.Add(strEntry))) {
                return false;
            }
        } while (FindNextFileW(hFind, &kData));
        return bWhole;
    });
}

// Makes the user of the process token the owner of the path. The privilege is enabled for the
// whole process meanwhile and put back before the token is closed.
bool CFileAccess::TakeOwnership(std::wstring strPath)
{
    return Guarded(false, [&]() -> bool {
        HANDLE hToken = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY | READ_CONTROL, &hToken))
            return false;
        CScopeExit kClose([hToken] { CloseHandle(hToken); });

        TOKEN_PRIVILEGES kNew{};
        kNew.PrivilegeCount = 1;
        kNew.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!LookupPrivilegeValueW(nullptr, SE_TAKE_OWNERSHIP_NAME, &kNew.Privileges[0].Luid))
            return false;
        TOKEN_PRIVILEGES kPrevious{};
        DWORD dwPreviousLength = 0;
        SetLastError(ERROR_SUCCESS);
        if (!AdjustTokenPrivileges(hToken, FALSE, &kNew, sizeof kPrevious, &kPrevious, &dwPreviousLength))
            return false;
        // AdjustTokenPrivileges also returns success when the token does not hold the privilege,
        // and tells this only through the last error.
        if (GetLastError() != ERROR_SUCCESS)
            return false;
        // kPrevious lists only privileges that were changed, so its count is 0 when the privilege
        // was enabled before. Declared after kClose, this runs while hToken is still open.
        CScopeExit kRestore([&] {
            if (kPrevious.PrivilegeCount > 0)
                AdjustTokenPrivileges(hToken, FALSE, &kPrevious, 0, nullptr, nullptr);
        });

        // Holds the TOKEN_USER and the SID it points to, so the buffer must live until the owner
        // is set.
        alignas(TOKEN_USER) BYTE buffer[1040];
        DWORD dwLength = 0;
        if (!GetTokenInformation(hToken, TokenUser, buffer, sizeof buffer, &dwLength))
            return false;
        const auto* pUser = reinterpret_cast<const TOKEN_USER*>(buffer);
        return SetNamedSecurityInfoW(strPath.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, pUser->User.Sid,
                                     nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    });
}

bool CFileAccess::GrantAccess(std::wstring strPath, std::wstring strAccount, uint32_t nAccessMask)
{
    return Guarded(false, [&]() -> bool {
        alignas(DWORD) BYTE sid[2048];
        DWORD cbSid = sizeof sid;
        wchar_t szDomain[512];
        DWORD cchDomain = 512;
        SID_NAME_USE eUse = SidTypeUser;
        if (!LookupAccountNameW(nullptr, strAccount.c_str(), sid, &cbSid, szDomain, &cchDomain, &eUse))
            return false;

        // pOldAcl points into the descriptor, so only the descriptor is freed, and not before the
        // new list is built from the old one.
        PACL pOldAcl = nullptr;
        PSECURITY_DESCRIPTOR pDescriptor = nullptr;
        if (GetNamedSecurityInfoW(strPath.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &pOldAcl, nullptr, &pDescriptor) != ERROR_SUCCESS)
            return false;
        CScopeExit kFreeDescriptor([pDescriptor] { LocalFree(pDescriptor); });

        EXPLICIT_ACCESS_W kAccess{};
        kAccess.grfAccessPermissions = nAccessMask;
        kAccess.grfAccessMode = GRANT_ACCESS;
        // The entry holds for this object alone, so a deletion takes over each refused entry
        // separately.
        kAccess.grfInheritance = NO_INHERITANCE;
        kAccess.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        kAccess.Trustee.TrusteeType = TRUSTEE_IS_USER;
        kAccess.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
        PACL pNewAcl = nullptr;
        if (SetEntriesInAclW(1, &kAccess, pOldAcl, &pNewAcl) != ERROR_SUCCESS)
            return false;
        CScopeExit kFreeAcl([pNewAcl] { LocalFree(pNewAcl); });
        return SetNamedSecurityInfoW(strPath.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                     pNewAcl, nullptr) == ERROR_SUCCESS;
    });
}

// With bDisableAll the token's privileges are all disabled and the name and attributes are
// ignored. Otherwise nAttributes decides for the one named: SE_PRIVILEGE_ENABLED enables it, 0
// disables it. Unlike in TakeOwnership, the former state is not kept. hToken stays the caller's
// and needs TOKEN_ADJUST_PRIVILEGES.
bool CFileAccess::EnablePrivilege(HANDLE hToken, std::wstring strName, bool bDisableAll, uint32_t nAttributes)
{
    return Guarded(false, [&]() -> bool {
        if (bDisableAll) {
            SetLastError(ERROR_SUCCESS);
            return AdjustTokenPrivileges(hToken, TRUE, nullptr, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
        }
        if (strName.empty())
            return false;
        TOKEN_PRIVILEGES kNew{};
        kNew.PrivilegeCount = 1;
        kNew.Privileges[0].Attributes = nAttributes;
        if (!LookupPrivilegeValueW(nullptr, strName.c_str(), &kNew.Privileges[0].Luid))
            return false;
        SetLastError(ERROR_SUCCESS);
        return AdjustTokenPrivileges(hToken, FALSE, &kNew, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
    });
}

} // namespace KT
