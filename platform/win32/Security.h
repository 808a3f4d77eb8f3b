#pragma once

#include "win32/LastError.h"
#include "win32/WinTypes.h"

#include <string>
#include <vector>

// The token, privilege, owner and access-list calls the product makes. Nothing here
// changes what the file calls allow (denials come from the fault seam); the layer
// keeps each path's owner and access entries and the process token's privileges in
// memory and records what was asked (win32/CallLog.h), so that tests can check who
// took over which path, which entries were added and that privileges were restored.
// A path's security starts as owner Administrators (S-1-5-32-544) with full access
// for SYSTEM (S-1-5-18) and Administrators. A SID is a NUL-terminated wide text
// "S-1-..." here; GetLengthSid gives its size in bytes.

using PSID = void*;
using PSECURITY_DESCRIPTOR = void*;
using HLOCAL = void*;
using ULONG = uint32_t;

namespace win32 {

// Base of what this layer allocates for the caller to hand to LocalFree.
struct LocalObject
{
    virtual ~LocalObject() = default;
};

struct AccessEntry
{
    std::wstring strSid;
    DWORD dwMask;
    bool operator==(const AccessEntry& other) const { return strSid == other.strSid && dwMask == other.dwMask; }
};

} // namespace win32

// An access list: allowed entries in order.
struct ACL : win32::LocalObject
{
    std::vector<win32::AccessEntry> kEntries;
};
using PACL = ACL*;

struct LUID
{
    DWORD LowPart;
    LONG HighPart;
};

struct LUID_AND_ATTRIBUTES
{
    LUID Luid;
    DWORD Attributes;
};

struct TOKEN_PRIVILEGES
{
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};

struct SID_AND_ATTRIBUTES
{
    PSID Sid;
    DWORD Attributes;
};

struct TOKEN_USER
{
    SID_AND_ATTRIBUTES User;
};

enum TOKEN_INFORMATION_CLASS
{
    TokenUser = 1
};

enum SE_OBJECT_TYPE
{
    SE_FILE_OBJECT = 1
};

enum SID_NAME_USE
{
    SidTypeUser = 1
};

enum ACCESS_MODE
{
    NOT_USED_ACCESS = 0,
    GRANT_ACCESS = 1,
    SET_ACCESS = 2
};

enum TRUSTEE_FORM
{
    TRUSTEE_IS_SID = 0,
    TRUSTEE_IS_NAME = 1
};

enum TRUSTEE_TYPE
{
    TRUSTEE_IS_UNKNOWN = 0,
    TRUSTEE_IS_USER = 1
};

struct TRUSTEE_W
{
    void* pMultipleTrustee;
    int MultipleTrusteeOperation;
    TRUSTEE_FORM TrusteeForm;
    TRUSTEE_TYPE TrusteeType;
    LPWSTR ptstrName; // the SID for TRUSTEE_IS_SID
};

struct EXPLICIT_ACCESS_W
{
    DWORD grfAccessPermissions;
    ACCESS_MODE grfAccessMode;
    DWORD grfInheritance;
    TRUSTEE_W Trustee;
};

inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD READ_CONTROL = 0x00020000;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x2;
inline constexpr DWORD OWNER_SECURITY_INFORMATION = 0x1;
inline constexpr DWORD DACL_SECURITY_INFORMATION = 0x4;
inline constexpr DWORD GENERIC_ALL = 0x10000000;
inline constexpr DWORD NO_INHERITANCE = 0;
inline constexpr wchar_t SE_TAKE_OWNERSHIP_NAME[] = L"SeTakeOwnershipPrivilege";

// A pseudo handle for the current process.
HANDLE GetCurrentProcess();

// Opens the process token; the token must be closed with CloseHandle. Fault name
// "OpenProcessToken" (empty path).
BOOL OpenProcessToken(HANDLE hProcess, DWORD dwAccess, HANDLE* phToken);

// Closes a token; FALSE with ERROR_INVALID_HANDLE for an unknown handle.
BOOL CloseHandle(HANDLE hObject);

// The LUID of a privilege the token holds ("SeTakeOwnershipPrivilege",
// "SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege",
// "SeChangeNotifyPrivilege"); FALSE with ERROR_NONE_MAPPED for another name. Only the
// local system (null system name) is known.
BOOL LookupPrivilegeValueW(LPCWSTR pszSystem, LPCWSTR pszName, LUID* pLuid);

