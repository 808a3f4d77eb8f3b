/*
 * Tests the builder that loads a Qt form, hands it to a component for binding and looks up its
 * objects by name and class. The usual order is SetUiPath, then InitUi or InitToolbarAndMenuUi,
 * then FindChild; lookups that fail are collected in a list that the tests read back. A small
 * component stands in for the user of the form and counts how often it is asked to bind. The later
 * tests load a main window without a parent widget and check who owns its tool bars.
 */
#include "QVPluginQt/WidgetBuilder.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString TEST_FORM = QVGOZ_TEST_DATA_DIR "/sdk/WidgetBuilderTest.ui";

// A component that binds what the test asks and remembers that it was asked.
struct CTestComponent
{
    // May stay empty. SetupUi then only counts the call and pRoot remains null.
    std::function<QWidget*(QV::CWidgetBuilder&)> fnBind;
    QWidget* pRoot = nullptr;
    int nSetupCalls = 0;

    void SetupUi(QV::CWidgetBuilder* pBuilder)
    {
        ++nSetupCalls;
        if (fnBind)
            pRoot = fnBind(*pBuilder);
    }
    QWidget* GetRootWidget() { return pRoot; }
};

// The text up to the last dot is kept and .preset follows it, so forms/a.v2.ui becomes
// forms/a.v2.preset. Without a dot the path is taken over unchanged, which also covers the empty
// path.
TEST(WidgetBuilderSetUiPath, DerivesThePresetPathFromTheLastDot)
{
    struct Row
    {
        const char* pszName;
        QString strUiPath;
        QString strPresetPath;
    };
    const Row kRows[] = {
        {"plug-in form", ":/plugin/QVGoZBrush/QVGoZPlugin.ui", ":/plugin/QVGoZBrush/QVGoZPlugin.preset"},
        {"two dots keep all up to the last", "forms/a.v2.ui", "forms/a.v2.preset"},
        {"no dot is its own preset", "forms/plain", "forms/plain"},
        {"dot in a folder only", "forms.v2/plain", "forms.preset"},
        {"dot last", "form.", "form.preset"},
        {"empty", "", ""},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        QV::CWidgetBuilder kBuilder;
        kBuilder.SetUiPath(kRow.strUiPath);
        EXPECT_EQ(kBuilder.GetUiPath(), kRow.strUiPath);
        EXPECT_EQ(kBuilder.GetPresetPath(), kRow.strPresetPath);
    }
}

// Repeated names are kept and the order of the calls is preserved, so the same failed lookup made
// twice gives two entries.
TEST(WidgetBuilderFindChild, BeforeLoadingEveryLookupIsRecorded)
{
    QV::CWidgetBuilder kBuilder;
    EXPECT_EQ(kBuilder.FindChild<QPushButton>("qtOkButton"), nullptr);
    EXPECT_EQ(kBuilder.FindChild<QPushButton>("qtOkButton"), nullptr);
    EXPECT_EQ(kBuilder.FindChild<QWidget>("qtTestDlg"), nullptr);
    EXPECT_EQ(kBuilder.GetNotFoundList(), QStringList({"qtOkButton", "qtOkButton", "qtTestDlg"}));
}

// Loads the test form into a dialog before each test. Members are destroyed in reverse order, so
// the builder goes before the component and the dialog it was given, and the dialog then deletes
// its remaining children.
class WidgetBuilderLoaded : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The button belongs to the dialog and not to the form, so a lookup can reach it only
        // through the second root.
        m_pOwnButton = new QPushButton(&m_kDialog);
        m_pOwnButton->setObjectName("qtOwnButton");
        m_kBuilder.SetUiPath(TEST_FORM);
        // Both flags are on here. With both off, as in a later test, there is no second root and
        // the dialog gets no layout. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(m_kBuilder.InitUi(&m_kDialog, &m_kComponent, nullptr, true, true), KTS_OK);
        m_pRoot = m_kBuilder.GetRoot();
        ASSERT_NE(m_pRoot, nullptr);
    }

    QDialog m_kDialog;
    QPushButton* m_pOwnButton = nullptr;
    CTestComponent m_kComponent;
    QV::CWidgetBuilder m_kBuilder;
    QObject* m_pRoot = nullptr;
};

TEST_F(WidgetBuilderLoaded, LoadsTheFormIntoTheWidget)
{
    EXPECT_TRUE(m_kBuilder.IsLoaded());
    EXPECT_EQ(m_kComponent.nSetupCalls, 1);
    EXPECT_EQ(m_pRoot->objectName(), "qtTestDlg");
    EXPECT_EQ(m_pRoot->parent(), &m_kDialog);
    EXPECT_EQ(m_kBuilder.GetSecondRoot(), &m_kDialog);
    EXPECT_EQ(m_kDialog.windowTitle(), "Builder test");
    ASSERT_NE(m_kDialog.layout(), nullptr);
    // indexOf gives -1 for a widget the layout doesn't hold, so 0 or more proves that the form's
    // root was added.
    EXPECT_GE(m_kDialog.layout()->indexOf(static_cast<QWidget*>(m_pRoot)), 0);
}

