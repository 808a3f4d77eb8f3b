#pragma once

#include <QString>

#include <functional>

class QTextStream;

namespace QV {
class CPluginInterface;
}

namespace standin {

class CDialogPictures;
class CStandinHost;

// Loads the sample scene into the host, gives its props (node type 3) a textured quad,
// selects the scene's selection, runs the GoZ action and reports what the modal
// dialogs showed: the ZBrush version dialog is answered with OK, the export dialog's
// rows are printed and its GoZ button pressed (the export runs); then the messages the
// plug-in showed. Each modal dialog is pictured into kPictures before it is answered.
// fnTrigger runs the GoZ action. With an empty scene path the scene already loaded is
// exported again (its selection selected anew). False when the scene does not load.
bool RunExportDialogJob(CStandinHost& kHost, const QString& strScenePath, const std::function<void()>& fnTrigger,
                        CDialogPictures& kPictures, QTextStream& kOut);

} // namespace standin
