#pragma once

#include "export/FGtoZBrushDlgUiComponent.h"

#include "QVPluginQt/PluginDialog.h"
#include "QVPluginQt/WidgetBuilder.h"

#include "foundation/Result.h"

#include <QString>

namespace QV {

class CQuorvaneInterface;

// The export dialog: the user prepares what goes to ZBrush. The plug-in object
// creates the one instance with the host's main window as parent and initialises it
// once.
class FGToZBrushDlg : public CPluginDialog
{
    Q_OBJECT
public:
    explicit FGToZBrushDlg(QWidget* pParent = nullptr);
    ~FGToZBrushDlg() override;

    // Loads the dialog's form and binds it. strPluginDataFolder is the plug-in
    // folder, strHostArgument the host's text (handed to the widget builder), pApp
    // the host (kept, not owned). KTE_INVALIDARG for a null host; the widget
    // builder's code when the form does not load.
    KT::Result Initialize(const QString& strPluginDataFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

private:
    CWidgetBuilder m_kWidgetBuilder;
    QString m_strPluginDataFolder;
    CFGtoZBrushDlgUiComponent m_kUi;
    CQuorvaneInterface* m_pApp = nullptr;
};

} // namespace QV
