#include "import/ExpressionZBrushToFGDlg.h"

namespace QV {

ExpressionZBrushToFGDlg::ExpressionZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ExpressionZBrushToFGDlg::~ExpressionZBrushToFGDlg() = default;

KT::Result ExpressionZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    m_pApp = pApp;
    m_kWidgetBuilder.SetUiPath(":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui");
    m_strHostArgument = strHostArgument;
    m_kWidgetBuilder.SetHostArgument(strHostArgument);
    m_kWidgetBuilder.SetLayoutIniPath(":/plugin/QVGoZBrush/LayoutUI.ini");
    m_strPluginFolder = strPluginFolder;
    return m_kWidgetBuilder.InitUi(this, &m_kUi, pApp, true, true);
}

} // namespace QV