TEST_F(WidgetBuilderLoaded, FindsByNameAndClass)
{
    struct Row
    {
        const char* pszName;
        // Each lambda names its own widget class for the lookup, and the result converts to
        // QObject*, so that one table can hold lookups of different classes.
        std::function<QObject*()> fnFind;
        QString strExpectedName; // empty: null expected
        bool bRecorded;
    };
    auto& b = m_kBuilder;
    // A name that matches the root with the wrong class gives null without an entry, while a child
    // with the wrong class is recorded as missing. The last row finds nothing under the form's
    // root and succeeds under the dialog.
    const Row kRows[] = {
        {"root as QWidget", [&] { return b.FindChild<QWidget>("qtTestDlg"); }, "qtTestDlg", false},
        {"root as its own class", [&] { return b.FindChild<QDialog>("qtTestDlg"); }, "qtTestDlg", false},
        {"root as another class is null, not recorded", [&] { return b.FindChild<QPushButton>("qtTestDlg"); }, "",
         false},
        {"child widget", [&] { return b.FindChild<QPushButton>("qtOkButton"); }, "qtOkButton", false},
        {"child as a base class", [&] { return b.FindChild<QWidget>("qtCheckBox"); }, "qtCheckBox", false},
        {"nested child", [&] { return b.FindChild<QCheckBox>("qtCheckBox"); }, "qtCheckBox", false},
        {"layout", [&] { return b.FindChild<QHBoxLayout>("horizontalLayout"); }, "horizontalLayout", false},
        {"group box", [&] { return b.FindChild<QGroupBox>("qtGroupBox"); }, "qtGroupBox", false},
        {"child of another class", [&] { return b.FindChild<QCheckBox>("qtOkButton"); }, "", true},
        {"names are case-sensitive", [&] { return b.FindChild<QPushButton>("qtokbutton"); }, "", true},
        {"missing name", [&] { return b.FindChild<QLabel>("qtMissingLabel"); }, "", true},
        {"only under the second root", [&] { return b.FindChild<QPushButton>("qtOwnButton"); }, "qtOwnButton", false},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        // The rows share one builder whose list keeps growing, so each row compares the size
        // before and after its own lookup.
        const int nRecordedBefore = b.GetNotFoundList().size();
        QObject* pFound = kRow.fnFind();
        if (kRow.strExpectedName.isEmpty()) {
            EXPECT_EQ(pFound, nullptr);
        } else {
            ASSERT_NE(pFound, nullptr);
            EXPECT_EQ(pFound->objectName(), kRow.strExpectedName);
        }
        EXPECT_EQ(b.GetNotFoundList().size() - nRecordedBefore, kRow.bRecorded ? 1 : 0);
    }
}

TEST_F(WidgetBuilderLoaded, SameNameTwiceGivesWhatQtsSearchMeetsFirst)
{
    // Qt looks at all direct children before descending, so the label directly under
    // the root wins over the one declared earlier inside the group box.
    auto* pLabel = m_kBuilder.FindChild<QLabel>("qtTwinLabel");
    ASSERT_NE(pLabel, nullptr);
    // The twin inside the group box has the same name and class, so only the text shows which
    // label was found.
    EXPECT_EQ(pLabel->text(), "shallow");
}

TEST(WidgetBuilderInitUi, WithoutSearchingTheWidgetItsOwnObjectsAreNotFound)
{
    QDialog kDialog;
    auto* pOwnButton = new QPushButton(&kDialog);
    pOwnButton->setObjectName("qtOwnButton");
    CTestComponent kComponent;
    QV::CWidgetBuilder kBuilder;
    kBuilder.SetUiPath(TEST_FORM);
    ASSERT_EQ(kBuilder.InitUi(&kDialog, &kComponent, nullptr, false, false), KTS_OK);
    EXPECT_EQ(kBuilder.GetSecondRoot(), nullptr);
    EXPECT_EQ(kDialog.layout(), nullptr);
    // The button exists in the dialog, but without a second root the search covers the loaded form
    // alone and records the name.
    EXPECT_EQ(kBuilder.FindChild<QPushButton>("qtOwnButton"), nullptr);
    EXPECT_EQ(kBuilder.GetNotFoundList(), QStringList({"qtOwnButton"}));
}

