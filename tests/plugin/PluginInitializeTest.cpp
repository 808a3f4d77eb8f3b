#include "NoThrowNewFault.h"
#include "PluginFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

using PluginInitialize = PluginFixture;

// Class names of the dialogs under the host's main window, in creation order.
QStringList DialogClasses(QWidget& kMainWindow)
{
    QStringList kNames;
    for (const QDialog* pDialog : kMainWindow.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        kNames.append(pDialog->metaObject()->className());
    return kNames;
}

QStringList ObjectNames(const QList<QMenu*>& kMenus)
{
    QStringList kNames;
    for (const QMenu* pMenu : kMenus)
        kNames.append(pMenu ? pMenu->objectName() : QString("null"));
    return kNames;
}

TEST_F(PluginInitialize, BuildsTheUiCreatesTheDialogsAndConnects)
{
    ASSERT_EQ(Initialize(), KTS_OK);

    // The list starts with a null entry to show that GetMenusList appends to the caller's list and
    // keeps what is already there; ObjectNames prints that entry as "null".
    QList<QMenu*> kMenus{nullptr};
    EXPECT_EQ(m_pPlugin->GetMenusList(kMenus), KTS_OK);
    EXPECT_EQ(ObjectNames(kMenus), QStringList({"null", "qtFileMenu", "menuGoZ"}));
    QList<QToolBar*> kToolBars;
    EXPECT_EQ(m_pPlugin->GetToolBarsList(kToolBars), KTS_OK);
    ASSERT_EQ(kToolBars.size(), 1);
    EXPECT_EQ(kToolBars[0]->objectName(), "qtPluginsToolBar");
    ASSERT_NE(ToolBarAction("qtGoZAction"), nullptr);
    EXPECT_FALSE(ToolBarAction("qtGoZAction")->isCheckable());

    QWidget& kMainWindow = m_kHost.GetMainWindow();
    EXPECT_EQ(DialogClasses(kMainWindow),
              QStringList({"QV::ZBrushToFGDlg", "QV::ExpressionZBrushToFGDlg", "QV::FGToZBrushDlg"}));
    for (const char* pszForm : {"ZBrushToFGDlg", "ExpressionZBrushToFGDlg", "FGtoZBrushDlg"})
        EXPECT_NE(kMainWindow.findChild<QWidget*>(pszForm), nullptr) << pszForm;

    // The host's services are asked in the order of the set-up steps, and each sender
    // afresh for each connection (the export dialog's four first).
    QStringList kSteps;
    // The log must be copied before the selection below, which adds a call of its own.
    for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls())
        kSteps.append(kCall.strOperation);
    // Each return dialog asks for the host data folder of its split settings paths,
    // then for the sender of the GoZ-data-updated signal.
    EXPECT_EQ(kSteps, QStringList({"Query()->GetMainWindow", "Query()->GetFolderPath", "GetEventSender",
                                   "Query()->GetFolderPath", "GetEventSender", "GetEventSender", "GetEventSender",
                                   "GetEventSender", "GetEventSender", "GetEventSender", "GetEventSender",
                                   "GetFigmoraEventSender", "GetEventSender", "GetEventSender",
                                   "File()->GetPluginTestName", "AutoTest()->RegisterPlugin", "GetEventSender"}));
    ASSERT_EQ(m_kHost.GetAutoTest().m_kRegistered.size(), 1);
    EXPECT_EQ(m_kHost.GetAutoTest().m_kRegistered[0].first, m_pPlugin);
    EXPECT_EQ(m_kHost.GetAutoTest().m_kRegistered[0].second, L"QVGoZBrushTest");

    // An empty selection is enough to prove the connection. GetPickedObjects is not among the
    // set-up steps above, so the single call found comes from this signal.
    m_kHost.Select({});
    EXPECT_EQ(m_kHost.GetLog().GetCalls("Query()->GetPickedObjects").size(), 1);
}

TEST_F(PluginInitialize, DestructionSchedulesTheReturnDialogsForDeletion)
{
    ASSERT_EQ(Initialize(), KTS_OK);
    m_kLibrary.DestroyInstance();
    QWidget& kMainWindow = m_kHost.GetMainWindow();
    // Still three: destroying the plug-in only queues the deletions. Once the events are delivered
    // the two return dialogs go, while the export dialog stays under the main window.
    EXPECT_EQ(DialogClasses(kMainWindow).size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DialogClasses(kMainWindow), QStringList({"QV::FGToZBrushDlg"}));
}

