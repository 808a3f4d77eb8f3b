#include "import/ZBrushToFGDlg.h"

namespace QV {

ZBrushToFGDlg::ZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ZBrushToFGDlg::~ZBrushToFGDlg() = default;

KT::Result ZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    m_pApp = pApp;
    m_kWidgetBuilder.SetUiPath(":/plugin/QVGoZBrush/ZBrushToFGDlg.ui");
    m_strHostArgument = strHostArgument;
    m_kWidgetBuilder.SetHostArgument(strHostArgument);
    m_kWidgetBuilder.SetLayoutIniPath(":/plugin/QVGoZBrush/LayoutUI.ini");
    m_strPluginFolder = strPluginFolder;
    return m_kWidgetBuilder.InitUi(this, &m_kUi, pApp, true, true);
}

} // namespace QV
