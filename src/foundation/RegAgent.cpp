/*
 * Reads registry values through whichever registry view has the key first. QueryValue does the
 * opening, reading and closing; GetStringValue calls it twice, for the size and then for the data.
 * The root key, sub-key and view mode are members read at each query, so they must be set
 * beforehand and a change affects the next call.
 */
#include "foundation/RegAgent.h"

#include "foundation/Guarded.h"

#include <cstring>
#include <vector>

namespace KT {

namespace {

// The access masks tried, in order, for a view mode; null-terminated by 0.
const REGSAM* ViewAttempts(int32_t nViewMode)
{
    // The 0 at the end stops the loop in QueryValue, so no mask before it may be 0.
    static const REGSAM kDefaultFirst[] = {KEY_QUERY_VALUE, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                                           KEY_QUERY_VALUE | KEY_WOW64_32KEY, 0};
    static const REGSAM k64First[] = {KEY_QUERY_VALUE | KEY_WOW64_64KEY, KEY_QUERY_VALUE | KEY_WOW64_32KEY, 0};
    static const REGSAM k32First[] = {KEY_QUERY_VALUE | KEY_WOW64_32KEY, KEY_QUERY_VALUE | KEY_WOW64_64KEY, 0};
    static const REGSAM kNone[] = {0};
    switch (nViewMode) {
    case 0:
        return kDefaultFirst;
    case 1:
        return k64First;
    case 2:
        return k32First;
    default:
        return kNone;
    }
}

} // namespace

CRegAgent::~CRegAgent() = default;

void CRegAgent::SetRootKey(int32_t nRootKey)
{
    m_hRootKey = win32::PredefinedKey(nRootKey);
}

Result CRegAgent::QueryValue(std::wstring strName, uint32_t* pType, void* pData, uint32_t* pcbData)
{
    if (strName.empty())
        return KTE_INVALIDARG;
    // Declared outside the guarded lambda so that the handle can still be closed after an
    // exception.
    HKEY hKey = nullptr;
    const Result r = Guarded([&] {
        // Stops at the first view that has the key. If the value is missing there, the remaining
        // views are not tried.
        for (const REGSAM* pAccess = ViewAttempts(m_nViewMode); *pAccess && !hKey; ++pAccess) {
            if (RegOpenKeyExW(m_hRootKey, m_strSubKey.c_str(), 0, *pAccess, &hKey) != ERROR_SUCCESS)
                hKey = nullptr;
        }
        if (!hKey)
            return KTE_IOFAIL;
        const LSTATUS nStatus =
            RegQueryValueExW(hKey, strName.c_str(), nullptr, pType, static_cast<BYTE*>(pData), pcbData);
        return nStatus == ERROR_SUCCESS ? KTS_OK : KTE_IOFAIL;
    });
    // Closed whether the query answered or threw.
    if (hKey)
        RegCloseKey(hKey);
    return r;
}

Result CRegAgent::GetStringValue(std::wstring strName, std::wstring& strValue)
{
    return Guarded([&] {
        uint32_t nType = REG_NONE;
        uint32_t nSize = 0;
        // With no buffer this only fetches the size. Should the value grow before the second
        // query, the buffer is too small and that query fails.
        KT_RETURN_IF_FAILED(QueryValue(strName, &nType, nullptr, &nSize));
        std::vector<BYTE> kData(nSize);
        KT_RETURN_IF_FAILED(QueryValue(strName, &nType, kData.data(), &nSize));
        if (nType != REG_SZ)
            return KTE_IOFAIL;
        // The size is in bytes, so an odd trailing byte is dropped: 7 bytes give 3 characters.
        std::wstring strText(nSize / sizeof(wchar_t), L'\0');
        if (!strText.empty())
            std::memcpy(strText.data(), kData.data(), strText.size() * sizeof(wchar_t));
        // Assigning through c_str() cuts at the first NUL. Registry text may be stored with or
        // without one; strText supplies its own terminator in the second case.
        strValue = strText.c_str();
        return KTS_OK;
    });
}

} // namespace KT
