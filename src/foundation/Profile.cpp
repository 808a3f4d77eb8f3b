/*
 * Loads an INI file into a SimpleIni document and answers lookups from it. Load reads the bytes,
 * lets SimpleIni parse them and then adds the normalised key names; lookups go to that document
 * alone, not to the file. Names and values are wide strings outside and UTF-8 inside, converted on
 * the way in and out. The document pointer and the last error are shared: both must be good before
 * a lookup gets through, so Load has to succeed first.
 */
#include "foundation/Profile.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/StringUtils.h"

#include "win32/FileApi.h"

#include <QString>

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace KT {

namespace {

std::string Utf8(const std::wstring& strText)
{
    return QString::fromStdWString(strText).toUtf8().toStdString();
}

std::wstring Wide(const char* pszText)
{
    return QString::fromUtf8(pszText).toStdWString();
}

// Reads the whole file into the document: SimpleIni's result (SI_FILE, SI_NOMEM, ...).
int32_t ReadInto(CSimpleIniA& kIni, const std::wstring& strPath)
{
    FILE* pFile = nullptr;
    // Binary mode matters: the length from ftell is compared with the bytes fread delivers, and
    // text mode would shorten each CR LF pair and make them differ.
    if (_wfopen_s(&pFile, strPath.c_str(), L"rb") != 0 || !pFile)
        return SI_FILE;
    // Closes the stream on each of the returns below.
    std::unique_ptr<FILE, int (*)(FILE*)> kFile(pFile, &std::fclose);
    if (std::fseek(pFile, 0, SEEK_END) != 0)
        return SI_FILE;
    const long nLength = std::ftell(pFile);
    if (nLength < 0 || std::fseek(pFile, 0, SEEK_SET) != 0)
        return SI_FILE;
    // One byte more than the file holds, for the terminator; an empty file thus still gets a
    // buffer, and its read of 0 bytes counts as complete.
    std::unique_ptr<char[]> pBuffer(new (std::nothrow) char[static_cast<size_t>(nLength) + 1]);
    if (!pBuffer)
        return SI_NOMEM;
    const size_t nSize = static_cast<size_t>(nLength);
    if (std::fread(pBuffer.get(), 1, nSize, pFile) != nSize)
        return SI_FILE;
    pBuffer[nSize] = '\0';
    return kIni.LoadData(pBuffer.get(), nSize);
}

// Stores every key's value again under its MakeValidFileName form, in file order,
// from the values as loaded.
void NormaliseKeys(CSimpleIniA& kIni)
{
    CSimpleIniA::TNamesDepend kSections;
    kIni.GetAllSections(kSections);
    // Load order decides collisions: "a:b" and "a?b" both become "a_b", and the one later in the
    // file wins because its SetValue comes last.
    kSections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry& kSection : kSections) {
        const std::string strSection = kSection.pItem;
        CSimpleIniA::TNamesDepend kKeys;
        kIni.GetAllKeys(strSection.c_str(), kKeys);
        kKeys.sort(CSimpleIniA::Entry::LoadOrder());
        // Names and values are copied here first, so the document is not changed while its keys
        // are still being read.
        std::vector<std::pair<std::string, std::string>> kRenamed;
        for (const CSimpleIniA::Entry& kKey : kKeys) {
            const std::string strNormalised = Utf8(MakeValidFileName(Wide(kKey.pItem)));
            if (strNormalised != kKey.pItem)
                kRenamed.emplace_back(strNormalised, kIni.GetValue(strSection.c_str(), kKey.pItem, ""));
        }
        for (const auto& [strKey, strValue] : kRenamed)
            kIni.SetValue(strSection.c_str(), strKey.c_str(), strValue.c_str());
    }
}

} // namespace

CProfile::CProfile() = default;
CProfile::~CProfile() = default;

Result CProfile::Load(std::wstring strPath, bool bRead)
{
    try {
        // Tested before any member changes, which is what lets the previous document survive a
        // missing file.
        if (bRead && !IsPathExist(strPath))
            return KTE_FILENOTFOUND;
        m_strPath = strPath;
        m_pIni.reset();
        // The flags select UTF-8 text, a single value per key and no multi-line values. With a
        // single value, the SetValue in NormaliseKeys replaces instead of adding a second entry.
        m_pIni.reset(new (std::nothrow) CSimpleIniA(true, false, false));
        if (!m_pIni)
            return KTE_FAIL;
        m_nLastError = SI_OK;
        if (!bRead)
            return KTS_OK;
        m_nLastError = ReadInto(*m_pIni, m_strPath);
        if (m_nLastError >= 0)
            NormaliseKeys(*m_pIni);
    } catch (...) {
        // An exception becomes a negative code, so the check below drops a half-built document as
        // it does after a failed read.
        m_nLastError = SI_NOMEM;
    }
    if (m_nLastError < 0) {
        m_pIni.reset();
        return KTE_FAIL;
    }
    return KTS_OK;
}

Result CProfile::GetStringValue(std::wstring& strValue, std::wstring strSection, std::wstring strKey)
{
    if (!m_pIni || m_nLastError < 0)
        return KTE_FAIL;
    return Guarded([&] {
        const char* pszValue = m_pIni->GetValue(Utf8(strSection).c_str(), Utf8(strKey).c_str(), nullptr);
        if (!pszValue)
            return KTE_FAIL;
        std::wstring strText = Wide(pszValue);
        // The size test keeps a lone quote, which is both front and back, from being stripped; a
        // value of two quotes becomes empty text.
        if (strText.size() >= 2 && strText.front() == L'"' && strText.back() == L'"')
            strText = strText.substr(1, strText.size() - 2);
        strValue = std::move(strText);
        return KTS_OK;
    });
}

Result CProfile::GetUInt64Value(uint64_t& nValue, std::wstring strSection, std::wstring strKey, uint64_t nDefault)
{
    // Set before the lookup because the macro returns early on failure. A key that exists but
    // holds "abc" does not keep the default: it gives 0 and KTS_OK.
    nValue = nDefault;
    std::wstring strText;
    KT_RETURN_IF_FAILED(GetStringValue(strText, std::move(strSection), std::move(strKey)));
    nValue = WStringToUInt64(std::move(strText));
    return KTS_OK;
}

} // namespace KT
