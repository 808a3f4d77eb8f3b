#include "ExportRoundTrip.h"

#include "host/GozMeshFile.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"

#include "QVPluginQt/EventSender.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

namespace standin {

namespace {

const std::wstring kExchange = CExportMachine::kExchange;
const std::wstring kProject = CExportMachine::kProject;

void PrintTree(const std::wstring& strFolder, QTextStream& kOut)
{
    const QDir kRoot(CExportMachine::Native(strFolder));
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
