#include "zbrush/ExportMachine.h"

#include "win32/PathMapper.h"
#include "win32/Process.h"
#include "win32/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdlib>

namespace standin {

CExportMachine::CExportMachine()
{
    m_strSocket = "figmora-standin-goz-" + QString::number(QCoreApplication::applicationPid());
    ::setenv("QVGOZ_STANDIN_RUN_LOG", m_kFiles.filePath("runs.txt").toUtf8().constData(), 1);
    ::setenv("QVGOZ_STANDIN_HOST_SOCKET", m_strSocket.toUtf8().constData(), 1);
    ::unsetenv("public");
    m_kMachine.Register(L"SOFTWARE\\Maxon", L"ZBrush 2023", std::wstring(L"2023.1.0"), kZBrushFolder);
    m_kMachine.InstallZBrush(kZBrushFolder);
    m_kMachine.WriteGoZConfigFolder(kZBrushFolder);
    CZBrushFixture::WriteFile(L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZBrushFromApp.exe", "GoZ");
    QDir().mkpath(Native(kProject));
    QDir().mkpath(Native(L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp"));
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                             L"Main Program", L"C:\\Program Files\\Kestaran\\Figmora\\Figmora.exe");
    // The plug-in module keeps a registry of its own, loaded from this file at first use.
    const QString strRegistry = m_kFiles.filePath("registry.ini");
    (void)win32::SaveRegistryFile(strRegistry.toStdString());
    ::setenv(win32::kRegistryFileSetting, strRegistry.toUtf8().constData(), 1);
}

CExportMachine::~CExportMachine()
{
    // The stand-in programs run detached; their files live in this machine's folders,
    // which go away with it, and a stand-in ZBrush still running would make the next
    // machine's plug-in ask the user to close ZBrush.
    QElapsedTimer kTimer;
    kTimer.start();
    while (kTimer.elapsed() < 10000 &&
           (win32::IsProcessRunningOnMachine(L"ZBrush.exe") || win32::IsProcessRunningOnMachine(L"GoZBrushToFG.exe") ||
            win32::IsProcessRunningOnMachine(L"GoZMakeObjectPath.exe")))
        QThread::msleep(10);
    ::unsetenv(win32::kRegistryFileSetting);
    ::unsetenv("QVGOZ_STANDIN_HOST_SOCKET");
    ::unsetenv("QVGOZ_STANDIN_RUN_LOG");
}

QStringList CExportMachine::GetRuns() const
{
    QFile kFile(m_kFiles.filePath("runs.txt"));
    if (!kFile.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(kFile.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString CExportMachine::Native(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

} // namespace standin
