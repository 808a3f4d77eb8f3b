#include "win32/PathMapper.h"

#include "win32/FolderNameCache.h"
#include "win32/MapPathClock.h"

#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace win32 {

namespace {

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

bool IsDriveLetter(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

bool Exists(const std::string& strNative)
{
    struct stat st;
    return ::lstat(strNative.c_str(), &st) == 0;
}

std::string Join(const std::string& strFolder, const std::string& strName)
{
    if (strFolder.empty())
        return strName;
    if (strFolder.back() == '/')
        return strFolder + strName;
    return strFolder + "/" + strName;
}

// Appends ToUtf8 of one name of a path; a name of ASCII characters only, the common
// case, is copied without the round trip through QString.
void AppendName(std::string& strOut, std::wstring_view strName)
{
    for (const wchar_t ch : strName) {
        if (static_cast<uint32_t>(ch) >= 0x80) {
            strOut += ToUtf8(std::wstring(strName));
            return;
        }
    }
    const size_t nAt = strOut.size();
    strOut.resize(nAt + strName.size());
    for (size_t i = 0; i < strName.size(); ++i)
        strOut[nAt + i] = static_cast<char>(strName[i]);
}

std::string NameToUtf8(std::wstring_view strName)
{
    std::string strResult;
    AppendName(strResult, strName);
    return strResult;
}

bool IsAscii(const std::string& strText)
{
    for (const char ch : strText)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

// Tells whether a name of a folder equals the component without regard to case, as
// CompareNoCase tells. Two names of ASCII characters only, the common case, are compared
// without converting them.
class CNameMatch
{
public:
    explicit CNameMatch(std::wstring_view strComponent)
        : m_strComponent(strComponent), m_strExact(NameToUtf8(strComponent)), m_bAscii(IsAscii(m_strExact))
    {}

    bool operator()(const char* pszName) const
    {
        if (m_bAscii) {
            size_t i = 0;
            for (; pszName[i] && static_cast<unsigned char>(pszName[i]) < 0x80; ++i) {
                if (i == m_strExact.size() || AsciiUpper(pszName[i]) != AsciiUpper(m_strExact[i]))
                    return false;
            }
            if (!pszName[i])
                return i == m_strExact.size();
        }
        if (!m_strUpper)
            m_strUpper =
                QString::fromWCharArray(m_strComponent.data(), static_cast<int>(m_strComponent.size())).toUpper();
        return QString::fromUtf8(pszName).toUpper() == *m_strUpper;
    }

    const std::string& Exact() const { return m_strExact; }

private:
    std::wstring_view m_strComponent;
    std::string m_strExact;
    bool m_bAscii;
    mutable std::optional<QString> m_strUpper; // made on first need
};

// The answer from the folder's kept names (see FolderNameCache.h) for the last component
// of a path in that folder: with no entry of that name (the component as written) or one
// (that entry, also when it is the component as written), whatever order the folder lists
// its names in. With two or more nothing is answered here (the one written wins when it
// exists, else the first one the folder lists). False when nothing is answered; with
// bKeptOnly also when the folder's names are not kept yet.
bool ResolveCaseFromKeptNames(const std::string& strFolder, const CNameMatch& kMatch, bool bKeptOnly,
                              std::string& strName)
{
    std::vector<std::string> kMatches;
    if (!FindFolderNames(strFolder, kMatch.Exact(), std::cref(kMatch), kMatches, bKeptOnly) || kMatches.size() > 1)
        return false;
    strName = kMatches.empty() ? kMatch.Exact() : kMatches.front();
    return true;
}

// The entry of the folder whose name equals the component without regard to case (the
// first one the listing yields), or the component itself when the folder holds no such
// entry. The exact spelling wins when it exists, unless bExactMissing says it does not.
// bKeptAsked: the folder's kept names were asked already for this component.
std::string ResolveCase(const std::string& strFolder, std::wstring_view strComponent, bool bExactMissing,
                        bool bKeptAsked)
{
    const CNameMatch kMatch(strComponent);
    if (!bExactMissing && Exists(Join(strFolder, kMatch.Exact())))
        return kMatch.Exact();
    std::string strName;
    if (!bKeptAsked && ResolveCaseFromKeptNames(strFolder, kMatch, false, strName))
        return strName;
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(strFolder.empty() ? "." : strFolder.c_str()), &::closedir);
    if (!pDir)
        return kMatch.Exact();
    while (const dirent* pEntry = ::readdir(pDir.get())) {
        if (kMatch(pEntry->d_name))
            return pEntry->d_name;
    }
    return kMatch.Exact();
}

} // namespace

std::string DriveRoot()
{
    const char* pszRoot = std::getenv(kDriveRootSetting);
    if (pszRoot && *pszRoot)
        return pszRoot;
    const char* pszData = std::getenv("XDG_DATA_HOME");
    if (pszData && *pszData)
        return std::string(pszData) + "/qvgoz/drives";
    const char* pszHome = std::getenv("HOME");
    return std::string(pszHome ? pszHome : "") + "/.local/share/qvgoz/drives";
}

std::string MapPath(const std::wstring& strPath)
{
    const CMapPathTimer kTimer;
    std::string strRoot;
    size_t nStart = 0;
    if (strPath.size() >= 2 && IsDriveLetter(strPath[0]) && strPath[1] == L':') {
        strRoot = DriveRoot() + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(strPath[0])));
        nStart = 2;
    } else if (!strPath.empty() && IsSeparator(strPath[0])) {
        strRoot = "/";
    }

    std::vector<std::wstring_view> kComponents;
    size_t nPos = nStart;
    while (nPos <= strPath.size()) {
        size_t nEnd = nPos;
        while (nEnd < strPath.size() && !IsSeparator(strPath[nEnd]))
            ++nEnd;
        const std::wstring_view strComponent = std::wstring_view(strPath).substr(nPos, nEnd - nPos);
        if (strComponent == L"..") {
            if (!kComponents.empty())
                kComponents.pop_back();
        } else if (!strComponent.empty() && strComponent != L".") {
            kComponents.push_back(strComponent);
        }
        nPos = nEnd + 1;
    }

    // The path as written, and where each component's name ends in it.
    std::string strResult = strRoot;
    strResult.reserve(strRoot.size() + strPath.size() + 1);
    std::vector<size_t> kEnds;
    kEnds.reserve(kComponents.size());
    for (const std::wstring_view strComponent : kComponents) {
        if (!strResult.empty() && strResult.back() != '/')
            strResult += '/';
        AppendName(strResult, strComponent);
        kEnds.push_back(strResult.size());
    }
    if (kComponents.empty())
        return strResult.empty() ? std::string(".") : strResult;
    const size_t nLast = kComponents.size() - 1;
    const std::string strParent = strResult.substr(0, nLast > 0 ? kEnds[nLast - 1] : strRoot.size());
    const CNameMatch kLastMatch(kComponents[nLast]);
    std::string strName;
    // A name in a folder whose names are kept is answered from them, at the cost of
    // checking the folder; walking the whole path is slow for a new name.
    if (ResolveCaseFromKeptNames(strParent, kLastMatch, true, strName))
        return Join(strParent, strName);
    // Most paths exist as written.
    if (Exists(strResult))
        return strResult;
    // The usual miss, a new name in a folder that exists: the folder's names answer
    // (finding them means the folder exists), and are kept from now on.
    if (ResolveCaseFromKeptNames(strParent, kLastMatch, false, strName))
        return Join(strParent, strName);

    // Every prefix of an existing path exists, so the components up to the deepest
    // existing prefix keep their spelling; from there each one is looked up in its
    // folder's listing, until one is missing (which the last one needs not be tested for).
    size_t nExisting = kComponents.size() - 1;
    while (nExisting > 0 && !Exists(strResult.substr(0, kEnds[nExisting - 1])))
        --nExisting;
    strResult.resize(nExisting > 0 ? kEnds[nExisting - 1] : strRoot.size());
    bool bResolving = true;
    for (size_t i = nExisting; i < kComponents.size(); ++i) {
        const std::string strName =
            bResolving ? ResolveCase(strResult, kComponents[i], i == nExisting, i == nLast && nExisting == nLast)
                       : NameToUtf8(kComponents[i]);
        strResult = Join(strResult, strName);
        bResolving = bResolving && i + 1 < kComponents.size() && Exists(strResult);
    }
    return strResult;
}

QString MapPathToQString(const std::wstring& strPath)
{
    return QFile::decodeName(QByteArray::fromStdString(MapPath(strPath)));
}

std::string ToUtf8(const std::wstring& strText)
{
    return QString::fromStdWString(strText).toUtf8().toStdString();
}

std::wstring FromUtf8(const std::string& strText)
{
    return QString::fromUtf8(strText.data(), static_cast<int>(strText.size())).toStdWString();
}

int CompareNoCase(const std::wstring& strLeft, const std::wstring& strRight)
{
    return QString::fromStdWString(strLeft).toUpper().compare(QString::fromStdWString(strRight).toUpper());
}

} // namespace win32
