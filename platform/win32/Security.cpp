/*
 * Answers the Windows token, privilege and file-ownership calls from process memory, leaving the
 * real file's owner and permissions as they are. Path calls translate the name with MapPath and
 * use the native path as key into g_kFiles; a path without an entry reads as InitialSecurity. A
 * token from OpenProcessToken must still be registered when AdjustTokenPrivileges or
 * GetTokenInformation receives it, and CloseHandle ends that. TakeFault can make several calls
 * fail on request, and RecordCall logs the attempts to change privileges or security. The maps,
 * the token set and the token counter share g_kMutex, which isn't recursive, so helpers ending in
 * Locked expect the caller to hold it.
 */
#include "win32/Security.h"

#include "win32/CallLog.h"
#include "win32/FaultInjection.h"
#include "win32/FileApi.h"
#include "win32/PathMapper.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <set>
#include <unistd.h>

using namespace win32;

namespace {

const wchar_t kSystemSid[] = L"S-1-5-18";
const wchar_t kAdministratorsSid[] = L"S-1-5-32-544";

struct Privilege
{
    const wchar_t* pszName;
    DWORD dwLuid;
    bool bEnabledInitially;
};

// The privileges the process token holds, with their Windows LUIDs.
constexpr Privilege kPrivileges[] = {
    {L"SeSecurityPrivilege", 8, false}, {L"SeTakeOwnershipPrivilege", 9, false}, {L"SeBackupPrivilege", 17, false},
    {L"SeRestorePrivilege", 18, false}, {L"SeChangeNotifyPrivilege", 23, true},
};

// One allocation holds everything GetNamedSecurityInfoW hands out. The owner and list pointers
// given to the caller point into it, so they die with the descriptor and must not be freed
// separately.
struct Descriptor : LocalObject
{
    std::wstring strOwner;
    ACL kDacl;
};

std::mutex g_kMutex;
// Keyed by native path, so two spellings that MapPath turns into the same path share one entry.
// Entries appear only once SetNamedSecurityInfoW succeeds.
std::map<std::string, FileSecurity> g_kFiles;
// Empty means not yet initialised; InitPrivilegesLocked must run before this is read or changed.
std::map<DWORD, bool> g_kEnabled;
std::set<HANDLE> g_kTokens;
// Only ever counts up, so a closed token's value isn't handed out again: the first token is
// 0x7000, the next 0x7001.
uintptr_t g_nNextToken = 0x7000;

constexpr intptr_t kCurrentProcess = -1;

void InitPrivilegesLocked()
{
    if (!g_kEnabled.empty())
        return;
    for (const Privilege& kPrivilege : kPrivileges)
        g_kEnabled[kPrivilege.dwLuid] = kPrivilege.bEnabledInitially;
}

// Null means that the token doesn't hold the privilege.
const Privilege* FindPrivilege(DWORD dwLuid)
{
    for (const Privilege& kPrivilege : kPrivileges)
        if (kPrivilege.dwLuid == dwLuid)
            return &kPrivilege;
    return nullptr;
}

// Uses the effective user id, as CurrentUserSid does, so that name and SID describe the same
// account. An id without a password entry yields "root".
std::wstring UserName()
{
    const passwd* pUser = ::getpwuid(::geteuid());
    return FromUtf8(pUser && pUser->pw_name ? pUser->pw_name : "root");
}

FileSecurity InitialSecurity()
{
    return {kAdministratorsSid, {{kSystemSid, GENERIC_ALL}, {kAdministratorsSid, GENERIC_ALL}}};
}

// The path's security; false when the path does not exist.
bool LookupFileLocked(const std::wstring& strPath, std::string& strKey, FileSecurity& kSecurity)
{
    // The key is filled in even when the lookup fails; kSecurity is written only on success.
    strKey = MapPath(strPath);
    if (strPath.empty() || NativeAttributes(strKey) == INVALID_FILE_ATTRIBUTES)
        return false;
    const auto it = g_kFiles.find(strKey);
    kSecurity = it == g_kFiles.end() ? InitialSecurity() : it->second;
    return true;
}

// Meant for account and privilege names. SIDs are compared exactly, as in SetEntriesInAclW.
bool Equal(const std::wstring& a, const std::wstring& b)
{
    return QString::fromStdWString(a).compare(QString::fromStdWString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

HANDLE GetCurrentProcess()
{
    return reinterpret_cast<HANDLE>(kCurrentProcess);
}

BOOL OpenProcessToken(HANDLE hProcess, DWORD dwAccess, HANDLE* phToken)
{
    (void)dwAccess;
    if (!phToken || reinterpret_cast<intptr_t>(hProcess) != kCurrentProcess)
        return Fail(ERROR_INVALID_PARAMETER);
    // Asked before the token is registered, so a failed open leaves no token behind and *phToken
    // unwritten.
    const DWORD dwFault = TakeFault(L"OpenProcessToken", L"");
    if (dwFault != ERROR_SUCCESS)
        return Fail(dwFault);
    std::lock_guard<std::mutex> kLock(g_kMutex);
    *phToken = reinterpret_cast<HANDLE>(g_nNextToken++);
    g_kTokens.insert(*phToken);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    return g_kTokens.erase(hObject) == 1 ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL LookupPrivilegeValueW(LPCWSTR pszSystem, LPCWSTR pszName, LUID* pLuid)
{
    // An empty system name counts as the local system, just like null.
    if (!pszName || !pLuid || (pszSystem && *pszSystem))
        return Fail(ERROR_INVALID_PARAMETER);
    for (const Privilege& kPrivilege : kPrivileges) {
        if (Equal(kPrivilege.pszName, pszName)) {
            *pLuid = {kPrivilege.dwLuid, 0};
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
    }
    return Fail(ERROR_NONE_MAPPED);
}

BOOL AdjustTokenPrivileges(HANDLE hToken, BOOL bDisableAll, TOKEN_PRIVILEGES* pNewState, DWORD dwBufferLength,
                           TOKEN_PRIVILEGES* pPreviousState, DWORD* pReturnLength)
{
    std::unique_lock<std::mutex> kLock(g_kMutex);
    if (!g_kTokens.count(hToken) || (!bDisableAll && !pNewState))
        return Fail(ERROR_INVALID_PARAMETER);
    // TakeFault is called without the lock here, as in the other functions. The token was checked
    // before this point and isn't checked again afterwards.
    kLock.unlock();
    const DWORD dwFault = TakeFault(L"AdjustTokenPrivileges", L"");
    kLock.lock();
    std::wstring strDetail;
    // This code is a success with a warning, so it is handled before the general failure test and
    // returns TRUE without touching g_kEnabled.
    if (dwFault == ERROR_NOT_ALL_ASSIGNED) {
        RecordCall(L"AdjustTokenPrivileges", L"", L"not all assigned");
        SetLastError(ERROR_NOT_ALL_ASSIGNED);
        return TRUE;
    }
    if (dwFault != ERROR_SUCCESS)
        return Fail(dwFault);
    InitPrivilegesLocked();

    // The request is first turned into a list of wanted states. Nothing is applied until the
    // previous state has been delivered, so a buffer that is too small fails with the privileges
    // unchanged.
    std::vector<std::pair<DWORD, bool>> kChanges;
    bool bAllAssigned = true;
    if (bDisableAll) {
        for (const auto& [dwLuid, bEnabled] : g_kEnabled)
            kChanges.emplace_back(dwLuid, false);
    } else {
        for (DWORD i = 0; i < pNewState->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& kEntry = pNewState->Privileges[i];
            // An entry that isn't held is skipped and only affects the last error; the remaining
            // entries still take effect. The held LUIDs all have a zero high part.
            if (kEntry.Luid.HighPart != 0 || !FindPrivilege(kEntry.Luid.LowPart))
                bAllAssigned = false;
            else
                kChanges.emplace_back(kEntry.Luid.LowPart, (kEntry.Attributes & SE_PRIVILEGE_ENABLED) != 0);
        }
    }
    // Lists only privileges whose state will differ, with their old attributes, so passing the
    // result back as pNewState undoes the call. Enabling LUID 9 while it is disabled yields {9,
    // 0}; enabling it again yields an empty list.
    std::vector<LUID_AND_ATTRIBUTES> kPrevious;
    for (const auto& [dwLuid, bEnable] : kChanges)
        if (g_kEnabled[dwLuid] != bEnable)
            kPrevious.push_back({{dwLuid, 0}, g_kEnabled[dwLuid] ? SE_PRIVILEGE_ENABLED : 0u});
    if (pPreviousState) {
        // TOKEN_PRIVILEGES already has room for one entry, so only further ones add to the size.
        // With 4-byte fields, three entries need 16 + 2 * 12 = 40 bytes, while none or one needs
        // 16.
        const DWORD dwNeeded = static_cast<DWORD>(
            sizeof(TOKEN_PRIVILEGES) + (kPrevious.empty() ? 0 : (kPrevious.size() - 1) * sizeof(LUID_AND_ATTRIBUTES)));
        if (pReturnLength)
            *pReturnLength = dwNeeded;
        if (dwBufferLength < dwNeeded)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        pPreviousState->PrivilegeCount = static_cast<DWORD>(kPrevious.size());
        std::copy(kPrevious.begin(), kPrevious.end(), pPreviousState->Privileges);
    }
    for (const auto& [dwLuid, bEnable] : kChanges) {
        // Leaves unchanged privileges out of the log text. A request that changes nothing is still
        // recorded, with an empty detail.
        if (g_kEnabled[dwLuid] == bEnable)
            continue;
        g_kEnabled[dwLuid] = bEnable;
        if (!strDetail.empty())
            strDetail += L", ";
        strDetail += std::wstring(FindPrivilege(dwLuid)->pszName) + (bEnable ? L" enabled" : L" disabled");
    }
    RecordCall(L"AdjustTokenPrivileges", L"", strDetail);
    // The result is TRUE either way, so a caller has to read the last error to learn whether every
    // requested privilege was held.
    SetLastError(bAllAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}

BOOL GetTokenInformation(HANDLE hToken, TOKEN_INFORMATION_CLASS eClass, void* pInformation, DWORD dwLength,
                         DWORD* pReturnLength)
{
    {
        // The lock covers only the token check; the SID is derived from the user id and needs no
        // shared state.
        std::lock_guard<std::mutex> kLock(g_kMutex);
        if (!g_kTokens.count(hToken) || eClass != TokenUser || !pReturnLength)
            return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::wstring strSid = CurrentUserSid();
    const DWORD dwSidBytes = static_cast<DWORD>((strSid.size() + 1) * sizeof(wchar_t));
    // The SID text sits directly behind the structure, in the same buffer. For user id 1000 it has
    // 18 characters, so with a 4-byte wchar_t and a 16-byte TOKEN_USER the call needs 19 * 4 + 16
    // = 92 bytes.
    const DWORD dwNeeded = static_cast<DWORD>(sizeof(TOKEN_USER)) + dwSidBytes;
    *pReturnLength = dwNeeded;
    if (!pInformation || dwLength < dwNeeded)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    auto* pUser = static_cast<TOKEN_USER*>(pInformation);
    auto* pSid = reinterpret_cast<wchar_t*>(static_cast<BYTE*>(pInformation) + sizeof(TOKEN_USER));
    std::memcpy(pSid, strSid.c_str(), dwSidBytes);
    // Points into the caller's own buffer, so the SID is valid only as long as that buffer stays
    // in place.
    pUser->User.Sid = pSid;
    pUser->User.Attributes = 0;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetUserNameW(LPWSTR pszBuffer, DWORD* pnSize)
{
    if (!pnSize)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::wstring strName = UserName();
    const DWORD dwNeeded = static_cast<DWORD>(strName.size() + 1);
    // A null buffer is the way to ask for the size. The count includes the NUL here and on success
    // too.
    if (!pszBuffer || *pnSize < dwNeeded) {
        *pnSize = dwNeeded;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::wmemcpy(pszBuffer, strName.c_str(), dwNeeded);
    *pnSize = dwNeeded;
    return TRUE;
}

BOOL LookupAccountNameW(LPCWSTR pszSystem, LPCWSTR pszAccount, PSID pSid, DWORD* pcbSid, LPWSTR pszDomain,
                        DWORD* pcchDomain, SID_NAME_USE* peUse)
{
    if (!pszAccount || !pcbSid || !pcchDomain || (pszSystem && *pszSystem))
        return Fail(ERROR_INVALID_PARAMETER);
    std::wstring strSid;
    std::wstring strDomain = L"BUILTIN";
    // The current user is tried first, so a user whose own name is "system" gets the user SID
    // rather than S-1-5-18.
    if (Equal(pszAccount, UserName())) {
        strSid = CurrentUserSid();
        strDomain = L"LOCALHOST";
    } else if (Equal(pszAccount, L"Administrators"))
        strSid = kAdministratorsSid;
    else if (Equal(pszAccount, L"SYSTEM"))
        strSid = kSystemSid;
    else
        return Fail(ERROR_NONE_MAPPED);
    const DWORD dwSidBytes = static_cast<DWORD>((strSid.size() + 1) * sizeof(wchar_t));
    const DWORD dwDomainChars = static_cast<DWORD>(strDomain.size() + 1);
    // Both sizes are reported together even if only one buffer is too small, and neither buffer is
    // written, so one retry is enough.
    if (!pSid || *pcbSid < dwSidBytes || !pszDomain || *pcchDomain < dwDomainChars) {
        *pcbSid = dwSidBytes;
        *pcchDomain = dwDomainChars;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(pSid, strSid.c_str(), dwSidBytes);
    std::wmemcpy(pszDomain, strDomain.c_str(), dwDomainChars);
    *pcbSid = dwSidBytes;
    *pcchDomain = dwDomainChars - 1;
    if (peUse)
        *peUse = SidTypeUser;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

DWORD GetLengthSid(PSID pSid)
{
    return pSid ? static_cast<DWORD>((std::wcslen(static_cast<const wchar_t*>(pSid)) + 1) * sizeof(wchar_t)) : 0;
}

DWORD GetNamedSecurityInfoW(LPCWSTR pszName, SE_OBJECT_TYPE eType, DWORD dwInformation, PSID* ppOwner, PSID* ppGroup,
                            PACL* ppDacl, PACL* ppSacl, PSECURITY_DESCRIPTOR* ppDescriptor)
{
    if (!pszName || eType != SE_FILE_OBJECT || !ppDescriptor)
        return ERROR_INVALID_PARAMETER;
    // Comes before the path lookup, so an injected error wins over ERROR_FILE_NOT_FOUND. This
    // function returns its error code and doesn't set the last error itself.
    const DWORD dwFault = TakeFault(L"GetNamedSecurityInfoW", pszName);
    if (dwFault != ERROR_SUCCESS)
        return dwFault;
    std::lock_guard<std::mutex> kLock(g_kMutex);
    std::string strKey;
    FileSecurity kSecurity;
    if (!LookupFileLocked(pszName, strKey, kSecurity))
        return ERROR_FILE_NOT_FOUND;
    // The caller gets a copy. Editing the returned list has no effect on the path until it is
    // passed to SetNamedSecurityInfoW.
    auto pNew = std::make_unique<Descriptor>();
    pNew->strOwner = kSecurity.strOwner;
    pNew->kDacl.kEntries = kSecurity.kEntries;
    // Ownership passes to the caller here. The void pointer has to carry the LocalObject address,
    // because LocalFree casts back to that type before deleting.
    Descriptor* pDescriptor = pNew.release();
    *ppDescriptor = static_cast<LocalObject*>(pDescriptor);
    if (ppOwner)
        *ppOwner = (dwInformation & OWNER_SECURITY_INFORMATION) ? pDescriptor->strOwner.data() : nullptr;
    if (ppGroup)
        *ppGroup = nullptr;
    if (ppDacl)
        *ppDacl = (dwInformation & DACL_SECURITY_INFORMATION) ? &pDescriptor->kDacl : nullptr;
    if (ppSacl)
        *ppSacl = nullptr;
    return ERROR_SUCCESS;
}

DWORD SetEntriesInAclW(ULONG nCount, EXPLICIT_ACCESS_W* pEntries, PACL pOldAcl, PACL* ppNewAcl)
{
    if (!ppNewAcl || (nCount && !pEntries))
        return ERROR_INVALID_PARAMETER;
    // Works on a copy, so pOldAcl stays as it was. An invalid entry later in the loop discards the
    // partial list and leaves *ppNewAcl unwritten.
    auto pAcl = std::make_unique<ACL>();
    if (pOldAcl)
        pAcl->kEntries = pOldAcl->kEntries;
    for (ULONG i = 0; i < nCount; ++i) {
        const EXPLICIT_ACCESS_W& kAccess = pEntries[i];
        if (kAccess.Trustee.TrusteeForm != TRUSTEE_IS_SID || !kAccess.Trustee.ptstrName ||
            (kAccess.grfAccessMode != GRANT_ACCESS && kAccess.grfAccessMode != SET_ACCESS))
            return ERROR_INVALID_PARAMETER;
        const std::wstring strSid = kAccess.Trustee.ptstrName;
        // Entries are applied in order, each seeing the result of those before it, and a matched
        // trustee keeps its position. With an existing mask of 0x1, granting 0x2 gives 0x3, while
        // setting 0x2 gives 0x2.
        auto it = std::find_if(pAcl->kEntries.begin(), pAcl->kEntries.end(),
                               [&](const AccessEntry& k) { return k.strSid == strSid; });
        if (it == pAcl->kEntries.end())
            pAcl->kEntries.push_back({strSid, kAccess.grfAccessPermissions});
        else if (kAccess.grfAccessMode == GRANT_ACCESS)
            it->dwMask |= kAccess.grfAccessPermissions;
        else
            it->dwMask = kAccess.grfAccessPermissions;
    }
    *ppNewAcl = pAcl.release();
    return ERROR_SUCCESS;
}

DWORD SetNamedSecurityInfoW(LPWSTR pszName, SE_OBJECT_TYPE eType, DWORD dwInformation, PSID pOwner, PSID pGroup,
                            PACL pDacl, PACL pSacl)
{
    (void)pGroup;
    (void)pSacl;
    if (!pszName || eType != SE_FILE_OBJECT || ((dwInformation & OWNER_SECURITY_INFORMATION) && !pOwner) ||
        ((dwInformation & DACL_SECURITY_INFORMATION) && !pDacl))
        return ERROR_INVALID_PARAMETER;
    // Built before anything can fail, so that failed attempts are logged with what they asked for.
    // Masks appear in decimal: full access for SYSTEM reads "dacl S-1-5-18:268435456".
    std::wstring strDetail;
    if (dwInformation & OWNER_SECURITY_INFORMATION)
        strDetail = L"owner " + std::wstring(static_cast<const wchar_t*>(pOwner));
    if (dwInformation & DACL_SECURITY_INFORMATION) {
        strDetail += strDetail.empty() ? L"dacl" : L" dacl";
        for (const AccessEntry& kEntry : pDacl->kEntries)
            strDetail += L" " + kEntry.strSid + L":" + std::to_wstring(kEntry.dwMask);
    }
    const DWORD dwFault = TakeFault(L"SetNamedSecurityInfoW", pszName);
    if (dwFault != ERROR_SUCCESS) {
        RecordCall(L"SetNamedSecurityInfoW", pszName, strDetail + L" error " + std::to_wstring(dwFault));
        return dwFault;
    }
    std::lock_guard<std::mutex> kLock(g_kMutex);
    std::string strKey;
    FileSecurity kSecurity;
    // Loads the current state first, so the half that dwInformation doesn't name is kept. Setting
    // only the owner of an untouched path stores it with the two initial entries.
    if (!LookupFileLocked(pszName, strKey, kSecurity)) {
        RecordCall(L"SetNamedSecurityInfoW", pszName, strDetail + L" error 2");
        return ERROR_FILE_NOT_FOUND;
    }
    if (dwInformation & OWNER_SECURITY_INFORMATION)
        kSecurity.strOwner = static_cast<const wchar_t*>(pOwner);
    if (dwInformation & DACL_SECURITY_INFORMATION)
        kSecurity.kEntries = pDacl->kEntries;
    g_kFiles[strKey] = kSecurity;
    RecordCall(L"SetNamedSecurityInfoW", pszName, strDetail + L" ok");
    return ERROR_SUCCESS;
}

HLOCAL LocalFree(HLOCAL hMemory)
{
    // The virtual destructor lets this one call free both descriptors and lists from
    // SetEntriesInAclW. Pointers from elsewhere must not be passed in.
    delete static_cast<LocalObject*>(hMemory);
    return nullptr;
}

namespace win32 {

std::wstring CurrentUserSid()
{
    return L"S-1-5-21-1000-" + std::to_wstring(::geteuid());
}

FileSecurity GetFileSecurityState(const std::wstring& strPath)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // Doesn't check that the path exists, so a missing or deleted one still gives its recorded
    // state or the initial one.
    const auto it = g_kFiles.find(MapPath(strPath));
    return it == g_kFiles.end() ? InitialSecurity() : it->second;
}

bool IsPrivilegeEnabled(const std::wstring& strName)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // A query may come before any adjustment, when the map is still empty.
    InitPrivilegesLocked();
    for (const Privilege& kPrivilege : kPrivileges)
        if (Equal(kPrivilege.pszName, strName))
            return g_kEnabled[kPrivilege.dwLuid];
    return false;
}

void ResetSecurity()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_kFiles.clear();
    // Emptying the map is enough, since the next use fills it with the initial states again. Open
    // tokens stay valid and the token counter keeps running.
    g_kEnabled.clear();
}

} // namespace win32
