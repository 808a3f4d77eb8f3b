/*
 * Tests the plug-in base class through a minimal subclass that answers the pure interface calls.
 * The tests follow the life of a Qt resource file: InitResource registers it and stores the
 * folder, host text and host pointer, and destroying the plug-in unregisters it. Qt's resource
 * registry belongs to the whole process, so the tests look for a known form path to see whether a
 * registration is present.
 */
#include "QVPluginQt/AbstractPlugin.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The smallest plug-in: the interface answered with nothing.
class CEmptyPlugin : public QV::CAbstractPlugin
{
public:
    KT::Result Initialize(const QString&, const QString&, QV::CQuorvaneInterface*) override { return KTS_OK; }
    KT::Result Finalize() override { return KTS_OK; }
    KT::Result GetDockWidgetList(QList<QDockWidget*>&) override { return KTS_OK; }
    KT::Result GetSectionList(QList<QV::CSectionInterface*>&) override { return KTS_OK; }
    KT::Result GetContextList(QList<QAction*>&) override { return KTS_OK; }
    KT::Result GetMenusList(QList<QMenu*>&) override { return KTS_OK; }
    KT::Result GetToolBarsList(QList<QToolBar*>&) override { return KTS_OK; }
    bool IsValid(QV::CQuorvaneInterface*) override { return true; }
    QV::ECompatibleApp GetCompatibleApps() override { return QV::COMPATIBLE_APP_NONE; }
};

const QString PLUGIN_FORM = ":/plugin/QVGoZBrush/QVGoZPlugin.ui";

TEST(AbstractPlugin, InitResourceRegistersTheFileUntilThePluginGoes)
{
    // No object lives at this address. It is only a recognisable value to compare with GetApp, so
    // neither InitResource nor the destructor may dereference it.
    auto* pHost = reinterpret_cast<QV::CQuorvaneInterface*>(0x1000);
    {
        CEmptyPlugin kPlugin;
        // A registration left over from another test would make the check after InitResource pass
        // for the wrong reason.
        ASSERT_FALSE(QFile::exists(PLUGIN_FORM));
        ASSERT_EQ(kPlugin.InitResource(QVGOZ_PLUGIN_DIR, "QVGoZBrush.rcc", "host text", pHost), KTS_OK);
        EXPECT_TRUE(QFile::exists(PLUGIN_FORM));
        EXPECT_EQ(kPlugin.GetPluginFolder(), QVGOZ_PLUGIN_DIR);
        EXPECT_EQ(kPlugin.GetHostArgument(), "host text");
        EXPECT_EQ(kPlugin.GetApp(), pHost);
    }
    EXPECT_FALSE(QFile::exists(PLUGIN_FORM));
}

TEST(AbstractPlugin, InitResourceFailures)
{
    QTemporaryDir kFolder;
    ASSERT_TRUE(kFolder.isValid());
    QFile kGarbage(kFolder.filePath("QVGoZBrush.rcc"));
    ASSERT_TRUE(kGarbage.open(QIODevice::WriteOnly));
    kGarbage.write("not a resource file");
    // Closing flushes the text to disk, so InitResource finds the full content when it opens the
    // file by name.
    kGarbage.close();
    struct Row
    {
        const char* pszName;
        QString strFolder;
        KT::Result rExpected;
    };
    const Row kRows[] = {
        {"no such file", kFolder.path() + "/missing/", KTE_FILENOTFOUND},
        {"not a resource file", kFolder.path() + "/", KTE_INVALIDDATA},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        CEmptyPlugin kPlugin;
        EXPECT_EQ(kPlugin.InitResource(kRow.strFolder, "QVGoZBrush.rcc", QString(), nullptr), kRow.rExpected);
        // A failed call must not keep the folder it was given, so the plug-in still looks
        // uninitialised.
        EXPECT_TRUE(kPlugin.GetPluginFolder().isEmpty());
        EXPECT_FALSE(QFile::exists(PLUGIN_FORM));
    }
}

TEST(AbstractPlugin, CurrentAppAndLayout)
{
    CEmptyPlugin kPlugin;
    EXPECT_EQ(kPlugin.GetCurrentApp(), QV::COMPATIBLE_APP_NONE);
    kPlugin.SetCurrentApp(QV::COMPATIBLE_APP_1);
    EXPECT_EQ(kPlugin.GetCurrentApp(), QV::COMPATIBLE_APP_1);
    EXPECT_EQ(kPlugin.RestoreLayout(), KTS_FALSE);
}

} // namespace
