#pragma once

#include "ui/UiComponent.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The widgets of the expression return dialog form
// ":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui", each field named after its object;
// null until SetupUi and for an object the form lacks. The spacer fields are the
// spacer items at fixed positions of their layouts.
class CExpressionZBrushToFGDlgUiComponent : public CUiComponent
{
public:
    // Binds the fields in declaration order, the spacers last.
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // ExpressionZBrushToFGDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* qtAdjustEyeOcclusionCheckBox = nullptr;
    QCheckBox* qtAdjustTearlineCheckBox = nullptr;
    QCheckBox* qtScaleRatioCheckBox = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* qtCancelButton = nullptr;
    QPushButton* qtImportButton = nullptr;
    QWidget* ExpressionZBrushToFGDlg = nullptr;
    // Items 1 and 2 of horizontalLayout, item 2 of verticalLayout_2.
    QSpacerItem* horizontalSpacer = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
};
