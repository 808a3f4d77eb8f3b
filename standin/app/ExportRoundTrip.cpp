/*
 * Waits for the GoZ data to come back from an export and prints what the export left behind. The
 * wait is an event loop that the host's GoZDataUpdated signal or a timeout ends, with a flag for a
 * signal that comes before anyone waits. The report lists the exchange folder and the started
 * programs, then compares each exported mesh with the returned mesh of the same file name.
 */
#include "ExportRoundTrip.h"

#include "host/GozMeshFile.h"
#include "host/StandinHost.h"

#include "QVPluginQt/EventSender.h"

#include <QDir>
#include <QDirIterator>
#include <QTimer>

namespace standin {

namespace {

void PrintTree(const std::wstring& strFolder, QTextStream& kOut)
{
    const QDir kRoot(CExportMachine::Native(strFolder));
    QStringList kEntries;
    QDirIterator kIt(kRoot.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (kIt.hasNext()) {
        const QString strPath = kIt.next();
        kEntries << kRoot.relativeFilePath(strPath) + (kIt.fileInfo().isDir() ? "/" : "");
    }
    // The iterator promises no order; sorting makes the output repeatable.
    kEntries.sort();
    for (const QString& strEntry : kEntries)
        kOut << "      " << QString(strEntry).replace('/', '\\') << "\n";
}

} // namespace

CGoZReturnWait::CGoZReturnWait(CStandinHost& kHost, const CExportMachine& kMachine)
{
    m_bListening = kHost.ListenForGoZReturns(kMachine.GetSocketName());
    // The loop is the connection's context object, so the lambda, which uses this, is disconnected
    // when the member loop is destroyed.
    QObject::connect(kHost.GetEventSender(), &QV::CEventSender::GoZDataUpdated, &m_kLoop, [this] {
        m_bReturned = true;
        m_kLoop.quit();
    });
}

bool CGoZReturnWait::Wait(int nMilliseconds)
{
    // A return that came before the call answers at once, and without a listening socket there is
    // nothing to wait for.
    if (!m_bReturned && m_bListening) {
        QTimer::singleShot(nMilliseconds, &m_kLoop, &QEventLoop::quit);
        m_kLoop.exec();
    }
    return m_bReturned;
}

void PrintExportResult(const CExportMachine& kMachine, QTextStream& kOut)
{
    const std::wstring strExchange = CExportMachine::kExchange;
    kOut << "  exchange folder " << QString::fromStdWString(strExchange) << ":\n";
    PrintTree(strExchange, kOut);
    kOut << "  programs started:\n";
    for (const QString& strRun : kMachine.GetRuns())
        kOut << "      " << QString(strRun).replace('\t', ' ') << "\n";
    const QDir kExported(CExportMachine::Native(strExchange + L"\\FGExport"));
    for (const QString& strFile : kExported.entryList({"*.GoZ"}, QDir::Files)) {
        CGozMesh kBefore, kAfter;
        const std::wstring strName = strFile.toStdWString();
        // Compared only when both files can be read and hold the same, non-zero number of
        // vertices. The figure is the change in z: 1.0 before and 1.25 after prints 0.25.
        if (KTOK(ReadGozMeshFile(strExchange + L"\\FGExport\\" + strName, kBefore)) &&
            KTOK(ReadGozMeshFile(CExportMachine::kProject + strName, kAfter)) && !kBefore.kPositions.empty() &&
            kAfter.kPositions.size() == kBefore.kPositions.size())
            kOut << "  " << strFile << ": ZBrush moved the first vertex by "
                 << kAfter.kPositions[0].z - kBefore.kPositions[0].z << " along its normal\n";
    }
    kOut.flush();
}

} // namespace standin
