/*
 * Connects the version dialog's form to typed pointers: SetupUi fetches layouts, controls and root
 * widget from the builder, and GetRootWidget returns the root, so SetupUi has to run first.
 */
#include "plugin/GoZVersionDlgUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The strings must equal the object names in the form, and the template types their classes;
// changing either in the form means changing it here.
void CGoZVersionDlgUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    horizontalLayout = pBuilder->FindChild<QHBoxLayout>(QStringLiteral("horizontalLayout"));
    horizontalLayout_2 = pBuilder->FindChild<QHBoxLayout>(QStringLiteral("horizontalLayout_2"));
    verticalLayout = pBuilder->FindChild<QVBoxLayout>(QStringLiteral("verticalLayout"));
    verticalLayout_2 = pBuilder->FindChild<QVBoxLayout>(QStringLiteral("verticalLayout_2"));
    qtZBrushVersionComboBox = pBuilder->FindChild<QComboBox>(QStringLiteral("qtZBrushVersionComboBox"));
    label = pBuilder->FindChild<QLabel>(QStringLiteral("label"));
    qtFingerTypeLabel = pBuilder->FindChild<QLabel>(QStringLiteral("qtFingerTypeLabel"));
    qtCancelPushButton = pBuilder->FindChild<QPushButton>(QStringLiteral("qtCancelPushButton"));
    qtOKPushButton = pBuilder->FindChild<QPushButton>(QStringLiteral("qtOKPushButton"));
    // The root is requested as a plain QWidget, the type GetRootWidget returns.
    GoZVersionDlg = pBuilder->FindChild<QWidget>(QStringLiteral("GoZVersionDlg"));
}

QWidget* CGoZVersionDlgUiComponent::GetRootWidget()
{
    return GoZVersionDlg;
}
