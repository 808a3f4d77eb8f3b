#include "import/ZBrushToFGDlg.h"

#include "ui/DialogForm.h"

namespace QV {

ZBrushToFGDlg::ZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ZBrushToFGDlg::~ZBrushToFGDlg() = default;

KT::Result ZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    CCoreBase::m_pApp = pApp;
    m_strHostArgument = strHostArgument;
    m_strPluginFolder = strPluginFolder;
    KT_RETURN_IF_FAILED(ZBrushToFG::Initialize(pApp));
    return LoadDialogForm(m_kWidgetBuilder, this, m_kUi, ":/plugin/QVGoZBrush/ZBrushToFGDlg.ui", strHostArgument, pApp);
}

} // namespace QV
