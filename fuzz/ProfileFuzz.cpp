// The INI profile over any bytes, with lookups of keys the GoZ files hold.

#include "FuzzDrive.h"

#include "foundation/Profile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::wstring strPath = L"C:\\Profile\\profile.ini";
    fuzz::WriteDriveFile(strPath, pData, nSize);
    KT::CProfile kProfile;
    // Bytes the loader refuses are a normal outcome, so the lookups below run only on a profile
    // that loaded.
    if (!KTOK(kProfile.Load(strPath, true)))
        return 0;
    for (const wchar_t* pszSection : {L"", L"General", L"Settings"}) {
        for (const wchar_t* pszKey : {L"GOZ_OBJECT_LIST", L"PATH", L"Value", L"a/b", L"key "}) {
            // Lookup results are dropped, since arbitrary input may lack the key or hold no number
            // there; the target checks only that each lookup returns without crashing.
            std::wstring strValue;
            (void)kProfile.GetStringValue(strValue, pszSection, pszKey);
            uint64_t nValue = 0;
            (void)kProfile.GetUInt64Value(nValue, pszSection, pszKey, 7);
        }
    }
    return 0;
}
