/*
 * Connects the plug-in's main form to typed pointers that other code can use. SetupUi looks the
 * objects up through the builder, and GetRootWidget then hands out the window found there.
 */
#include "plugin/GoZPluginUiComponent.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Each lookup goes by type and object name, so a rename in the form must be repeated here.
void CGoZPluginUiComponent::SetupUi(QV::CWidgetBuilder* pBuilder)
{
    horizontalLayout = pBuilder->FindChild<QHBoxLayout>("horizontalLayout");
    GoZPlugin = pBuilder->FindChild<QMainWindow>("GoZPlugin");
    menuGoZ = pBuilder->FindChild<QMenu>("menuGoZ");
    qtExporttoMenu = pBuilder->FindChild<QMenu>("qtExporttoMenu");
    qtFileMenu = pBuilder->FindChild<QMenu>("qtFileMenu");
    menuBar = pBuilder->FindChild<QMenuBar>("menuBar");
    qtPluginsToolBar = pBuilder->FindChild<QToolBar>("qtPluginsToolBar");
    centralwidget = pBuilder->FindChild<QWidget>("centralwidget");
    qtGoZAction = pBuilder->FindChild<QAction>("qtGoZAction");
    qtExpressionGoZAction = pBuilder->FindChild<QAction>("qtExpressionGoZAction");
    qtGoZAction_2 = pBuilder->FindChild<QAction>("qtGoZAction_2");
    qtExpressionGoZAction_2 = pBuilder->FindChild<QAction>("qtExpressionGoZAction_2");
}

QWidget* CGoZPluginUiComponent::GetRootWidget()
{
    // Null until SetupUi has run.
    return GoZPlugin;
}
