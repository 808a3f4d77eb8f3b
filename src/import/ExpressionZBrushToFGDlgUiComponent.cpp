/*
 * Fills the dialog's widget fields by looking up each object of the form by its name through the
 * builder. Spacers are layout items rather than QObjects and cannot be found by name, so they are
 * taken by their position in a layout that was bound earlier in the same call.
 */
#include "import/ExpressionZBrushToFGDlgUiComponent.h"

#include "ui/SpacerAt.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

void CExpressionZBrushToFGDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    horizontalLayout = pBuilder->FindChild<QHBoxLayout>("horizontalLayout");
    verticalLayout_2 = pBuilder->FindChild<QVBoxLayout>("verticalLayout_2");
    verticalLayout = pBuilder->FindChild<QVBoxLayout>("verticalLayout");
    qtAdjustEyeOcclusionCheckBox = pBuilder->FindChild<QCheckBox>("qtAdjustEyeOcclusionCheckBox");
    qtAdjustTearlineCheckBox = pBuilder->FindChild<QCheckBox>("qtAdjustTearlineCheckBox");
    qtScaleRatioCheckBox = pBuilder->FindChild<QCheckBox>("qtScaleRatioCheckBox");
    label = pBuilder->FindChild<QLabel>("label");
    label_2 = pBuilder->FindChild<QLabel>("label_2");
    qtCancelButton = pBuilder->FindChild<QPushButton>("qtCancelButton");
    qtImportButton = pBuilder->FindChild<QPushButton>("qtImportButton");
    ExpressionZBrushToFGDlg = pBuilder->FindChild<QWidget>("ExpressionZBrushToFGDlg");
    // The positions follow the item order of the form: inserting or moving an item in either
    // layout means changing these numbers too.
    horizontalSpacer = SpacerAt(horizontalLayout, 1);
    horizontalSpacer_2 = SpacerAt(horizontalLayout, 2);
    verticalSpacer = SpacerAt(verticalLayout_2, 2);
}

QWidget* CExpressionZBrushToFGDlgUiComponent::GetRootWidget()
{
    return ExpressionZBrushToFGDlg;
}
