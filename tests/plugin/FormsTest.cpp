/*
 * Loads the plug-in's user interface forms from its resource file and checks that they fit the
 * component classes that bind them. The fixture registers the resource file first, since the form
 * paths lead into it. One test compares the full list of forms with a table of binders, one checks
 * the plug-in form field by field, and one goes through the dialogs' own Initialize.
 */
#include "export/FGToZBrushDlg.h"
#include "export/FGtoZBrushDlgUiComponent.h"
#include "import/ExpressionZBrushToFGDlg.h"
#include "import/ExpressionZBrushToFGDlgUiComponent.h"
#include "import/ZBrushToFGDlg.h"
#include "import/ZBrushToFGDlgUiComponent.h"
#include "plugin/GoZPluginUiComponent.h"
#include "plugin/GoZVersionDlgUiComponent.h"

#include "host/StandinHost.h"

#include "QVPluginQt/WidgetBuilder.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QResource>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// QVGOZ_PLUGIN_DIR is joined as a string literal, so it has to end with a slash.
const QString RESOURCE_FILE = QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc";
const QString FORM_FOLDER = ":/plugin/QVGoZBrush/";

// Registers the resource file for each test and takes it out afterwards, so no test depends on
// another having loaded it.
class Forms : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QResource::registerResource(RESOURCE_FILE)); }
    void TearDown() override { QResource::unregisterResource(RESOURCE_FILE); }
};

// Loads a dialog form into a dialog with its component, as the dialogs do.
template <typename TComponent>
QObject* BindDialogForm(QV::CWidgetBuilder& kBuilder, QDialog& kDialog)
{
    // The component lives for this call alone. The caller uses the returned root for comparing
    // addresses, while the dialog and builder still exist.
    TComponent kComponent;
    EXPECT_EQ(kBuilder.InitUi(&kDialog, &kComponent, nullptr, true, true), KTS_OK);
    return kComponent.GetRootWidget();
}

TEST_F(Forms, EveryFormBindsWithItsComponentAndNothingIsMissing)
{
    // Maps each form's file name to a function that binds it. A new form in the resources needs an
    // entry here, or the size check below fails.
    std::map<QString, std::function<QObject*(QV::CWidgetBuilder&, QDialog&)>> kBinders = {
        {"QVGoZPlugin.ui",
         [](QV::CWidgetBuilder& kBuilder, QDialog&) -> QObject* {
             // This form supplies toolbars and menus instead of a dialog, so it takes another
             // builder call and leaves the dialog argument unused.
             CGoZPluginUiComponent kComponent;
             KT::CArrayList<QPointer<QToolBar>> kToolBars;
             KT::CArrayList<QPointer<QMenu>> kMenus;
             EXPECT_EQ(kBuilder.InitToolbarAndMenuUi(&kComponent, kToolBars, kMenus, nullptr), KTS_OK);
             return kComponent.GetRootWidget();
         }},
        {"FGtoZBrushDlg.ui", BindDialogForm<CFGtoZBrushDlgUiComponent>},
        {"ZBrushToFGDlg.ui", BindDialogForm<CZBrushToFGDlgUiComponent>},
        {"ExpressionZBrushToFGDlg.ui", BindDialogForm<CExpressionZBrushToFGDlgUiComponent>},
        {"GoZVersionDlg.ui", BindDialogForm<CGoZVersionDlgUiComponent>},
    };
    const QStringList kForms = QDir(FORM_FOLDER).entryList({"*.ui"}, QDir::Files, QDir::Name);
    // Equal sizes, together with each listed form having a binder, mean that the two sets are the
    // same and no entry is left over.
    ASSERT_EQ(kForms.size(), static_cast<int>(kBinders.size())) << kForms.join(", ").toStdString();
    for (const QString& strForm : kForms) {
        SCOPED_TRACE(strForm.toStdString());
        ASSERT_EQ(kBinders.count(strForm), 1u);
        QDialog kDialog;
        // A new builder for each form keeps its list of missing objects from mixing with that of
        // another form.
        QV::CWidgetBuilder kBuilder;
        kBuilder.SetUiPath(FORM_FOLDER + strForm);
        QObject* pRoot = kBinders[strForm](kBuilder, kDialog);
        EXPECT_TRUE(kBuilder.IsLoaded());
        EXPECT_EQ(kBuilder.GetNotFoundList(), QStringList());
        ASSERT_NE(pRoot, nullptr);
        EXPECT_EQ(pRoot, kBuilder.GetRoot());
    }
}

