#pragma once

#include "foundation/Result.h"

#include "win32/Registry.h"

#include <cstdint>
#include <string>

namespace KT {

// Reads one value of a registry key, trying the registry views in the order the view
// mode names. The key is opened and closed inside each query; no handle is kept.
class CRegAgent
{
public:
    virtual ~CRegAgent();

    // Stores the predefined key given by its 32-bit value (0x80000002 for
    // HKEY_LOCAL_MACHINE), widened with sign to the handle.
    void SetRootKey(int32_t nRootKey);

    // Opens the sub-key (see m_nViewMode) and reads the value with RegQueryValueExW:
    // the type and the size in bytes go in from and out to *pType and *pcbData, the
    // data to pData; each pointer may be null. KTE_INVALIDARG for an empty name
    // (nothing is opened); KTE_IOFAIL when no view has the key, the value is missing
    // or the buffer is too small (*pcbData then holds the size needed); KTE_OUTOFMEMORY;
    // else KTS_OK.
    Result QueryValue(std::wstring strName, uint32_t* pType, void* pData, uint32_t* pcbData);

    // Reads a REG_SZ value: the text up to its first NUL or the end of the data.
    // KTE_IOFAIL for another type; a failing query's code. The out string is changed
    // only on success.
    Result GetStringValue(std::wstring strName, std::wstring& strValue);

    // The path of the key below the root; set before a query.
    std::wstring m_strSubKey;
    // The order of the views tried: 0 the default view, then the 64-bit, then the
    // 32-bit view; 1 the 64-bit, then the 32-bit view; 2 the 32-bit, then the 64-bit
    // view; any other value opens nothing (every query fails).
    int32_t m_nViewMode = 0;
    // The predefined key below which the sub-key is opened.
    HKEY m_hRootKey = HKEY_LOCAL_MACHINE;
};

} // namespace KT
