/*
 * Copies the files of the package's "Figmora/" folder into the host's GoZ folder, either on
 * request or once per user. Both public functions run inside KT::Guarded and lead to Deploy, which
 * checks that GoZ is present, makes the target folder, settles whether existing files are replaced
 * and then handles the files one by one. GoZ_Config.txt is not copied but rewritten, so that its
 * PATH line names the program in the current folder. The first-time route also consults the user's
 * settings, and does so before it deploys.
 */
#include "plugin/GoZApplicationFiles.h"

#include "Quorvane/QuorvaneInterface.h"
#include "KTRegistryToolQU/RegistryInfo.h"

#include "foundation/FileOperations.h"
#include "foundation/FileSearch.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

#include "win32/FileApi.h"

#include <QDateTime>
#include <QDir>
#include <QObject>
#include <QSettings>

#include <string>

namespace {

const std::wstring kConfigFileName = L"GoZ_Config.txt";

// A null host means silence, so Deploy need not test it before each message.
void ShowMessage(QV::CQuorvaneInterface* pMessageHost, const QString& strText)
{
    if (pMessageHost == nullptr)
        return;
    (void)pMessageHost->UI()->MessageBox(strText, QString(), 0, QV::IUIService::ICON_WARNING, QV::IUIService::BUTTON_OK,
                                         0, QString());
}

// A deployment older than this is replaced as a whole.
QDateTime ForceDate()
{
    return QDateTime(QDate(2018, 8, 14), QTime(0, 0), Qt::LocalTime);
}

// The configuration line that names the running host program.
QByteArray HostPathLine()
{
    // QDir::currentPath() uses forward slashes, the line backslashes: with C:/Host as the current
    // folder the result is PATH = "C:\Host\Figmora.exe", in UTF-8.
    QString strFolder = QDir::currentPath();
    strFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return "PATH = \"" + strFolder.toUtf8() + "\\Figmora.exe\"";
}

bool IsFolder(const std::wstring& strPath)
{
    const DWORD dwAttributes = GetFileAttributesW(strPath.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The last write time of the file; invalid when it cannot be read.
QDateTime LastModified(const std::wstring& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA kInfo{};
    if (!GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &kInfo))
        return QDateTime();
    // FILETIME counts 100 ns steps since 1601; the Unix epoch is 11644473600 s later.
    const uint64_t nTicks =
        (uint64_t(kInfo.ftLastWriteTime.dwHighDateTime) << 32) | kInfo.ftLastWriteTime.dwLowDateTime;
    // Dividing by 10000 turns 100 ns steps into milliseconds: 116444736000000000 ticks become
    // 11644473600000 ms, and the subtraction leaves 0, the Unix epoch.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(nTicks / 10000) - 11644473600000LL);
}

// Writes the configuration file with its "PATH" lines replaced; the other lines are
// carried over byte for byte. Lines end with a line feed; a carriage return before it
// is dropped, as a text-mode read does.
bool WriteConfigFile(const std::wstring& strSource, const std::wstring& strTarget)
{
    std::string strText;
    if (!KTOK(ReadFileToString(strSource, strText)))
        return false;
    QByteArray kOut;
    // The text a\r\nb is written as a\nb\n, and an empty file stays empty. After a last line
    // without a line feed, nEnd + 1 passes the size and ends the loop.
    for (size_t nStart = 0; nStart < strText.size();) {
        const size_t nBreak = strText.find('\n', nStart);
        const size_t nEnd = nBreak == std::string::npos ? strText.size() : nBreak;
        QByteArray kLine(strText.data() + nStart, static_cast<int>(nEnd - nStart));
        if (nBreak != std::string::npos && kLine.endsWith('\r'))
            kLine.chop(1);
        nStart = nEnd + 1;
        const int nEquals = kLine.indexOf('=');
        // The comparison is exact after trimming: " PATH =x" matches, "Path=x" and "PATHS=x" do
        // not. A line without "=" is compared whole, so a bare PATH is replaced too.
        const bool bPath = (nEquals < 0 ? kLine : kLine.left(nEquals)).trimmed() == "PATH";
        kOut += (bPath ? HostPathLine() : kLine) + '\n';
    }
    return KTOK(WriteBufferToFile(strTarget, kOut.constData(), static_cast<size_t>(kOut.size())));
}

KT::Result Deploy(const std::wstring& strPluginFolder, const std::wstring& strPixologicFolder, bool bForce,
                  QV::CQuorvaneInterface* pMessageHost)
{
    if (!IsPathExist(strPixologicFolder) || !IsPathExist(strPixologicFolder + L"GoZBrush/GoZBrushFromApp.exe")) {
        if (pMessageHost == nullptr)
            return KTS_OK;
        ShowMessage(pMessageHost, QObject::tr("[QVGoZBursh] Please install ZBrush"));
        return KTE_FAIL;
    }

    const std::wstring strTargetFolder = strPixologicFolder + L"GoZApps/Figmora/";
    const std::wstring strSourceFolder = strPluginFolder + L"Figmora/";
    if (!IsFolder(strTargetFolder) && (!KTOK(CreateFolderPath(strTargetFolder)) || !IsFolder(strTargetFolder))) {
        ShowMessage(pMessageHost, QObject::tr("[QVGoZBursh] Fail to create dir"));
        return KTE_FAIL;
    }

    if (!bForce) {
        const QDateTime kMarkerTime = LastModified(strTargetFolder + L"GoZBrushToFG.exe");
        // A missing or unreadable marker gives an invalid time and leaves bForce false, so only
        // files not yet there are written.
        bForce = kMarkerTime.isValid() && kMarkerTime < ForceDate();
    }

    KT::CArrayList<std::wstring> kSources;
    KT_RETURN_IF_FAILED(CollectFiles(strSourceFolder, false, kSources, nullptr));
    for (const std::wstring& strSource : kSources) {
        const std::wstring strName = GetFileName(strSource);
        const std::wstring strTarget = strTargetFolder + strName;
        // bForce is settled before the loop, so replacing GoZBrushToFG.exe along the way does not
        // change how later files are treated.
        if (IsPathExist(strTarget) && !bForce)
            continue;
        const bool bDone = strName != kConfigFileName ? KTOK(CopyFile(strSource, strTarget, true))
                                                      : WriteConfigFile(strSource, strTarget);
        if (!bDone) {
            ShowMessage(pMessageHost, QObject::tr("[QVGoZBursh] Fail to copy necessary files"));
            return KTE_FAIL;
        }
    }
    return KTS_OK;
}

KT::Result DeployFirstTime(const QString& strPluginFolder, const QString& strPixologicFolder)
{
    QSettings kSettings(CRegistryInfo::CompanyName(), CRegistryInfo::ProductName());
    kSettings.beginGroup(QStringLiteral("FGGoz"));
    // Only the presence of the key counts; its value is not read here.
    const bool bDeployedBefore = kSettings.contains(QStringLiteral("ForceCopy"));
    if (!bDeployedBefore)
        kSettings.setValue(QStringLiteral("ForceCopy"), 0);
    kSettings.endGroup();
    if (bDeployedBefore)
        return KTS_OK;
    return Deploy(strPluginFolder.toStdWString(), strPixologicFolder.toStdWString(), true, nullptr);
}

} // namespace

KT::Result DeployGoZApplicationFiles(const QString& strPluginFolder, const QString& strPixologicFolder, bool bForce,
                                     QV::CQuorvaneInterface* pMessageHost)
{
    return KT::Guarded([&] {
        return Deploy(strPluginFolder.toStdWString(), strPixologicFolder.toStdWString(), bForce, pMessageHost);
    });
}

KT::Result DeployGoZApplicationFilesFirstTime(const QString& strPluginFolder, const QString& strPixologicFolder)
{
    return KT::Guarded([&] { return DeployFirstTime(strPluginFolder, strPixologicFolder); });
}