TEST_F(Forms, ThePluginFormHoldsTheTwelveObjects)
{
    CGoZPluginUiComponent kUi;
    QV::CWidgetBuilder kBuilder;
    kBuilder.SetUiPath(FORM_FOLDER + "QVGoZPlugin.ui");
    KT::CArrayList<QPointer<QToolBar>> kToolBars;
    KT::CArrayList<QPointer<QMenu>> kMenus;
    ASSERT_EQ(kBuilder.InitToolbarAndMenuUi(&kUi, kToolBars, kMenus, nullptr), KTS_OK);
    const std::pair<QObject*, const char*> kFields[] = {
        {kUi.GoZPlugin, "GoZPlugin"},
        {kUi.menuGoZ, "menuGoZ"},
        {kUi.qtExporttoMenu, "qtExporttoMenu"},
        {kUi.qtFileMenu, "qtFileMenu"},
        {kUi.menuBar, "menuBar"},
        {kUi.qtPluginsToolBar, "qtPluginsToolBar"},
        {kUi.centralwidget, "centralwidget"},
        {kUi.horizontalLayout, "horizontalLayout"},
        {kUi.qtGoZAction, "qtGoZAction"},
        {kUi.qtExpressionGoZAction, "qtExpressionGoZAction"},
        {kUi.qtGoZAction_2, "qtGoZAction_2"},
        {kUi.qtExpressionGoZAction_2, "qtExpressionGoZAction_2"},
    };
    for (const auto& kField : kFields) {
        SCOPED_TRACE(kField.second);
        ASSERT_NE(kField.first, nullptr);
        // Comparing the object's own name catches a field that was bound to the wrong object,
        // which a null check would let through.
        EXPECT_EQ(kField.first->objectName(), kField.second);
    }
    EXPECT_EQ(kUi.GetRootWidget(), kUi.GoZPlugin);
    for (QAction* pAction :
         {kUi.qtGoZAction, kUi.qtExpressionGoZAction, kUi.qtGoZAction_2, kUi.qtExpressionGoZAction_2})
        EXPECT_FALSE(pAction->isCheckable()) << pAction->objectName().toStdString();
    // The preset path comes from the form path with the ending exchanged, and the file must exist
    // in the resources too.
    EXPECT_EQ(kBuilder.GetPresetPath(), FORM_FOLDER + "QVGoZPlugin.preset");
    EXPECT_TRUE(QFile::exists(kBuilder.GetPresetPath()));
}

TEST_F(Forms, DialogsLoadTheirFormsThroughTheirBuilders)
{
    standin::CStandinHost kHost;
    struct Row
    {
        const char* pszName;
        std::function<KT::Result(QV::CQuorvaneInterface*, QWidget*&)> fnInitialize;
        const char* pszRoot;
    };
    // Builds an initializer for a dialog class. The argument is a null pointer that serves to name
    // the type and is never dereferenced.
    auto Make = [](auto* pType) {
        using TDialog = std::remove_pointer_t<decltype(pType)>;
        return [](QV::CQuorvaneInterface* pApp, QWidget*& pDialog) {
            auto* pNew = new TDialog(nullptr);
            // The pointer is handed out before Initialize runs, so the test can inspect and delete
            // the dialog even when Initialize fails.
            pDialog = pNew;
            return pNew->Initialize(QVGOZ_PLUGIN_DIR, "host text", pApp);
        };
    };
    const Row kRows[] = {
        {"export dialog", Make(static_cast<QV::FGToZBrushDlg*>(nullptr)), "FGtoZBrushDlg"},
        {"mesh return dialog", Make(static_cast<QV::ZBrushToFGDlg*>(nullptr)), "ZBrushToFGDlg"},
        {"expression return dialog", Make(static_cast<QV::ExpressionZBrushToFGDlg*>(nullptr)),
         "ExpressionZBrushToFGDlg"},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        QWidget* pDialog = nullptr;
        // Without a host the dialog must refuse before it loads its form, so the form's root is
        // not found in it.
        EXPECT_EQ(kRow.fnInitialize(nullptr, pDialog), KTE_INVALIDARG);
        EXPECT_EQ(pDialog->findChild<QWidget*>(kRow.pszRoot), nullptr);
        // The dialogs have no parent, so the test owns them, and this one has to go before the
        // next call overwrites the pointer.
        delete pDialog;
        EXPECT_EQ(kRow.fnInitialize(&kHost, pDialog), KTS_OK);
        EXPECT_NE(pDialog->findChild<QWidget*>(kRow.pszRoot), nullptr);
        delete pDialog;
    }
}

} // namespace
