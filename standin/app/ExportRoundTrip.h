#pragma once

#include "zbrush/ZBrushFixture.h"

#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

class QAction;

namespace QV {
class CPluginInterface;
}

namespace standin {

class CHostObject;
class CStandinHost;

// The machine the export half of the round trip runs on: a fresh drive root with
// ZBrush 2023 (the stand-in ZBrush.exe) registered, installed and set as GoZ's ZBrush,
// GoZ's own folder, the host program's registry value, and the settings that the
// plug-in module's registry, the stand-in programs' run log and the GoZ return socket
// read. Everything is put back on destruction. Made before the plug-in loads.
class CExportMachine
{
public:
    CExportMachine();
    ~CExportMachine();
    CExportMachine(const CExportMachine&) = delete;
    CExportMachine& operator=(const CExportMachine&) = delete;

    const QString& GetSocketName() const { return m_strSocket; }
    // The lines of the stand-in programs' run log.
    QStringList GetRuns() const;

private:
    CZBrushFixture m_kMachine;
    QTemporaryDir m_kFiles;
    QString m_strSocket;
};

// Sends the props to the stand-in ZBrush the way a user does: selects them, triggers
// the GoZ action, takes the offered ZBrush version for the package and presses GoZ in
// the export dialog; then waits (up to 20 s) until the host hears that GoZ data came
// back, and prints the exchange folders, the launches and what ZBrush returned. 0 when
// GoZ data came back, 1 otherwise.
int RunExportHalf(CStandinHost& kHost, const CExportMachine& kMachine, QAction* pGoZ,
                  const std::vector<CHostObject*>& kProps, QTextStream& kOut);

} // namespace standin
