#include "AutoTestJob.h"

#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "zbrush/ExportMachine.h"

#include "win32/PathMapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace standin {

int RunAutoTestJob(const QString& strPluginFolder, const QString& strHostPath, QTextStream& kOut)
{
    // Locals die in reverse order: the library goes first, then the host the plug-in was
    // initialised with, then the machine.
    const CExportMachine kMachine;
    CStandinHost kHost;
    std::string strError;
    if (!KTOK(LoadSceneFile(QVGOZ_SAMPLE_SCENE, kHost.GetScene(), &strError))) {
        kOut << "The sample scene does not load: " << QString::fromStdString(strError) << "\n";
        return 1;
    }
    CPluginLibrary kLibrary;
    if (!KTOK(kLibrary.Load(strPluginFolder)) ||
        !KTOK(kLibrary.GetPlugin()->Initialize(strPluginFolder, QString(), &kHost))) {
        kOut << "The plug-in does not load from " << strPluginFolder << "\n";
        return 1;
    }
    QV::CPluginInterface* pPlugin = kLibrary.GetPlugin();

    const std::wstring strHost = strHostPath.isEmpty() ? L"C:\\AutoTest\\request.log" : strHostPath.toStdWString();
    (void)QDir().mkpath(QFileInfo(win32::MapPathToQString(strHost)).absolutePath());
    QV::CAutoTestRequest kRequest;
    KT::CArrayList<std::wstring> kNames;
    if (!KTOK(kNames.Add(kHost.GetFile().m_strPluginTestName)) || !KTOK(kRequest.Insert(pPlugin, kNames, true)))
        return 1;
    kOut << "Host asks for the auto-test \"" << QString::fromStdWString(kHost.GetFile().m_strPluginTestName)
         << "\" with the host path " << QString::fromStdWString(strHost) << "\n";
    // The reports are read right after this, so the test has to run inside the emit, through a
    // direct connection.
    emit kHost.GetEventSender()->RunAutoTestForPlugins(kRequest, QString::fromStdWString(strHost));

    const auto& kReports = kHost.GetFile().m_kAutoTestReports;
    if (kReports.empty()) {
        kOut << "The plug-in reported nothing.\n";
        return 1;
    }
    kOut << "Report: " << QString::fromStdWString(kReports.front().first) << "\n";
    QFile kReport(win32::MapPathToQString(kReports.front().first));
    if (!kReport.open(QIODevice::ReadOnly)) {
        kOut << "The report cannot be read.\n";
        return 1;
    }
    const QString strReport = QString::fromUtf8(kReport.readAll());
    kOut << strReport;
    // Looks for the totals line of Qt Test. The leading comma and blank matter: ", 10 failed,"
    // does not match, while a bare "0 failed" would be found in it.
    return strReport.contains(", 0 failed,") ? 0 : 1;
}

} // namespace standin
