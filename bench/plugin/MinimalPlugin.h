#pragma once

#include "QVPluginQt/PluginInterface.h"

#include <QObject>

// A plug-in of the host's interface that does nothing: the baseline against which
// bench_plugin_load shows the plug-in's own start-up cost.
class CMinimalPlugin : public QObject, public QV::CPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Kestaran.Quorvane.CPluginInterface/7.0")
    Q_INTERFACES(QV::CPluginInterface)

public:
    // Every operation answers KTS_OK (or false, or no application) and changes nothing.
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                          QV::CQuorvaneInterface* pApp) override;
    KT::Result Finalize() override;
    KT::Result GetDockWidgetList(QList<QDockWidget*>& kDockWidgets) override;
    KT::Result GetSectionList(QList<QV::CSectionInterface*>& kSections) override;
    KT::Result GetContextList(QList<QAction*>& kActions) override;
    KT::Result GetMenusList(QList<QMenu*>& kMenus) override;
    KT::Result GetToolBarsList(QList<QToolBar*>& kToolBars) override;
    bool IsValid(QV::CQuorvaneInterface* pApp) override;
    QV::ECompatibleApp GetCompatibleApps() override;
    QV::ECompatibleApp GetCurrentApp() override;
    void SetCurrentApp(QV::ECompatibleApp eApp) override;
    KT::Result RestoreLayout() override;
};