// The host may destroy its main window, and with it the dialogs, before the plug-in:
// the plug-in's destruction then touches none of them.
TEST_F(PluginInitialize, DialogsTheHostDestroyedFirstAreLeftAlone)
{
    ASSERT_EQ(Initialize(), KTS_OK);
    QWidget& kMainWindow = m_kHost.GetMainWindow();
    // Deletes at once, unlike the plug-in's own deferred deletion. findChildren returns a separate
    // list, so dialogs leaving their parent do not disturb the loop.
    qDeleteAll(kMainWindow.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly));
    m_kLibrary.DestroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DialogClasses(kMainWindow).isEmpty());
}

TEST(PluginInitializeFailure, StopsAtTheFailingStep)
{
    QTemporaryDir kEmptyFolder;
    QTemporaryDir kGarbageFolder;
    ASSERT_TRUE(kEmptyFolder.isValid() && kGarbageFolder.isValid());
    QFile kGarbage(kGarbageFolder.filePath("QVGoZBrush.rcc"));
    ASSERT_TRUE(kGarbage.open(QIODevice::WriteOnly));
    // The file has the expected name but no valid content, which separates KTE_INVALIDDATA from
    // the KTE_FILENOTFOUND of the empty folder.
    kGarbage.write("no resources here");
    kGarbage.close();

    struct Row
    {
        const char* pszName;
        QString strFolder;
        bool bHost;
        int nFailingAllocation; // -1: none
        KT::Result rExpected;
        QStringList kDialogs;
    };
    // The allocation index counts non-throwing allocations from the moment of arming: 0 is the
    // mesh return dialog, 1 the expression one, 2 the export one. Hence each later row leaves one
    // dialog more. A new non-throwing allocation earlier in Initialize would shift these numbers.
    const Row kRows[] = {
        {"no host interface", QVGOZ_PLUGIN_DIR, false, -1, KTE_INVALIDARG, {}},
        {"no resource file", kEmptyFolder.path() + "/", true, -1, KTE_FILENOTFOUND, {}},
        {"not a resource file", kGarbageFolder.path() + "/", true, -1, KTE_INVALIDDATA, {}},
        {"resource file without the plug-in form", QVGOZ_NOFORM_PLUGIN_DIR, true, -1, KTE_FILENOTFOUND, {}},
        {"mesh return dialog not allocated", QVGOZ_PLUGIN_DIR, true, 0, KTE_INVALIDDATA, {}},
        {"expression return dialog not allocated", QVGOZ_PLUGIN_DIR, true, 1, KTE_INVALIDDATA, {"QV::ZBrushToFGDlg"}},
        {"export dialog not allocated",
         QVGOZ_PLUGIN_DIR,
         true,
         2,
         KTE_INVALIDDATA,
         {"QV::ZBrushToFGDlg", "QV::ExpressionZBrushToFGDlg"}},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        // The host stands outside the inner block so that it outlives the library and its main
        // window can still be inspected after the plug-in has gone.
        standin::CStandinHost kHost;
        {
            standin::CPluginLibrary kLibrary;
            // The library is loaded from the good folder in each row; the row's folder reaches
            // Initialize only, so that is the step that fails.
            ASSERT_EQ(kLibrary.Load(QVGOZ_PLUGIN_DIR), KTS_OK);
            {
                // Armed for Initialize alone: the inner block ends before the checks, so they run
                // with the fault off. A row with -1 arms a call number that is never reached.
                nothrow_fault::CArmed kFault(kRow.nFailingAllocation);
                EXPECT_EQ(kLibrary.GetPlugin()->Initialize(kRow.strFolder, QString(), kRow.bHost ? &kHost : nullptr),
                          kRow.rExpected);
            }
            EXPECT_EQ(DialogClasses(kHost.GetMainWindow()), kRow.kDialogs);
            EXPECT_TRUE(kHost.GetAutoTest().m_kRegistered.isEmpty());
            // Drops the calls made by the partial set-up, so that an entry found afterwards could
            // only come from a handler answering Select or Play.
            kHost.GetLog().Clear();
            kHost.Select({});
            kHost.Play();
            EXPECT_TRUE(kHost.GetLog().GetCalls().isEmpty()) << "nothing is connected";
        }
        // The library is out of scope by now. Dialogs created before the failing step are waiting
        // for deletion, and this delivers it; without it the rows that list dialogs would still
        // find them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(DialogClasses(kHost.GetMainWindow()).isEmpty());
    }
}

} // namespace
