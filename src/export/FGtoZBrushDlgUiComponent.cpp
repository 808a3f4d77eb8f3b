#include "export/FGtoZBrushDlgUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

void CFGtoZBrushDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    FGtoZBrushDlg = pBuilder->FindChild<QWidget>("FGtoZBrushDlg");
}

QWidget* CFGtoZBrushDlgUiComponent::GetRootWidget()
{
    return FGtoZBrushDlg;
}
