#include "plugin/GoZApplicationFiles.h"

#include "Quorvane/QuorvaneInterface.h"
#include "KTRegistryToolQU/RegistryInfo.h"

#include "foundation/Guarded.h"

#include "win32/PathMapper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSettings>

namespace {

const QString kConfigFileName = QStringLiteral("GoZ_Config.txt");

QString Native(const QString& strPath)
{
    return win32::MapPathToQString(strPath.toStdWString());
}

void ShowMessage(QV::CQuorvaneInterface* pMessageHost, const QString& strText)
{
    if (pMessageHost == nullptr)
        return;
    (void)pMessageHost->UI()->MessageBox(strText, QString(), 0, QV::IUIService::ICON_WARNING,
                                         QV::IUIService::BUTTON_OK, 0, QString());
}

// A deployment older than this is replaced as a whole.
QDateTime ForceDate()
{
    return QDateTime(QDate(2018, 8, 14), QTime(0, 0), Qt::LocalTime);
}

// The configuration line that names the running host program.
QByteArray HostPathLine()
{
    QString strFolder = QDir::currentPath();
    strFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return "PATH = \"" + strFolder.toUtf8() + "\\Figmora.exe\"";
}

// Writes the configuration file with its "PATH" lines replaced; the other lines are
// carried over byte for byte.
bool WriteConfigFile(const QString& strSource, const QString& strTarget)
{
    QFile kSource(strSource);
    QFile kTarget(strTarget);
    if (!kSource.open(QIODevice::ReadOnly | QIODevice::Text) ||
        !kTarget.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    while (!kSource.atEnd())
    {
        QByteArray kLine = kSource.readLine();
        if (kLine.endsWith('\n'))
            kLine.chop(1);
        const int nEquals = kLine.indexOf('=');
        const bool bPath = (nEquals < 0 ? kLine : kLine.left(nEquals)).trimmed() == "PATH";
        if (kTarget.write(bPath ? HostPathLine() : kLine) < 0 || kTarget.write("\n") < 0)
            return false;
    }
    return kTarget.flush();
}

KT::Result Deploy(const QString& strPluginFolder, const QString& strPixologicFolder, bool bForce,
                  QV::CQuorvaneInterface* pMessageHost)
{
    if (!QFileInfo::exists(Native(strPixologicFolder)) ||
        !QFileInfo::exists(Native(strPixologicFolder + QStringLiteral("GoZBrush/GoZBrushFromApp.exe"))))
    {
        if (pMessageHost == nullptr)
            return KTS_OK;
        ShowMessage(pMessageHost, QObject::tr("[QVGoZBursh] Please install ZBrush"));
        return KTE_FAIL;
    }

    const QString strTargetFolder = strPixologicFolder + QStringLiteral("GoZApps/Figmora/");
    const QString strSourceFolder = strPluginFolder + QStringLiteral("Figmora/");
    if (!QFileInfo(Native(strTargetFolder)).isDir() && !QDir().mkpath(Native(strTargetFolder)))
    {
        ShowMessage(pMessageHost, QObject::tr("[QVGoZBursh] Fail to create dir"));
        return KTE_FAIL;
    }

    if (!bForce)
    {
        const QFileInfo kMarker(Native(strTargetFolder + QStringLiteral("GoZBrushToFG.exe")));
        bForce = kMarker.exists() && kMarker.lastModified() < ForceDate();
    }

    const QStringList kNames = QDir(Native(strSourceFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& strName : kNames)
    {
        const QString strSource = Native(strSourceFolder + strName);
        const QString strTarget = Native(strTargetFolder + strName);
        const bool bTargetExists = QFileInfo::exists(strTarget);
        if (bTargetExists && !bForce)
            continue;
        bool bDone = false;
        if (strName != kConfigFileName)
        {
            if (bTargetExists)
                QFile::remove(strTarget);
            bDone = QFile::copy(strSource, strTarget);
        }
        else
        {
            bDone = WriteConfigFile(strSource, strTarget);
        }
        if (!bDone)
        {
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
    const bool bDeployedBefore = kSettings.contains(QStringLiteral("ForceCopy"));
    if (!bDeployedBefore)
        kSettings.setValue(QStringLiteral("ForceCopy"), 0);
    kSettings.endGroup();
    if (bDeployedBefore)
        return KTS_OK;
    return Deploy(strPluginFolder, strPixologicFolder, true, nullptr);
}

} // namespace

KT::Result DeployGoZApplicationFiles(const QString& strPluginFolder, const QString& strPixologicFolder, bool bForce,
                                     QV::CQuorvaneInterface* pMessageHost)
{
    return KT::Guarded([&] { return Deploy(strPluginFolder, strPixologicFolder, bForce, pMessageHost); });
}

KT::Result DeployGoZApplicationFilesFirstTime(const QString& strPluginFolder, const QString& strPixologicFolder)
{
    return KT::Guarded([&] { return DeployFirstTime(strPluginFolder, strPixologicFolder); });
}
