/*
 * Drives the Windows security calls for privileges, access lists and account names, and compares
 * their effects with the state the win32 helpers report. Handles and buffers pass from one call to
 * the next as in a real program: a token is opened, adjusted and closed, and an access list is
 * read, merged and written back. SIDs are wide strings here, so they can be compared and passed as
 * text.
 */
#include "common/TempDrive.h"

#include "win32/FaultInjection.h"
#include "win32/Security.h"

namespace {

using SecurityTest = TempDriveTest;

// Returns a token that may be both queried and adjusted; the caller has to close it. If the open
// fails, the test is marked as failed and null comes back.
HANDLE OpenToken()
{
    HANDLE hToken = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken));
    return hToken;
}

TEST_F(SecurityTest, AdjustingPrivilegesHandsBackThePreviousState)
{
    HANDLE hToken = OpenToken();
    // The LUID starts as zeros and is filled in by the lookup on the next line.
    TOKEN_PRIVILEGES kNew{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_TAKE_OWNERSHIP_NAME, &kNew.Privileges[0].Luid));
    TOKEN_PRIVILEGES kPrevious{};
    DWORD dwLength = 0;
    ASSERT_TRUE(AdjustTokenPrivileges(hToken, FALSE, &kNew, sizeof kPrevious, &kPrevious, &dwLength));
    // AdjustTokenPrivileges can return TRUE without having assigned everything, so the last error
    // has to be checked too.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(win32::IsPrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME));
    ASSERT_EQ(kPrevious.PrivilegeCount, 1u);
    EXPECT_EQ(kPrevious.Privileges[0].Attributes, 0u);

    // The state handed back is valid input for the same call and undoes the change: its attributes
    // are 0, so the privilege is off again.
    ASSERT_TRUE(AdjustTokenPrivileges(hToken, FALSE, &kPrevious, 0, nullptr, nullptr));
    EXPECT_FALSE(win32::IsPrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME));

    LUID kLuid;
    EXPECT_FALSE(LookupPrivilegeValueW(nullptr, L"SeMadeUpPrivilege", &kLuid));
    win32::InjectFault(L"AdjustTokenPrivileges", L"", ERROR_NOT_ALL_ASSIGNED, 1);
    // The injected fault copies that partial success: the call returns TRUE, yet the privilege
    // stays off.
    EXPECT_TRUE(AdjustTokenPrivileges(hToken, FALSE, &kNew, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
    EXPECT_FALSE(win32::IsPrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME));
    EXPECT_TRUE(CloseHandle(hToken));
    EXPECT_FALSE(CloseHandle(hToken));
}

TEST_F(SecurityTest, GrantingMergesIntoTheAccessListAndOwnersAreKept)
{
    MakeFile(L"C:\\f");
    PACL pOld = nullptr;
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(L"C:\\f", SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &pOld,
                                    nullptr, &pDescriptor),
              ERROR_SUCCESS);
    std::wstring strSid = win32::CurrentUserSid();
    EXPLICIT_ACCESS_W kAccess{};
    kAccess.grfAccessPermissions = GENERIC_ALL;
    kAccess.grfAccessMode = GRANT_ACCESS;
    kAccess.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    kAccess.Trustee.ptstrName = strSid.data();
    PACL pNew = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &kAccess, pOld, &pNew), ERROR_SUCCESS);
    // The file is named "C:\f", "C:\F" and "c:/f" in turn; all three must reach the same security
    // state.
    std::wstring strPath = L"C:\\F";
    ASSERT_EQ(SetNamedSecurityInfoW(strPath.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, pNew,
                                    nullptr),
              ERROR_SUCCESS);
    LocalFree(pNew);
    // pOld points into this descriptor, so it may be freed only after the merge has used it.
    LocalFree(pDescriptor);

    const win32::FileSecurity kSecurity = win32::GetFileSecurityState(L"c:/f");
    // The write passed the access list alone, so the owner must be unchanged.
    EXPECT_EQ(kSecurity.strOwner, L"S-1-5-32-544");
    EXPECT_EQ(kSecurity.kEntries,
              (std::vector<win32::AccessEntry>{
                  {L"S-1-5-18", GENERIC_ALL}, {L"S-1-5-32-544", GENERIC_ALL}, {strSid, GENERIC_ALL}}));
    std::wstring strMissing = L"C:\\none";
    EXPECT_EQ(SetNamedSecurityInfoW(strMissing.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, strSid.data(),
                                    nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(SecurityTest, AccountsAndTokenUserAgree)
{
    wchar_t szName[256];
    DWORD dwSize = 256;
    ASSERT_TRUE(GetUserNameW(szName, &dwSize));
    alignas(DWORD) BYTE sid[256];
    DWORD cbSid = sizeof sid;
    wchar_t szDomain[64];
    DWORD cchDomain = 64;
    SID_NAME_USE eUse;
    ASSERT_TRUE(LookupAccountNameW(nullptr, szName, sid, &cbSid, szDomain, &cchDomain, &eUse));
    EXPECT_EQ(cbSid, GetLengthSid(sid));
    EXPECT_FALSE(LookupAccountNameW(nullptr, L"nobody-here", sid, &cbSid, szDomain, &cchDomain, &eUse));
    EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);

    HANDLE hToken = OpenToken();
    alignas(TOKEN_USER) BYTE buffer[256];
    DWORD dwLength = 0;
    // Eight bytes cannot hold a TOKEN_USER and the SID it points to.
    EXPECT_FALSE(GetTokenInformation(hToken, TokenUser, buffer, 8, &dwLength));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_TRUE(GetTokenInformation(hToken, TokenUser, buffer, sizeof buffer, &dwLength));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid)),
              std::wstring(reinterpret_cast<const wchar_t*>(sid)));
    CloseHandle(hToken);
}

} // namespace
