#pragma once

#include "QVPluginQt/CompatibleApp.h"

#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QtPlugin>

class QAction;
class QDockWidget;
class QMenu;
class QToolBar;

namespace QV {

class CQuorvaneInterface;
class CSectionInterface;

// What the host asks of every plug-in it loads. The host calls every operation on its
// user-interface thread; the lists handed in belong to the host, and a plug-in only
// appends to them. Initialize opens the table: there is no virtual destructor, and the
// host deletes a plug-in object as the QObject it is, never through this interface.
class CPluginInterface
{
public:
    // Sets the plug-in up: strPluginFolder is the folder of the plug-in's library
    // (ending in a separator), strHostArgument a text of the host's handed on
    // unchanged, pApp the host interface (kept, never owned).
    virtual KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                                  CQuorvaneInterface* pApp) = 0;
    virtual KT::Result Finalize() = 0;
    virtual KT::Result GetDockWidgetList(QList<QDockWidget*>& kDockWidgets) = 0;
    virtual KT::Result GetSectionList(QList<CSectionInterface*>& kSections) = 0;
    virtual KT::Result GetContextList(QList<QAction*>& kActions) = 0;
    virtual KT::Result GetMenusList(QList<QMenu*>& kMenus) = 0;
    virtual KT::Result GetToolBarsList(QList<QToolBar*>& kToolBars) = 0;
    // Whether the plug-in can run in the host behind pApp.
    virtual bool IsValid(CQuorvaneInterface* pApp) = 0;
    // The applications of the family the plug-in supports.
    virtual ECompatibleApp GetCompatibleApps() = 0;
    virtual ECompatibleApp GetCurrentApp() = 0;
    virtual void SetCurrentApp(ECompatibleApp eApp) = 0;
    virtual KT::Result RestoreLayout() = 0;

protected:
    ~CPluginInterface() = default;
};

} // namespace QV

#define QV_PLUGIN_INTERFACE_IID "Kestaran.Quorvane.CPluginInterface/7.0"
Q_DECLARE_INTERFACE(QV::CPluginInterface, QV_PLUGIN_INTERFACE_IID)
