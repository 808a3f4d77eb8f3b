#pragma once

#include "ui/UiComponent.h"

// The widgets of the mesh return dialog form, each field named after its object.
// The form: ":/plugin/QVGoZBrush/ZBrushToFGDlg.ui".
class CZBrushToFGDlgUiComponent : public CUiComponent
{
public:
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // ZBrushToFGDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QWidget* ZBrushToFGDlg = nullptr;
};
