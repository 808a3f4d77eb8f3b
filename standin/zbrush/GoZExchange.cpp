/*
 * Locates and accesses the files through which ZBrush and the host exchange meshes. The folder
 * functions build on each other from the public folder, and the info file in the application
 * folder names the object list that is then read or written. Paths stay in Windows form until a
 * file or folder is opened, when Native maps them. Nothing is cached, so each call sees the
 * current environment and files.
 */
#include "GoZExchange.h"

#include "win32/PathMapper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

namespace zbrush {

namespace {

QString Native(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

} // namespace

std::wstring PublicFolder()
{
    // The default applies only when the setting is absent; one that is set but empty gives an
    // empty folder.
    return qEnvironmentVariable("public", QStringLiteral("C:\\Users\\Public")).toStdWString();
}

std::wstring PixologicFolder()
{
    return PublicFolder() + L"\\Pixologic\\";
}

std::wstring ApplicationFolder()
{
    return PixologicFolder() + L"GoZApps\\Figmora\\";
}

std::string ReadBytes(const std::wstring& strPath)
{
    QFile kFile(Native(strPath));
    // A missing file and an empty one give the same answer, so callers cannot tell them apart.
    return kFile.open(QIODevice::ReadOnly) ? kFile.readAll().toStdString() : std::string();
}

bool WriteBytes(const std::wstring& strPath, const std::string& strBytes)
{
    QFile kFile(Native(strPath));
    return kFile.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           kFile.write(strBytes.data(), static_cast<qint64>(strBytes.size())) == static_cast<qint64>(strBytes.size());
}

std::wstring ReadInfoValue(const std::wstring& strFile, const std::string& strKey)
{
    std::istringstream kIn(ReadBytes(strFile));
    std::string strLine;
    while (std::getline(kIn, strLine)) {
        // Only the first "=" splits the line, so a value may contain more of them. "KEY = a=b"
        // gives the key "KEY" and the value "a=b"; trimming also drops a carriage return. The
        // first matching line wins.
        const std::string::size_type nEquals = strLine.find('=');
        if (nEquals == std::string::npos)
            continue;
        if (QString::fromStdString(strLine.substr(0, nEquals)).trimmed().toStdString() == strKey)
            return QString::fromStdString(strLine.substr(nEquals + 1)).trimmed().toStdWString();
    }
    return std::wstring();
}

std::wstring ObjectListPath()
{
    const std::wstring strName = ReadInfoValue(ApplicationFolder() + L"GoZ_Info.txt", "GOZ_OBJECT_LIST");
    return strName.empty() ? std::wstring() : ApplicationFolder() + strName;
}

std::vector<std::wstring> ReadObjectList()
{
    std::vector<std::wstring> kEntries;
    const std::wstring strPath = ObjectListPath();
    if (strPath.empty())
        return kEntries;
    std::istringstream kIn(ReadBytes(strPath));
    std::string strToken;
    // Any white space ends an entry, so an entry cannot contain a blank, and empty lines yield
    // nothing.
    while (kIn >> strToken)
        kEntries.push_back(win32::FromUtf8(strToken));
    return kEntries;
}

bool WriteObjectList(const std::vector<std::wstring>& kEntries)
{
    std::string strText;
    for (const std::wstring& strEntry : kEntries)
        strText += win32::ToUtf8(strEntry) + "\n";
    // Without a known list path nothing is written and the answer is false. An empty kEntries is
    // valid and truncates the list to an empty file.
    const std::wstring strPath = ObjectListPath();
    return !strPath.empty() && WriteBytes(strPath, strText);
}

std::wstring FindExchangeFolder()
{
    const std::wstring strDocuments = PublicFolder() + L"\\Documents";
    const QDir kDocuments(Native(strDocuments));
    std::wstring strFound;
    QDateTime kNewest;
    for (const QString& strData : kDocuments.entryList({"ZBrushData*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::wstring strFolder = strDocuments + L"\\" + strData.toStdWString() + L"\\Temp\\FGGoZ";
        const QFileInfo kSettings(Native(strFolder + L"\\GoZ.json"));
        // A folder counts only if it holds "GoZ.json". The first such folder is taken whatever its
        // time, as kNewest is not set yet; later ones must be strictly newer, so a tie keeps the
        // earlier one.
        if (kSettings.exists() && (strFound.empty() || kSettings.lastModified() > kNewest)) {
            strFound = strFolder;
            kNewest = kSettings.lastModified();
        }
    }
    return strFound;
}

} // namespace zbrush