// Enables or disables privileges (all of them with bDisableAll). The previous state of
// every privilege it changed goes into pPreviousState when given (dwBufferLength bytes,
// FALSE with ERROR_INSUFFICIENT_BUFFER when that is too small). Succeeds with last
// error ERROR_SUCCESS, or ERROR_NOT_ALL_ASSIGNED when a privilege is not held. Fault
// name "AdjustTokenPrivileges" (empty path): ERROR_NOT_ALL_ASSIGNED succeeds with that
// last error and changes nothing, other codes fail.
BOOL AdjustTokenPrivileges(HANDLE hToken, BOOL bDisableAll, TOKEN_PRIVILEGES* pNewState, DWORD dwBufferLength,
                           TOKEN_PRIVILEGES* pPreviousState, DWORD* pReturnLength);

// TokenUser: a TOKEN_USER followed by the user's SID, in dwLength bytes; FALSE with
// ERROR_INSUFFICIENT_BUFFER (and the size needed) when they do not fit.
BOOL GetTokenInformation(HANDLE hToken, TOKEN_INFORMATION_CLASS eClass, void* pInformation, DWORD dwLength,
                         DWORD* pReturnLength);

// The current user's account name; *pnSize in characters including the NUL, FALSE
// with ERROR_INSUFFICIENT_BUFFER and the size needed when it does not fit.
BOOL GetUserNameW(LPWSTR pszBuffer, DWORD* pnSize);

// The SID of an account: the current user's name, "Administrators" or "SYSTEM"
// (without regard to case); FALSE with ERROR_NONE_MAPPED for others and with
// ERROR_INSUFFICIENT_BUFFER (and the sizes needed) when the buffers are too small.
BOOL LookupAccountNameW(LPCWSTR pszSystem, LPCWSTR pszAccount, PSID pSid, DWORD* pcbSid, LPWSTR pszDomain,
                        DWORD* pcchDomain, SID_NAME_USE* peUse);

// Size in bytes of a SID.
DWORD GetLengthSid(PSID pSid);

// The owner and access list of an existing path (those asked for by dwInformation),
// pointing into a descriptor the caller frees with LocalFree. Returns an error code:
// ERROR_SUCCESS, ERROR_FILE_NOT_FOUND. Fault name "GetNamedSecurityInfoW".
DWORD GetNamedSecurityInfoW(LPCWSTR pszName, SE_OBJECT_TYPE eType, DWORD dwInformation, PSID* ppOwner, PSID* ppGroup,
                            PACL* ppDacl, PACL* ppSacl, PSECURITY_DESCRIPTOR* ppDescriptor);

// A new access list (freed with LocalFree): the old list (null for none) with the
// entries merged in. GRANT_ACCESS adds the rights to the trustee's entry or appends
// one; SET_ACCESS replaces the trustee's entry. Trustees must be given as SIDs.
// Returns ERROR_SUCCESS or ERROR_INVALID_PARAMETER.
DWORD SetEntriesInAclW(ULONG nCount, EXPLICIT_ACCESS_W* pEntries, PACL pOldAcl, PACL* ppNewAcl);

// Sets the owner and/or the access list (replacing the path's list) of an existing
// path. Returns ERROR_SUCCESS, ERROR_FILE_NOT_FOUND or ERROR_INVALID_PARAMETER. Fault
// name "SetNamedSecurityInfoW".
DWORD SetNamedSecurityInfoW(LPWSTR pszName, SE_OBJECT_TYPE eType, DWORD dwInformation, PSID pOwner, PSID pGroup,
                            PACL pDacl, PACL pSacl);

// Frees what this layer allocated for the caller; null is allowed. Returns null.
HLOCAL LocalFree(HLOCAL hMemory);

namespace win32 {

struct FileSecurity
{
    std::wstring strOwner;
    std::vector<AccessEntry> kEntries;
};

// The SID of the current user ("S-1-5-21-1000-" and the user id).
std::wstring CurrentUserSid();

// The recorded security of a path (the initial state for one never changed).
FileSecurity GetFileSecurityState(const std::wstring& strPath);

// Whether the token's privilege is enabled now.
bool IsPrivilegeEnabled(const std::wstring& strName);

// Forgets every path's security and puts the privileges back to their initial state
// (only SeChangeNotifyPrivilege enabled).
void ResetSecurity();

} // namespace win32
