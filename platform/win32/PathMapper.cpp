#include "win32/PathMapper.h"

#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <memory>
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

// The entry of the folder whose name equals the component without regard to case,
// or the component itself when the folder holds no such entry.
std::string ResolveCase(const std::string& strFolder, const std::wstring& strComponent)
{
    const std::string strExact = ToUtf8(strComponent);
    if (Exists(Join(strFolder, strExact)))
        return strExact;
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(strFolder.empty() ? "." : strFolder.c_str()),
                                                   &::closedir);
    if (!pDir)
        return strExact;
    while (const dirent* pEntry = ::readdir(pDir.get()))
    {
        if (CompareNoCase(FromUtf8(pEntry->d_name), strComponent) == 0)
            return pEntry->d_name;
    }
    return strExact;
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
    std::string strRoot;
    size_t nStart = 0;
    if (strPath.size() >= 2 && IsDriveLetter(strPath[0]) && strPath[1] == L':')
    {
        strRoot = DriveRoot() + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(strPath[0])));
        nStart = 2;
    }
    else if (!strPath.empty() && IsSeparator(strPath[0]))
    {
        strRoot = "/";
    }

    std::vector<std::wstring> kComponents;
    size_t nPos = nStart;
    while (nPos <= strPath.size())
    {
        size_t nEnd = nPos;
        while (nEnd < strPath.size() && !IsSeparator(strPath[nEnd]))
            ++nEnd;
        std::wstring strComponent = strPath.substr(nPos, nEnd - nPos);
        if (strComponent == L"..")
        {
            if (!kComponents.empty())
                kComponents.pop_back();
        }
        else if (!strComponent.empty() && strComponent != L".")
        {
            kComponents.push_back(std::move(strComponent));
        }
        nPos = nEnd + 1;
    }

    std::string strResult = strRoot;
    bool bResolving = true;
    for (const std::wstring& strComponent : kComponents)
    {
        const std::string strName = bResolving ? ResolveCase(strResult, strComponent) : ToUtf8(strComponent);
        strResult = Join(strResult, strName);
        bResolving = bResolving && Exists(strResult);
    }
    return strResult.empty() ? std::string(".") : strResult;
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
