#pragma once

#include "zbrush/ExportMachine.h"

#include <QTextStream>

#include <vector>

class QAction;

namespace QV {
class CPluginInterface;
}

namespace standin {

class CHostObject;
class CStandinHost;

// Sends the props to the stand-in ZBrush the way a user does: selects them, triggers
// the GoZ action, takes the offered ZBrush version for the package and presses GoZ in
// the export dialog; then waits (up to 20 s) until the host hears that GoZ data came
// back, and prints the exchange folders, the launches and what ZBrush returned. 0 when
// GoZ data came back, 1 otherwise.
int RunExportHalf(CStandinHost& kHost, const CExportMachine& kMachine, QAction* pGoZ,
                  const std::vector<CHostObject*>& kProps, QTextStream& kOut);

} // namespace standin
