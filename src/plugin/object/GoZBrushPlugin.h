#pragma once

#include "plugin/GoZPluginUiComponent.h"

#include "QVPluginQt/AbstractPlugin.h"
#include "QVPluginQt/AutoTestRequest.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <utility>

namespace QV {

class CBaseEvent;
class CGoZZBrushVersionDlg;
class ExpressionZBrushToFGDlg;
class FGToZBrushDlg;
class ZBrushToFGDlg;

// The plug-in object: the host loads the library, takes the one instance from the Qt
// plug-in entry and drives it through the plug-in interface. It builds the GoZ menus,
// tool bar and actions from its form, creates the three round-trip dialogs, keeps the
// two GoZ actions enabled as the selection and playback allow, and starts the export
// road when an action fires. Everything runs on the host's user-interface thread.
class CGoZBrushPlugin : public QWidget, public CAbstractPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Kestaran.Quorvane.CPluginInterface/7.0")
    Q_INTERFACES(QV::CPluginInterface)

public:
    CGoZBrushPlugin();
    // Schedules the two return dialogs for deletion; the export dialog belongs to
    // its Qt parent, the host's main window.
    ~CGoZBrushPlugin() override;

    // Registers "QVGoZBrush.rcc" of strPluginFolder, builds the menus and tool bar,
    // creates and initialises the dialogs, sets the public Pixologic folder, deploys
    // the GoZ application files once per user and connects the host's signals.
    // Stops at the first failure: KTE_INVALIDARG for a null host; the codes of
    // InitResource and InitToolbarAndMenuUi; KTE_INVALIDDATA when a dialog cannot be
    // allocated; KTE_OUTOFMEMORY. Failures of the dialogs' own set-up, of the file
    // deployment and of the test registration are not reported.
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                          CQuorvaneInterface* pApp) override;
    // The next three do nothing and answer KTS_FALSE.
    KT::Result Finalize() override;
    KT::Result GetDockWidgetList(QList<QDockWidget*>& kDockWidgets) override;
    KT::Result GetSectionList(QList<CSectionInterface*>& kSections) override;
    // Append the plug-in's context actions (none), menus and tool bars, in order; an
    // object destroyed meanwhile is appended as null. KTS_OK.
    KT::Result GetContextList(QList<QAction*>& kActions) override;
    KT::Result GetMenusList(QList<QMenu*>& kMenus) override;
    KT::Result GetToolBarsList(QList<QToolBar*>& kToolBars) override;
    // The host's Environment()->IsValid of pApp; false for a null pApp.
    bool IsValid(CQuorvaneInterface* pApp) override;
    // 0x1800007.
    ECompatibleApp GetCompatibleApps() override;

private:
    KT::Result InitializeSteps(const QString& strPluginFolder, const QString& strHostArgument,
                               CQuorvaneInterface* pApp);
    template <typename TDialog>
    KT::Result CreateDialog(QPointer<TDialog>& pDialog, QWidget* pParent, const QString& strPluginFolder,
                            const QString& strHostArgument, CQuorvaneInterface* pApp);
    void ConnectSignals();

    // The export gate behind both GoZ actions; bExpressionMode for the expression
    // round trip.
    KT::Result CheckExportGozObject(bool bExpressionMode);
    // Deploys the GoZ application files into the public Pixologic folder once per user.
    KT::Result ForceCopyRequiredFilesForFirstTime();
    // Before an export: deploys the GoZ application files that are missing (all of
    // them when the deployment is older than the force date), with a message for
    // each failure. KTS_OK or KTE_FAIL.
    KT::Result CopyRequiredFilesBeforeSave();
    // Installs the ZBrush-side package into every supported ZBrush that lacks an
    // up-to-date copy and lets the user pick the ZBrush of the export; kChosen
    // (passed empty) receives its upper-cased folder and year tag. KTS_OK, 1 when
    // the user cancelled, 2 when the registry lists no usable installation,
    // KTE_FAIL, KTE_INVALIDDATA or a reading or copying failure (see
    // plugin/GoZPackageInstall.h); *pFailedFile as InstallGoZPackage gives it.
    KT::Result InstallGoZToZBrush(std::pair<std::wstring, std::wstring>& kChosen, std::wstring* pFailedFile = nullptr);
    // The host's request to run built-in tests: runs the export dialog's test when the
    // request lists this plug-in's test name for it; nothing happens otherwise.
    void OnRunAutoTestForPlugins(const CAutoTestRequest& kRequest, const QString& strHostPath);
    // Runs the export dialog's test under the Qt Test runner on the live export dialog,
    // its data folders under the plug-in folder, writes the plain-text report to the
    // test name with ".txt" in the folder of strHostPath and tells the host
    // (File()->ReportAutoTestResult). KTS_OK after the test ran, whatever its outcome;
    // KTE_INVALIDARG without an export dialog or for a test name that could leave that
    // folder (MakeAutoTestReportFile); KTE_OUTOFMEMORY. Nothing runs or is reported after
    // a failure.
    KT::Result RunAutoTest(QString strHostPath);

    // Enables the two GoZ actions as the selection, the current character's editing
    // mode and playback allow. A failing node-type or generation query is returned
    // and leaves both actions as they were.
    KT::Result UpdateUi();
    KT::Result UpdateUiSteps();
    void SetActionsEnabled(bool bGoZ, bool bExpressionGoZ);
    // Played and Stopped: both actions off while playing, else UpdateUi.
    void OnPlaybackChanged();
    // UpdateUi for a blend-shape edit event; every other event is ignored.
    void OnObjectDataChanged2(CBaseEvent* pEvent);
    // Selects the current character with its eye elements, eyes and teeth and runs
    // the export gate in expression mode; nothing without a current character.
    void OnExpressionGoz();

    CGoZPluginUiComponent m_kUi;
    // The dialogs belong to the host's main window; guarded, so that a main window the
    // host destroys first takes them with it and leaves null pointers here.
    QPointer<ZBrushToFGDlg> m_pZBrushToFGDlg;
    QPointer<ExpressionZBrushToFGDlg> m_pExpressionZBrushToFGDlg;
    QPointer<FGToZBrushDlg> m_pFGToZBrushDlg;
    QString m_strPluginFolder;
    QString m_strPixologicFolder;
    // Created on first use by InstallGoZToZBrush and kept; deleted with the plug-in.
    CGoZZBrushVersionDlg* m_pVersionDlg = nullptr;
    QString m_strHostArgument;
};

} // namespace QV
