/*
 * Walks the registry's ZBrush keys and picks or lists installations, and reads from a GoZ text
 * file which folder is configured. One walker, ForEachZBrushKey, opens the keys and passes each to
 * a visitor, which stops the walk by answering false. The two lookups of a single installation
 * share FindBestZBrush and differ only in the test a location must pass. Years come from
 * NormalizeZBrushVersion, so its parsing rules decide which installations count as supported and
 * which is newest.
 */
#include "ZBrushDiscovery.h"

#include "ZBrushInstallation.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/StringUtils.h"

#include "win32/Registry.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <functional>
#include <iterator>
#include <optional>

namespace {

const wchar_t* const kRootKeys[] = {L"SOFTWARE\\Maxon", L"SOFTWARE\\Pixologic"};
const wchar_t kGoZConfigPath[] = L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZ_Config.txt";
// Value buffers of 1024 bytes of UTF-16 text: 512 characters, however wide wchar_t is here.
constexpr size_t kValueBufferChars = 1024 / 2;
// Registry key names are limited to 255 characters, so a name always fits.
constexpr DWORD kNameBufferChars = 1024;
constexpr int kOldestSupportedYear = 2021;

// An open registry key, closed when it goes out of scope.
class CRegKey
{
public:
    CRegKey() = default;
    // Copying is disabled because two objects holding one handle would both close it.
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    ~CRegKey()
    {
        if (m_hKey != nullptr)
            RegCloseKey(m_hKey);
    }

    bool Open(HKEY hParent, const std::wstring& strSubKey)
    {
        // Call this once per object: a second success would overwrite the first handle without
        // closing it.
        return RegOpenKeyExW(hParent, strSubKey.c_str(), 0, KEY_READ, &m_hKey) == ERROR_SUCCESS;
    }

    // The text of a value read into a buffer of kValueBufferChars, up to its first NUL;
    // nothing when the value is missing, too long or not text.
    std::optional<std::wstring> ReadText(const wchar_t* pValueName) const
    {
        wchar_t aBuffer[kValueBufferChars] = {};
        DWORD dwType = 0;
        // The size counts bytes, not characters, both as the capacity passed in and as the length
        // handed back.
        DWORD dwSize = sizeof(aBuffer);
        if (RegQueryValueExW(m_hKey, pValueName, nullptr, &dwType, reinterpret_cast<BYTE*>(aBuffer), &dwSize) !=
            ERROR_SUCCESS)
            return std::nullopt;
        if (dwType != REG_SZ)
            return std::nullopt;
        // The stored data need not end with a NUL: take no more than was written.
        const size_t nChars = std::min<size_t>(dwSize / sizeof(wchar_t), std::size(aBuffer));
        std::wstring strText(aBuffer, nChars);
        // Without a NUL, find gives npos and substr keeps the whole text.
        return strText.substr(0, strText.find(L'\0'));
    }

