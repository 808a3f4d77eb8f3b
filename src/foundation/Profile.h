#pragma once

#include "foundation/Result.h"

#include <SimpleIni.h>

#include <cstdint>
#include <memory>
#include <string>

namespace KT {

// An INI file loaded into memory, answering string and number lookups by section and
// key, names compared without regard to (ASCII) case. Only reads; never writes back.
// The file is UTF-8 (a leading byte-order mark skipped); lines starting with ";" or
// "#" are comments; blanks around names and values are dropped; one value per key.
class CProfile
{
public:
    CProfile();
    virtual ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // With bRead, loads the file: KTE_FILENOTFOUND when it does not exist, and then the
    // previous document stays and keeps answering. Otherwise the previous document is
    // dropped and replaced by the file's (or, without bRead, by an empty one). Every key
    // holding one of  \ LF " / : * ? < > |  or ending in a blank is also stored under
    // its MakeValidFileName form (which replaces a key of that name). KTS_OK; KTE_FAIL
    // when the file cannot be read or parsed, after which every lookup fails.
    Result Load(std::wstring strPath, bool bRead);

    // The value of the key, with one pair of enclosing double quotes removed. KTE_FAIL
    // when nothing is loaded, the last load failed, or the section or key is missing
    // (the out string is then unchanged).
    Result GetStringValue(std::wstring& strValue, std::wstring strSection, std::wstring strKey);

    // nDefault goes into nValue first; then the value text read as WStringToUInt64 (0
    // when it does not start with a number). Failures as GetStringValue, the default
    // then left in place.
    Result GetUInt64Value(uint64_t& nValue, std::wstring strSection, std::wstring strKey, uint64_t nDefault);

private:
    std::wstring m_strPath;
    std::unique_ptr<CSimpleIniA> m_pIni;
    int32_t m_nLastError = 0; // SimpleIni's result of the last load
};

} // namespace KT
