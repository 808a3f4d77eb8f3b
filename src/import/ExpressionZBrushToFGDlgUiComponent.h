#pragma once

#include "ui/UiComponent.h"

// The widgets of the expression return dialog form, each field named after its object.
// The form: ":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui".
class CExpressionZBrushToFGDlgUiComponent : public CUiComponent
{
public:
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // ExpressionZBrushToFGDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QWidget* ExpressionZBrushToFGDlg = nullptr;
};