    HKEY Handle() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// Calls kVisit with every opened ZBrush sub-key, "SOFTWARE\Maxon" first, in
// enumeration order. A visit that answers false stops the walk.
bool ForEachZBrushKey(const std::function<bool(const CRegKey&)>& kVisit)
{
    for (const wchar_t* pRoot : kRootKeys) {
        CRegKey kRoot;
        if (!kRoot.Open(HKEY_LOCAL_MACHINE, pRoot))
            continue;
        // The index starts again at 0 for each root, and any enumeration error, normally the end
        // of the keys, moves on to the next root.
        for (DWORD dwIndex = 0;; ++dwIndex) {
            wchar_t aName[kNameBufferChars] = {};
            // The call replaces this capacity with the length of the name, so it must be set again
            // on each turn.
            DWORD dwNameChars = kNameBufferChars;
            if (RegEnumKeyExW(kRoot.Handle(), dwIndex, aName, &dwNameChars, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            const std::wstring strName(aName, std::min<DWORD>(dwNameChars, kNameBufferChars));
            if (ToUpper(strName, std::locale::classic()).find(L"ZBRUSH") == std::wstring::npos)
                continue;
            CRegKey kInstallation;
            if (!kInstallation.Open(HKEY_LOCAL_MACHINE, std::wstring(pRoot) + L"\\" + strName))
                continue;
            if (!kVisit(kInstallation))
                return false;
        }
    }
    return true;
}

std::wstring WithoutTrailingBackslashes(std::wstring strPath)
{
    while (!strPath.empty() && strPath.back() == L'\\')
        strPath.pop_back();
    return strPath;
}

// The common walk of both lookups: the first-found installation of the highest year
// not below 2021 that kAccept takes.
KT::Result FindBestZBrush(std::wstring& strLocation, std::wstring& strTag,
                          const std::function<bool(const std::wstring& strLocation)>& kAccept)
{
    strLocation.clear();
    // The tag "0" stands for no result; VersionTagYear reads it as year 0, below any supported
    // year.
    strTag = L"0";
    int nBestYear = 0;
    bool bFound = false;
    ForEachZBrushKey([&](const CRegKey& kKey) {
        const std::optional<std::wstring> strVersion = kKey.ReadText(L"Version");
        if (!strVersion)
            return true;
        const ZBrushInstallation kFound = MakeZBrushInstallation(std::wstring(), *strVersion);
        // Equal years are skipped too, which makes the first one found win: with 2022, 2023 and
        // 2023 in walk order, the second is kept and the third fails because 2023 is not above
        // 2023.
        if (kFound.Year < kOldestSupportedYear || kFound.Year <= nBestYear)
            return true;
        const std::optional<std::wstring> strFoundLocation = kKey.ReadText(L"Location");
        // A rejected candidate leaves nBestYear alone. Otherwise a 2024 installation in another
        // folder would hide the accepted 2022 one.
        if (!strFoundLocation || !kAccept(*strFoundLocation))
            return true;
        strLocation = *strFoundLocation;
        strTag = ZBrushVersionTag(kFound);
        nBestYear = kFound.Year;
        bFound = true;
        // The walk goes on after a match, since a later key may hold a higher year.
        return true;
    });
    return bFound ? KTS_OK : KTE_FAIL;
}

// The folder GoZ's configuration names for ZBrush (see ReadGoZConfigZBrushFolder).
std::wstring ConfiguredZBrushFolder()
{
    std::string strText;
    if (!KTOK(ReadFileToString(kGoZConfigPath, strText)))
        return std::wstring();
    for (size_t nStart = 0; nStart < strText.size();) {
        const size_t nBreak = strText.find('\n', nStart);
        // The end lies past the line break, so nStart advances on every turn and the loop finishes
        // even on blank lines.
        const size_t nEnd = nBreak == std::string::npos ? strText.size() : nBreak + 1;
        const QString strLine = QString::fromUtf8(strText.data() + nStart, static_cast<int>(nEnd - nStart));
        nStart = nEnd;
        const int nExe = strLine.indexOf(QStringLiteral("ZBrush.exe"));
        if (nExe < 0)
            continue;
        const int nQuote = strLine.indexOf(QLatin1Char('"'));
        // The folder ends before the separator that precedes "ZBrush.exe"; a line
        // whose quote stands at or after that point names no folder.
        const int nLength = nExe - nQuote - 2;
        // For the line "C:\ZB\ZBrush.exe" with its quotes, nQuote is 0 and nExe is 7, so 5
        // characters from index 1 give C:\ZB. Without quotes, nQuote is -1 and nExe is 6, which
        // again gives 5 characters, now from index 0.
        return nLength > 0 ? strLine.mid(nQuote + 1, nLength).toStdWString() : std::wstring();
    }
    return std::wstring();
}

KT::Result CollectInstallations(KT::CArrayList<std::wstring>& kLocations, KT::CArrayList<std::wstring>& kVersions)
{
    KT::Result r = KTS_OK;
    ForEachZBrushKey([&](const CRegKey& kKey) {
        if (const std::optional<std::wstring> strVersion = kKey.ReadText(L"Version"))
            r = kVersions.Add(*strVersion);
        // The location is not added after a failed version, because a success here would overwrite
        // the error in r.
        if (const std::optional<std::wstring> strLocation = kKey.ReadText(L"Location"); strLocation && KTOK(r))
            r = kLocations.Add(WithoutTrailingBackslashes(*strLocation));
        return KTOK(r);
    });
    return r;
}

} // namespace

std::wstring NormalizeZBrushVersion(const std::wstring& strRawVersion)
{
    std::wstring strText = strRawVersion;
    // The order of the cuts matters: "2024_Beta" must lose its tail at "_" before the search for
    // "Beta", which would otherwise drop the year in front of it. "ZBrush 2022.0.8" becomes
    // "ZBrush 2022", whose second token is the answer.
    strText = strText.substr(0, strText.find(L'.'));
    strText = strText.substr(0, strText.find(L'_'));
    const std::wstring::size_type nBeta = strText.find(L"Beta");
    if (nBeta != std::wstring::npos)
        strText = strText.substr(nBeta + 4);

    std::wstring::size_type nStart = 0;
    while (nStart <= strText.size()) {
        std::wstring::size_type nEnd = strText.find(L' ', nStart);
        if (nEnd == std::wstring::npos)
            nEnd = strText.size();
        const std::wstring strToken = strText.substr(nStart, nEnd - nStart);
        // An empty token, as left by a leading or doubled blank, must not pass as all digits.
        // "Beta 2024 R1" is reduced to " 2024 R1", so its first token is empty and its second is
        // "2024".
        bool bDigits = !strToken.empty();
        for (wchar_t ch : strToken)
            bDigits = bDigits && std::iswdigit(static_cast<wint_t>(ch));
        if (bDigits)
            return strToken;
        nStart = nEnd + 1;
    }
    return std::wstring();
}

int VersionTagYear(const std::wstring& strTag)
{
    // Parsing stops at the first character that is not a digit, such as the "_" of a tag. Too
    // large a number saturates at the long long limits and is then clamped to int.
    const long long nValue = std::wcstoll(strTag.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

KT::Result ReadGoZConfigZBrushFolder(std::wstring& strFolder)
{
    strFolder.clear();
    return KT::Guarded([&] {
        strFolder = ConfiguredZBrushFolder();
        return KTS_OK;
    });
}

KT::Result EnumerateZBrushInstallations(KT::CArrayList<std::wstring>& kLocations,
                                        KT::CArrayList<std::wstring>& kVersions)
{
    (void)kLocations.RemoveAll();
    (void)kVersions.RemoveAll();
    return KT::Guarded([&] { return CollectInstallations(kLocations, kVersions); });
}

KT::Result GetGoZConfiguredZBrush(std::wstring& strLocation, std::wstring& strTag)
{
    return KT::Guarded([&] {
        const std::wstring strConfigured = ConfiguredZBrushFolder();
        if (strConfigured.empty())
            return KTE_FAIL;
        // The configured folder has already lost the separator before the program name, so only
        // the registry side needs its trailing backslashes removed.
        const std::wstring strWanted = ToUpper(strConfigured, std::locale::classic());
        return FindBestZBrush(strLocation, strTag, [&](const std::wstring& strFound) {
            return ToUpper(WithoutTrailingBackslashes(strFound), std::locale::classic()) == strWanted;
        });
    });
}

KT::Result GetNewestZBrush(std::wstring& strLocation, std::wstring& strTag)
{
    // The test accepts any location, but an installation whose Location cannot be read is still
    // passed over.
    return KT::Guarded([&] { return FindBestZBrush(strLocation, strTag, [](const std::wstring&) { return true; }); });
}

QString NoZBrushMessage()
{
    return QObject::tr("[QVGOZBursh] GoZ could not find a ZBrush to use. Install ZBrush 2021 or later and start GoZ "
                       "from ZBrush once, then try again.");
}
