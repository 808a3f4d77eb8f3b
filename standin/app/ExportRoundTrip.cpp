#include "ExportRoundTrip.h"

#include "host/GozMeshFile.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"

#include "QVPluginQt/EventSender.h"

#include "win32/PathMapper.h"
#include "win32/RegistryStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace standin {

namespace {

const std::wstring kZBrushFolder = L"C:\\Program Files\\Maxon ZBrush 2023";
const std::wstring kExchange = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ";
const std::wstring kProject = L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\";

QString Native(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

void PrintTree(const std::wstring& strFolder, QTextStream& kOut)
{
    const QDir kRoot(Native(strFolder));
    QStringList kEntries;
    QDirIterator kIt(kRoot.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (kIt.hasNext()) {
        const QString strPath = kIt.next();
        kEntries << kRoot.relativeFilePath(strPath) + (kIt.fileInfo().isDir() ? "/" : "");
    }
    kEntries.sort();
    for (const QString& strEntry : kEntries)
        kOut << "      " << QString(strEntry).replace('/', '\\') << "\n";
}

} // namespace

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

int RunExportHalf(CStandinHost& kHost, const CExportMachine& kMachine, QAction* pGoZ,
                  const std::vector<CHostObject*>& kProps, QTextStream& kOut)
{
    if (!pGoZ || !kHost.ListenForGoZReturns(kMachine.GetSocketName())) {
        kOut << "  no GoZ action or no GoZ return socket\n";
        return 1;
    }
    QStringList kNames;
    for (CHostObject* pProp : kProps) {
        AddTexturedQuad(*pProp, nullptr, 16);
        kNames << QString::fromStdWString(pProp->m_strName);
    }
    kHost.GetModalDriver().m_fnOnShown = [&](QDialog& kDialog) {
        kOut << "  dialog " << kDialog.metaObject()->className() << " shown\n";
        if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton"))
            pOk->click();
        if (QPushButton* pButton = kDialog.findChild<QPushButton*>("qtGoZButton")) {
            kOut << "      pressing GoZ\n";
            pButton->click();
        }
    };
    bool bReturned = false;
    QEventLoop kLoop;
    QObject::connect(kHost.GetEventSender(), &QV::CEventSender::GoZDataUpdated, &kLoop, [&] {
        bReturned = true;
        kLoop.quit();
    });
    kOut << "  " << kNames.join(" and ") << " selected, GoZ triggered\n";
    kHost.Select(kProps);
    pGoZ->trigger();
    if (!bReturned) {
        QTimer::singleShot(20000, &kLoop, &QEventLoop::quit);
        kLoop.exec();
    }
    kHost.GetModalDriver().m_fnOnShown = nullptr;
    kOut << "  GoZ data came back: " << (bReturned ? "yes" : "no (timed out)") << "\n";

    kOut << "  exchange folder " << QString::fromStdWString(kExchange) << ":\n";
    PrintTree(kExchange, kOut);
    kOut << "  launches:\n";
    for (const QString& strRun : kMachine.GetRuns())
        kOut << "      " << QString(strRun).replace('\t', ' ') << "\n";
    for (CHostObject* pProp : kProps) {
        CGozMesh kExported, kReturned;
        if (KTOK(ReadGozMeshFile(kExchange + L"\\FGExport\\" + pProp->m_strName + L".GoZ", kExported)) &&
            KTOK(ReadGozMeshFile(kProject + pProp->m_strName + L".GoZ", kReturned)) && !kExported.kPositions.empty() &&
            kReturned.kPositions.size() == kExported.kPositions.size())
            kOut << "  " << QString::fromStdWString(pProp->m_strName) << ": ZBrush moved the first vertex by "
                 << kReturned.kPositions[0].z - kExported.kPositions[0].z << " along its normal\n";
    }
    kOut.flush();
    return bReturned ? 0 : 1;
}

} // namespace standin
