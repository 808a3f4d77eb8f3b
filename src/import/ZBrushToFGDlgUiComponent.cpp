/*
 * Fills typed pointer fields with the widgets, layouts and spacers of a dialog, so that other code
 * reaches them as members instead of searching for them. SetupUi looks up widgets and layouts by
 * object name through the builder, then takes the spacers by position from layouts bound earlier
 * in the same call. GetRootWidget hands out the root found there, so SetupUi has to run first.
 */
#include "import/ZBrushToFGDlgUiComponent.h"

#include "ui/SpacerAt.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

// pBuilder must not be null. Each string has to match an object name in the form and each template
// argument its class; the compiler checks neither, so renaming an object in the form also means
// editing its string here.
void CZBrushToFGDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    // The layouts are bound first because the SpacerAt calls at the end read four of these fields.
    horizontalLayout = pBuilder->FindChild<QHBoxLayout>("horizontalLayout");
    horizontalLayout_3 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_3");
    verticalLayout_6 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_6");
    verticalLayout_7 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_7");
    horizontalLayout_4 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_4");
    horizontalLayout_2 = pBuilder->FindChild<QHBoxLayout>("horizontalLayout_2");
    verticalLayout_3 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_3");
    verticalLayout_2 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_2");
    verticalLayout = pBuilder->FindChild<QVBoxLayout>("verticalLayout");
    qtAdjustEyeOcclusionCheckBox = pBuilder->FindChild<QCheckBox>("qtAdjustEyeOcclusionCheckBox");
    qtAdjustTearlineCheckBox = pBuilder->FindChild<QCheckBox>("qtAdjustTearlineCheckBox");
    qtDoAutoRigBox = pBuilder->FindChild<QCheckBox>("qtDoAutoRigBox");
    qtMergeAllPropsCheckBox = pBuilder->FindChild<QCheckBox>("qtMergeAllPropsCheckBox");
    qtScaleRatioCheckBox = pBuilder->FindChild<QCheckBox>("qtScaleRatioCheckBox");
    qtActionTemplateComboBox = pBuilder->FindChild<QComboBox>("qtActionTemplateComboBox");
    qtMeshAndTextureTemplateComboBox = pBuilder->FindChild<QComboBox>("qtMeshAndTextureTemplateComboBox");
    qtPoseGroupBox = pBuilder->FindChild<QGroupBox>("qtPoseGroupBox");
    qtMeshAndTextureLabel = pBuilder->FindChild<QLabel>("qtMeshAndTextureLabel");
    qtTemplateLabel = pBuilder->FindChild<QLabel>("qtTemplateLabel");
    qtCancelButton = pBuilder->FindChild<QPushButton>("qtCancelButton");
    qtImportButton = pBuilder->FindChild<QPushButton>("qtImportButton");
    qtBindPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtBindPoseRadioButton");
    qtCurrentPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtCurrentPoseRadioButton");
    qtTPoseRadioButton = pBuilder->FindChild<QRadioButton>("qtTPoseRadioButton");
    qtFGGoZBackFromZBrushTableWidget = pBuilder->FindChild<QTableWidget>("qtFGGoZBackFromZBrushTableWidget");
    ZBrushToFGDlg = pBuilder->FindChild<QWidget>("ZBrushToFGDlg");
    // A QSpacerItem is not a QObject and has no name to search for, so it is found by its index in
    // the layout. Adding an item ahead of one in the form shifts it, for example from 1 to 2, and
    // the number here must follow.
    horizontalSpacer = SpacerAt(horizontalLayout, 1);
    horizontalSpacer_2 = SpacerAt(horizontalLayout_3, 3);
    verticalSpacer_7 = SpacerAt(verticalLayout_7, 1);
    verticalSpacer_2 = SpacerAt(verticalLayout_2, 3);
}

QWidget* CZBrushToFGDlgUiComponent::GetRootWidget()
{
    return ZBrushToFGDlg;
}
