#pragma once

#include "plugin/UiComponent.h"

// The widgets of the export dialog form, each field named after its object.
// The form: ":/plugin/QVGoZBrush/FGtoZBrushDlg.ui".
class CFGtoZBrushDlgUiComponent : public CUiComponent
{
public:
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // FGtoZBrushDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QWidget* FGtoZBrushDlg = nullptr;
};
