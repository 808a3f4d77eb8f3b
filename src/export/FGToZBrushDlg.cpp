#include "export/FGToZBrushDlg.h"

namespace QV {

FGToZBrushDlg::FGToZBrushDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

FGToZBrushDlg::~FGToZBrushDlg() = default;

KT::Result FGToZBrushDlg::Initialize(const QString& strPluginDataFolder, const QString& strHostArgument,
                                     CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    m_pApp = pApp;
    m_kWidgetBuilder.SetUiPath(":/plugin/QVGoZBrush/FGtoZBrushDlg.ui");
    m_kWidgetBuilder.SetHostArgument(strHostArgument);
    m_kWidgetBuilder.SetLayoutIniPath(":/plugin/QVGoZBrush/LayoutUI.ini");
    m_strPluginDataFolder = strPluginDataFolder;
    return m_kWidgetBuilder.InitUi(this, &m_kUi, pApp, true, true);
}

} // namespace QV
