#include "import/ExpressionZBrushToFGDlg.h"

#include "ui/DialogForm.h"

namespace QV {

ExpressionZBrushToFGDlg::ExpressionZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ExpressionZBrushToFGDlg::~ExpressionZBrushToFGDlg() = default;

KT::Result ExpressionZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    CCoreBase::m_pApp = pApp;
    m_strHostArgument = strHostArgument;
    m_strPluginFolder = strPluginFolder;
    KT_RETURN_IF_FAILED(ZBrushToFG::Initialize(pApp));
    return LoadDialogForm(m_kWidgetBuilder, this, m_kUi, ":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui", strHostArgument, pApp);
}

} // namespace QV
