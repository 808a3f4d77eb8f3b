#pragma once

#include "ui/UiComponent.h"

class QAction;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// The plug-in form ":/plugin/QVGoZBrush/QVGoZPlugin.ui": its main window, menus, tool
// bar and the GoZ actions, each field named after its object.
class CGoZPluginUiComponent : public CUiComponent
{
public:
    // Binds horizontalLayout, then the window, menus, menu bar, tool bar and central
    // widget, then the four actions.
    void SetupUi(QV::CWidgetBuilder* pBuilder) override;
    // GoZPlugin, the form's main window.
    QWidget* GetRootWidget() override;

    QMainWindow* GoZPlugin = nullptr;
    QMenu* menuGoZ = nullptr;
    QMenu* qtExporttoMenu = nullptr;
    QMenu* qtFileMenu = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* qtPluginsToolBar = nullptr;
    QWidget* centralwidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QAction* qtGoZAction = nullptr;
    QAction* qtExpressionGoZAction = nullptr;
    // Second instances of the two actions in the form's file menu.
    QAction* qtGoZAction_2 = nullptr;
    QAction* qtExpressionGoZAction_2 = nullptr;
};
