#include "import/ZBrushToFGDlgUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

void CZBrushToFGDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    ZBrushToFGDlg = pBuilder->FindChild<QWidget>("ZBrushToFGDlg");
}

QWidget* CZBrushToFGDlgUiComponent::GetRootWidget()
{
    return ZBrushToFGDlg;
}
