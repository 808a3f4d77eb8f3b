/*
 * Gives the export dialog typed access to the widgets, layouts and spacers of its form through
 * plain pointer members. SetupUi fills them from the widget builder, so it has to run before a
 * caller reads a field or asks for the root widget. The pointers carry no ownership, so a non-null
 * field does not prove that the form still exists. Code that uses a field also depends on the form
 * keeping that object name, because a renamed object leaves the field null.
 */
#pragma once

#include "ui/UiComponent.h"

// Pointers need no complete type, so forward declarations do; a source file that calls into a
// widget has to include its Qt header.
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class QSpacerItem;

// The widgets of the export dialog form ":/plugin/QVGoZBrush/FGtoZBrushDlg.ui", each
// field named after its object; null until SetupUi and for an object the form lacks.
// The spacer fields are the spacer items at fixed positions of their layouts.
class CFGtoZBrushDlgUiComponent : public CUiComponent
{
public:
    // Binds the fifteen layouts, then the widgets in field order, then the spacers.
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // FGtoZBrushDlg, the form's root widget.
    QWidget* GetRootWidget() override;

    QCheckBox* qtConvertWrinkleDetailCheckBox = nullptr;
    QCheckBox* qtCreateinNewLayerCheckBox = nullptr;
    QCheckBox* qtEyeSockerCheckBox = nullptr;
    QCheckBox* qtEyewinkerCheckBox = nullptr;
    QCheckBox* qtFingerNailsCheckBox = nullptr;
    QCheckBox* qtVelluxCheckBox = nullptr;
    QCheckBox* qtMouthCheckBox = nullptr;
    QCheckBox* qtRelinkDefaultPolygroupCheckBox = nullptr;
    QCheckBox* qtScaleRatioCheckBox = nullptr;
    QCheckBox* qtSkinArmCheckBox = nullptr;
    QCheckBox* qtSkinBodyCheckBox = nullptr;
    QCheckBox* qtSkinHeadCheckBox = nullptr;
    QCheckBox* qtSkinLegCheckBox = nullptr;
    QCheckBox* qtTearDuctsCheckBox = nullptr;
    QCheckBox* qtToeNailsCheckBox = nullptr;
    QComboBox* qtNormalComboBox = nullptr;
    QComboBox* qtPolypaintComboBox = nullptr;
    QComboBox* qtSubdivComboBox = nullptr;
    QComboBox* qtTemplateComboBox = nullptr;
    QFrame* line = nullptr;
    QGroupBox* qtPoseGroupBox = nullptr;
    QGroupBox* qtSplitBodyPartGroupBox = nullptr;
    QGroupBox* qtUpdateSettingsGroupBox = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* qtNormalLabel = nullptr;
    QLabel* qtPolypaintLabel = nullptr;
    QLabel* qtSubdivLabel = nullptr;
    QLabel* qtTemplateLabel = nullptr;
    QPushButton* qtCancelButton = nullptr;
    QPushButton* qtGoZButton = nullptr;
    // ExportPose and ReceiverPose rank these buttons differently when more than one is checked, so
    // a further pose button needs a place in both orders.
    QRadioButton* qtBindPoseRadioButton = nullptr;
    QRadioButton* qtCurrentPoseRadioButton = nullptr;
    QRadioButton* qtTPoseRadioButton = nullptr;
    QTableWidget* qtFGGoZToZBrushTableWidget = nullptr;
    QWidget* FGtoZBrushDlg = nullptr;
    // The layouts are declared after the widgets but bound before them.
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    // A QSpacerItem is no QObject and has no object name to look up, so it is found by position:
    // an item inserted before it in the form's layout shifts that position.
    QSpacerItem* horizontalLayout_spacer0 = nullptr;
    QSpacerItem* horizontalLayout_3_spacer3 = nullptr;
    QSpacerItem* gridLayout_3_spacer6 = nullptr;
    QSpacerItem* gridLayout_2_spacer0 = nullptr;
    QSpacerItem* gridLayout_2_spacer2 = nullptr;
    QSpacerItem* gridLayout_2_spacer6 = nullptr;
    QSpacerItem* gridLayout_5_spacer4 = nullptr;
    QSpacerItem* gridLayout_5_spacer5 = nullptr;
    QSpacerItem* gridLayout_5_spacer6 = nullptr;
    QSpacerItem* gridLayout_5_spacer7 = nullptr;
};