TEST(WidgetBuilderInitUi, FailuresLeaveTheFormUnloadedAndTheComponentUnbound)
{
    struct Row
    {
        const char* pszName;
        QString strUiPath;
        bool bWidget;
        bool bComponent;
        KT::Result rExpected;
    };
    // The first three rows fail on the form itself, as missing or unreadable. The last two use a
    // good form with a null argument, so their error can come only from the argument check.
    const Row kRows[] = {
        {"missing form", QVGOZ_TEST_DATA_DIR "/sdk/NoSuchForm.ui", true, true, KTE_FILENOTFOUND},
        {"not a form", QVGOZ_TEST_DATA_DIR "/sdk/NotAForm.ui", true, true, KTE_INVALIDDATA},
        {"missing resource", ":/no/such/form.ui", true, true, KTE_FILENOTFOUND},
        {"no widget", TEST_FORM, false, true, KTE_INVALIDARG},
        {"no component", TEST_FORM, true, false, KTE_INVALIDARG},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        QDialog kDialog;
        CTestComponent kComponent;
        QV::CWidgetBuilder kBuilder;
        kBuilder.SetUiPath(kRow.strUiPath);
        EXPECT_EQ(kBuilder.InitUi(kRow.bWidget ? &kDialog : nullptr, kRow.bComponent ? &kComponent : nullptr, nullptr,
                                  true, true),
                  kRow.rExpected);
        EXPECT_FALSE(kBuilder.IsLoaded());
        // The component must not be asked to bind when loading fails, because its lookups would
        // all come back null.
        EXPECT_EQ(kComponent.nSetupCalls, 0);
    }
}

// The main-window test form loaded for its tool bars and menus.
struct CMainWindowForm
{
    CTestComponent kComponent;
    QV::CWidgetBuilder kBuilder;
    // A QPointer turns null when its object is deleted, so these lists don't keep tool bars or
    // menus alive and can't dangle after the builder is gone.
    KT::CArrayList<QPointer<QToolBar>> kToolBars;
    KT::CArrayList<QPointer<QMenu>> kMenus;

    KT::Result Load()
    {
        // Must be set before the builder runs, as it makes the main window the component's root
        // widget.
        kComponent.fnBind = [](QV::CWidgetBuilder& b) { return b.FindChild<QMainWindow>("qtTestWindow"); };
        kBuilder.SetUiPath(QVGOZ_TEST_DATA_DIR "/sdk/MainWindowTest.ui");
        return kBuilder.InitToolbarAndMenuUi(&kComponent, kToolBars, kMenus, nullptr);
    }
};

TEST(WidgetBuilderToolbarAndMenu, CollectsToolBarsAndMenuBarMenusInFormOrder)
{
    CMainWindowForm kForm;
    ASSERT_EQ(kForm.Load(), KTS_OK);
    const auto& kToolBars = kForm.kToolBars;
    const auto& kMenus = kForm.kMenus;
    QV::CWidgetBuilder& kBuilder = kForm.kBuilder;
    ASSERT_EQ(kToolBars.GetCount(), 2u);
    EXPECT_EQ(kToolBars[0]->objectName(), "qtFirstToolBar");
    EXPECT_EQ(kToolBars[1]->objectName(), "qtSecondToolBar");
    ASSERT_EQ(kMenus.GetCount(), 2u);
    // The second menu comes first, which shows that the order is that of the form and not of the
    // names.
    EXPECT_EQ(kMenus[0]->objectName(), "qtSecondMenu");
    EXPECT_EQ(kMenus[1]->objectName(), "qtFirstMenu");
    // No parent widget takes over the form here, so its lifetime depends on the builder.
    EXPECT_EQ(kBuilder.GetRoot()->parent(), nullptr);
    EXPECT_EQ(kBuilder.GetSecondRoot(), nullptr);
}

TEST(WidgetBuilderToolbarAndMenu, TheFormLoadedOnItsOwnGoesWithTheBuilder)
{
    // Declared outside the block so that it outlives the form and can report the deletion.
    QPointer<QToolBar> pToolBar;
    {
        CMainWindowForm kForm;
        ASSERT_EQ(kForm.Load(), KTS_OK);
        pToolBar = kForm.kToolBars[0];
        ASSERT_FALSE(pToolBar.isNull());
    }
    EXPECT_TRUE(pToolBar.isNull());
}

TEST(WidgetBuilderToolbarAndMenu, ARootThatIsNoMainWindowIsInvalidData)
{
    CTestComponent kComponent;
    // The lookup succeeds, since the root is a QDialog and so also a QWidget. The call therefore
    // fails over the kind of root and not over a missing one.
    kComponent.fnBind = [](QV::CWidgetBuilder& b) { return b.FindChild<QWidget>("qtTestDlg"); };
    QV::CWidgetBuilder kBuilder;
    kBuilder.SetUiPath(TEST_FORM);
    KT::CArrayList<QPointer<QToolBar>> kToolBars;
    KT::CArrayList<QPointer<QMenu>> kMenus;
    EXPECT_EQ(kBuilder.InitToolbarAndMenuUi(&kComponent, kToolBars, kMenus, nullptr), KTE_INVALIDDATA);
    // The failed call leaves the caller's lists empty.
    EXPECT_EQ(kToolBars.GetCount(), 0u);
    EXPECT_EQ(kMenus.GetCount(), 0u);
}

} // namespace
