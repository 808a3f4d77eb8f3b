#pragma once

#include "zbrush/ExportMachine.h"

#include <QEventLoop>
#include <QTextStream>

namespace standin {

class CStandinHost;

// Waits for the end of the export half of the round trip: listens, from construction
// on, for the GoZ program's report that GoZ data came back.
class CGoZReturnWait
{
public:
    CGoZReturnWait(CStandinHost& kHost, const CExportMachine& kMachine);

    // Whether the socket is open.
    bool IsListening() const { return m_bListening; }
    // True once the host emitted GoZ-data-updated, waiting up to nMilliseconds.
    bool Wait(int nMilliseconds);
    // Waits for the next return from now on.
    void Reset() { m_bReturned = false; }

private:
    QEventLoop m_kLoop;
    bool m_bListening = false;
    bool m_bReturned = false;
};

// Prints the exchange folder of the export, the programs started and how far the
// stand-in ZBrush moved the first vertex of each mesh it returned.
void PrintExportResult(const CExportMachine& kMachine, QTextStream& kOut);

} // namespace standin
