#include "export/FGToZBrushDlg.h"

#include "plugin/DialogForm.h"

namespace QV {

FGToZBrushDlg::FGToZBrushDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

FGToZBrushDlg::~FGToZBrushDlg() = default;

KT::Result FGToZBrushDlg::Initialize(const QString& strPluginDataFolder, const QString& strHostArgument,
                                     CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    m_pApp = pApp;
    m_strPluginDataFolder = strPluginDataFolder;
    return LoadDialogForm(m_kWidgetBuilder, this, m_kUi, ":/plugin/QVGoZBrush/FGtoZBrushDlg.ui", strHostArgument, pApp);
}

} // namespace QV
