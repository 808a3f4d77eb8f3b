#pragma once

#include <QString>

class QTextStream;

namespace standin {

// Runs the plug-in's built-in auto-test the way the host asks for it: on a fresh
// machine (CExportMachine) with the sample scene loaded, the plug-in loaded from
// strPluginFolder and initialised, the host emits RunAutoTestForPlugins naming the
// plug-in's test, with strHostPath (Windows form or a path of this machine; empty for
// "C:\AutoTest\request.log" on the fresh drive). Prints where the plug-in reported the
// report to be and the report itself. 0 when the report shows no failed test, 1
// otherwise (also when the plug-in does not load or reports nothing).
int RunAutoTestJob(const QString& strPluginFolder, const QString& strHostPath, QTextStream& kOut);

} // namespace standin
