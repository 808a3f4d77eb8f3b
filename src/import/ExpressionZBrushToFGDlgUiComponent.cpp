#include "import/ExpressionZBrushToFGDlgUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

void CExpressionZBrushToFGDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    ExpressionZBrushToFGDlg = pBuilder->FindChild<QWidget>("ExpressionZBrushToFGDlg");
}

QWidget* CExpressionZBrushToFGDlgUiComponent::GetRootWidget()
{
    return ExpressionZBrushToFGDlg;
}
