/*
 * Finds the export dialog's layouts, widgets and spacers in an already built form and keeps them
 * as member pointers, through which the dialog code reads and changes its controls. Widgets and
 * layouts are looked up by object name and type; spacers are taken by position from layouts found
 * earlier in the same call. SetupUi therefore has to run before GetRootWidget or a use of the
 * pointers. Nothing is created or connected here.
 */
#include "export/FGtoZBrushDlgUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QSpacerItem>

namespace {

// The spacer item at nIndex of pLayout; null without the layout or a spacer there.
QSpacerItem* SpacerAt(QLayout* pLayout, int nIndex)
{
    // QLayout::itemAt gives null past the end, and spacerItem gives null for an item that holds a
    // widget or a layout. A position that no longer fits thus ends as null, not as a pointer of
    // the wrong kind.
    QLayoutItem* pItem = pLayout ? pLayout->itemAt(nIndex) : nullptr;
    return pItem ? pItem->spacerItem() : nullptr;
}

} // namespace

// pBuilder is used at once and must not be null. Each string has to equal the object name in the
// form, and the template type has to fit the widget, so a rename is needed on both sides together.
void CFGtoZBrushDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    horizontalLayout = pBuilder->FindChild<QHBoxLayout>("horizontalLayout");
    horizontalLayout_3 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_3");
    verticalLayout_4 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_4");
    gridLayout_3 = pBuilder->FindChild<QGridLayout>("gridLayout_3");
    gridLayout_2 = pBuilder->FindChild<QGridLayout>("gridLayout_2");
    gridLayout = pBuilder->FindChild<QGridLayout>("gridLayout");
    gridLayout_5 = pBuilder->FindChild<QGridLayout>("gridLayout_5");
    gridLayout_4 = pBuilder->FindChild<QGridLayout>("gridLayout_4");
    horizontalLayout_8 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_8");
    horizontalLayout_7 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_7");
    horizontalLayout_6 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_6");
    verticalLayout_6 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_6");
    verticalLayout_3 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_3");
    verticalLayout_2 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_2");
    verticalLayout = pBuilder->FindChild<QVBoxLayout>("verticalLayout");
    qtConvertWrinkleDetailCheckBox = pBuilder->FindChild<QCheckBox>("qtConvertWrinkleDetailCheckBox");
    qtCreateinNewLayerCheckBox = pBuilder->FindChild<QCheckBox>("qtCreateinNewLayerCheckBox");
    // The spelling of this name, like that of qtCreateinNewLayerCheckBox, is part of the lookup;
    // changing it here alone breaks the match.
    qtEyeSockerCheckBox = pBuilder->FindChild<QCheckBox>("qtEyeSockerCheckBox");
    qtEyewinkerCheckBox = pBuilder->FindChild<QCheckBox>("qtEyewinkerCheckBox");
    qtFingerNailsCheckBox = pBuilder->FindChild<QCheckBox>("qtFingerNailsCheckBox");
    qtVelluxCheckBox = pBuilder->FindChild<QCheckBox>("qtVelluxCheckBox");
    qtMouthCheckBox = pBuilder->FindChild<QCheckBox>("qtMouthCheckBox");
    qtRelinkDefaultPolygroupCheckBox = pBuilder->FindChild<QCheckBox>("qtRelinkDefaultPolygroupCheckBox");
    qtScaleRatioCheckBox = pBuilder->FindChild<QCheckBox>("qtScaleRatioCheckBox");
    qtSkinArmCheckBox = pBuilder->FindChild<QCheckBox>("qtSkinArmCheckBox");
    qtSkinBodyCheckBox = pBuilder->FindChild<QCheckBox>("qtSkinBodyCheckBox");
    qtSkinHeadCheckBox = pBuilder->FindChild<QCheckBox>("qtSkinHeadCheckBox");
    qtSkinLegCheckBox = pBuilder->FindChild<QCheckBox>("qtSkinLegCheckBox");
    qtTearDuctsCheckBox = pBuilder->FindChild<QCheckBox>("qtTearDuctsCheckBox");
    qtToeNailsCheckBox = pBuilder->FindChild<QCheckBox>("qtToeNailsCheckBox");
    qtNormalComboBox = pBuilder->FindChild<QComboBox>("qtNormalComboBox");
    qtPolypaintComboBox = pBuilder->FindChild<QComboBox>("qtPolypaintComboBox");
    // FillMeshTable copies this combo's items except the last two into each row, so their order
    // and number in the form matter.
    qtSubdivComboBox = pBuilder->FindChild<QComboBox>("qtSubdivComboBox");
    // UpdateDialogState hides and selects row 1 of this combo by number, so its items must keep
    // their places.
    qtTemplateComboBox = pBuilder->FindChild<QComboBox>("qtTemplateComboBox");
    line = pBuilder->FindChild<QFrame>("line");
    qtPoseGroupBox = pBuilder->FindChild<QGroupBox>("qtPoseGroupBox");
    qtSplitBodyPartGroupBox = pBuilder->FindChild<QGroupBox>("qtSplitBodyPartGroupBox");
    qtUpdateSettingsGroupBox = pBuilder->FindChild<QGroupBox>("qtUpdateSettingsGroupBox");
    label_2 = pBuilder->FindChild<QLabel>("label_2");
    label_3 = pBuilder->FindChild<QLabel>("label_3");
    qtNormalLabel = pBuilder->FindChild<QLabel>("qtNormalLabel");
    qtPolypaintLabel = pBuilder->FindChild<QLabel>("qtPolypaintLabel");
    qtSubdivLabel = pBuilder->FindChild<QLabel>("qtSubdivLabel");
    qtTemplateLabel = pBuilder->FindChild<QLabel>("qtTemplateLabel");
    qtCancelButton = pBuilder->FindChild<QPushButton>("qtCancelButton");
    qtGoZButton = pBuilder->FindChild<QPushButton>("qtGoZButton");
    qtBindPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtBindPoseRadioButton");
    qtCurrentPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtCurrentPoseRadioButton");
    qtTPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtTPoseRadioButton");
    // The table code addresses columns 0 to 7 by number, so the form's columns have to follow the
    // order of EColumn.
    qtFGGoZToZBrushTableWidget = pBuilder->FindChild<QTableWidget>("qtFGGoZToZBrushTableWidget");
    FGtoZBrushDlg = pBuilder->FindChild<QWidget>("FGtoZBrushDlg");
    // Needs the layout pointers assigned above. The index counts all items of the layout, not just
    // spacers: 3 means the fourth item. Adding or removing an item in front of a spacer shifts its
    // number.
    horizontalLayout_spacer0 = SpacerAt(horizontalLayout, 0);
    horizontalLayout_3_spacer3 = SpacerAt(horizontalLayout_3, 3);
    // In a grid layout the index follows the order in which items were added, not row and column,
    // so reordering them in the form changes which item is found here.
    gridLayout_3_spacer6 = SpacerAt(gridLayout_3, 6);
    gridLayout_2_spacer0 = SpacerAt(gridLayout_2, 0);
    gridLayout_2_spacer2 = SpacerAt(gridLayout_2, 2);
    gridLayout_2_spacer6 = SpacerAt(gridLayout_2, 6);
    gridLayout_5_spacer4 = SpacerAt(gridLayout_5, 4);
    gridLayout_5_spacer5 = SpacerAt(gridLayout_5, 5);
    gridLayout_5_spacer6 = SpacerAt(gridLayout_5, 6);
    gridLayout_5_spacer7 = SpacerAt(gridLayout_5, 7);
}

QWidget* CFGtoZBrushDlgUiComponent::GetRootWidget()
{
    // Returns the widget found by SetupUi, so it has a meaning after that call.
    return FGtoZBrushDlg;
}
