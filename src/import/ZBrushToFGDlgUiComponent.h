#pragma once

#include "ui/UiComponent.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The widgets of the mesh return dialog form ":/plugin/QVGoZBrush/ZBrushToFGDlg.ui",
// each field named after its object; null until SetupUi and for an object the form
// lacks. The spacer fields are the spacer items at fixed positions of their layouts.
class CZBrushToFGDlgUiComponent : public CUiComponent
{
public:
    // Binds the nine layouts, then the widgets in field order, the table, the root,
    // then the spacers.
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // ZBrushToFGDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QCheckBox* qtAdjustEyeOcclusionCheckBox = nullptr;
    QCheckBox* qtAdjustTearlineCheckBox = nullptr;
    QCheckBox* qtDoAutoRigBox = nullptr;
    QCheckBox* qtMergeAllPropsCheckBox = nullptr;
    QCheckBox* qtScaleRatioCheckBox = nullptr;
    QComboBox* qtActionTemplateComboBox = nullptr;
    QComboBox* qtMeshAndTextureTemplateComboBox = nullptr;
    QGroupBox* qtPoseGroupBox = nullptr;
    QLabel* qtMeshAndTextureLabel = nullptr;
    QLabel* qtTemplateLabel = nullptr;
    QPushButton* qtCancelButton = nullptr;
    QPushButton* qtImportButton = nullptr;
    QRadioButton* qtBindPoseRadioButton = nullptr;
    QRadioButton* qtCurrentPoseRadioButton = nullptr;
    QRadioButton* qtTPoseRadioButton = nullptr;
    QTableWidget* qtFGGoZBackFromZBrushTableWidget = nullptr;
    QWidget* ZBrushToFGDlg = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    // Item 1 of horizontalLayout, item 3 of horizontalLayout_3, item 1 of
    // verticalLayout_7, item 3 of verticalLayout_2.
    QSpacerItem* horizontalSpacer = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QSpacerItem* verticalSpacer_7 = nullptr;
    QSpacerItem* verticalSpacer_2 = nullptr;
};
