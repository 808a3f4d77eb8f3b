#pragma once

#include "ui/UiComponent.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The ZBrush version dialog's form ":/plugin/QVGoZBrush/GoZVersionDlg.ui", each field
// named after its object.
class CGoZVersionDlgUiComponent : public CUiComponent
{
public:
    // Binds the four layouts first, then the combo box, labels, buttons and root.
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // GoZVersionDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QComboBox* qtZBrushVersionComboBox = nullptr;
    QLabel* label = nullptr;
    QLabel* qtFingerTypeLabel = nullptr;
    QPushButton* qtCancelPushButton = nullptr;
    QPushButton* qtOKPushButton = nullptr;
    QWidget* GoZVersionDlg = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
};
