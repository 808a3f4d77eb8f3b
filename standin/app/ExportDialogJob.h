#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

class QTextStream;

namespace QV {
class CPluginInterface;
}

namespace standin {

class CStandinHost;

// A machine for the main job in a temporary drive root: a ZBrush 2023 installation
// (the stand-in ZBrush.exe) named in the registry file the plug-in loads, GoZ's
// configuration naming it, GoZ itself in the public Pixologic folder, and one file in
// the GoZ project folder. Prepare before the plug-in is loaded: it sets the
// environment (drive root, registry file, "public") that the plug-in reads.
class CSampleMachine
{
public:
    // False when a folder or file cannot be made.
    bool Prepare(const QString& strStandinZBrushFolder);

private:
    QTemporaryDir m_kRoot;
};

// Loads the sample scene into the host, selects it, runs the GoZ action and reports
// what the modal dialogs showed: the ZBrush version dialog is answered with OK, the
// export dialog's rows are printed and the dialog is closed; then the messages the
// plug-in showed. pfnTrigger runs the GoZ action. False when the scene does not load.
bool RunExportDialogJob(CStandinHost& kHost, const QString& strScenePath, const std::function<void()>& fnTrigger,
                        QTextStream& kOut);

} // namespace standin
