/*
 * Checks what the built library offers on its own: embedded metadata, the exported entry function,
 * casts, fixed answers and the symbols it must not export. The fixture loads the plug-in for each
 * test, and only FixedAnswers goes on to initialise it. Several tests go below the plug-in loader,
 * reading the file's bytes or resolving symbols directly, because the loader would not show
 * duplicates or stray exports.
 */
#include "PluginFixture.h"

#include "foundation/InternalSettings.h"

#include <QDockWidget>
#include <QFile>
#include <QLibrary>

#include <dlfcn.h>

#include <cstring>
#include <typeinfo>

namespace {

using PluginLoad = PluginFixture;

TEST_F(PluginLoad, MetadataNamesTheInterfaceAndTheClassOnly)
{
    const QJsonObject kMeta = m_kLibrary.GetMetaData();
    EXPECT_EQ(kMeta.value("IID").toString(), "Kestaran.Quorvane.CPluginInterface/7.0");
    EXPECT_EQ(kMeta.value("className").toString(), "CGoZBrushPlugin");
    EXPECT_TRUE(kMeta.value("MetaData").toObject().isEmpty());
}

TEST_F(PluginLoad, TheLibraryFileHoldsTheStaticMetadataBlock)
{
    // The bytes are appended one at a time because a zero inside a string literal would end the
    // text there. The size check below guards the table itself: 12 + 8 + 38 + 2 + 15 + 1 = 76.
    QByteArray kExpected("QTMETADATA !");
    kExpected.append(char(0)).append(char(5)).append(char(15)).append(char(0));
    kExpected.append(char(0xBF)).append(char(0x02)).append(char(0x78)).append(char(0x26));
    kExpected.append("Kestaran.Quorvane.CPluginInterface/7.0");
    kExpected.append(char(0x03)).append(char(0x6F)).append("CGoZBrushPlugin");
    kExpected.append(char(0xFF));
    ASSERT_EQ(kExpected.size(), 76);

    QFile kFile(m_kLibrary.GetFileName());
    ASSERT_TRUE(kFile.open(QIODevice::ReadOnly));
    const QByteArray kContent = kFile.readAll();
    const int nAt = kContent.indexOf("QTMETADATA !");
    ASSERT_GE(nAt, 0);
    // Compared as spaced hex so that a mismatch prints readably.
    EXPECT_EQ(kContent.mid(nAt, 76).toHex(' '), kExpected.toHex(' '));
    // The search resumes one byte after the first hit, so -1 means the marker occurs once in the
    // whole file.
    EXPECT_EQ(kContent.indexOf("QTMETADATA !", nAt + 1), -1);
}

TEST_F(PluginLoad, TheEntryKeepsOneObjectUntilItIsDestroyed)
{
    QObject* pInstance = m_kLibrary.GetInstance();
    EXPECT_STREQ(pInstance->metaObject()->className(), "QV::CGoZBrushPlugin");

    // Opens the same file that the fixture has loaded, so the resolved function shares its state
    // with m_kLibrary and must return the same object.
    QLibrary kLibrary(m_kLibrary.GetFileName());
    using Entry = QObject* (*)();
    auto fnInstance = reinterpret_cast<Entry>(kLibrary.resolve("qt_plugin_instance"));
    ASSERT_NE(fnInstance, nullptr);
    EXPECT_EQ(fnInstance(), pInstance);
    EXPECT_EQ(fnInstance(), pInstance);

    m_kLibrary.DestroyInstance();
    // After destruction the entry has to build a new object, not return the old pointer. The new
    // address is not compared with the old one, since the allocator may reuse it.
    QObject* pNew = fnInstance();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(m_kLibrary.GetInstance(), pNew);
}

TEST_F(PluginLoad, MetaCastAnswersTheClassTheBaseAndTheInterface)
{
    QObject* pInstance = m_kLibrary.GetInstance();
    // Converted to void* from the interface type, this is the address of the interface part, which
    // can differ from that of the QObject part. qt_metacast returns void*, so the answer has to
    // match the right part exactly.
    void* pInterfacePart = m_pPlugin;
    EXPECT_EQ(pInstance->qt_metacast("QV::CGoZBrushPlugin"), pInstance);
    EXPECT_EQ(pInstance->qt_metacast("CAbstractPlugin"), pInterfacePart);
    EXPECT_EQ(pInstance->qt_metacast("Kestaran.Quorvane.CPluginInterface/7.0"), pInterfacePart);
    EXPECT_EQ(pInstance->qt_metacast("QWidget"), pInstance);
    EXPECT_EQ(pInstance->qt_metacast("QV::SomethingElse"), nullptr);
}

TEST_F(PluginLoad, FixedAnswers)
{
    EXPECT_EQ(m_pPlugin->GetCompatibleApps(), 25165831u);
    // The second pass initialises the same plug-in, showing that the answers do not depend on
    // initialisation.
    for (bool bInitialized : {false, true}) {
        SCOPED_TRACE(bInitialized ? "initialised" : "not initialised");
        if (bInitialized) {
            ASSERT_EQ(Initialize(), KTS_OK);
        }
        EXPECT_EQ(m_pPlugin->Finalize(), KTS_FALSE);
        // One entry goes in beforehand, so the comparison shows that a KTS_FALSE answer leaves the
        // caller's list untouched.
        QDockWidget kDock;
        QList<QDockWidget*> kDocks{&kDock};
        EXPECT_EQ(m_pPlugin->GetDockWidgetList(kDocks), KTS_FALSE);
        EXPECT_EQ(kDocks, QList<QDockWidget*>{&kDock});
        // Only a distinct pointer value to compare; it does not point to a section and must not be
        // dereferenced.
        auto* pSection = reinterpret_cast<QV::CSectionInterface*>(&kDock);
        QList<QV::CSectionInterface*> kSections{pSection};
        EXPECT_EQ(m_pPlugin->GetSectionList(kSections), KTS_FALSE);
        EXPECT_EQ(kSections, QList<QV::CSectionInterface*>{pSection});
        QList<QAction*> kActions;
        EXPECT_EQ(m_pPlugin->GetContextList(kActions), KTS_OK);
        EXPECT_TRUE(kActions.isEmpty());
    }
}

TEST_F(PluginLoad, IsValidAsksOnlyTheInterfaceGiven)
{
    EXPECT_FALSE(m_pPlugin->IsValid(nullptr));
    EXPECT_TRUE(m_pPlugin->IsValid(&m_kHost));
    m_kHost.GetEnvironment().m_bValid = false;
    EXPECT_FALSE(m_pPlugin->IsValid(&m_kHost));
    // Two calls for three questions: the null argument is answered without reaching the host. The
    // plug-in is not initialised here, so the answers come from the argument.
    EXPECT_EQ(m_kHost.GetLog().GetCalls("Environment()->IsValid").size(), 2);
}

// The host program owns the process's foundation; the SDK library exports none of it
// and the module keeps its own copy hidden. So the global external-file setting is
// built once, at one address, and listed once, and neither library offers the host a
// second settings registry to bind to.
TEST_F(PluginLoad, TheHostListsTheExternalFileSettingOnce)
{
    int nFound = 0;
    for (KT::CInternalSettingInterface* pSetting : KT::CInternalSettings::Instance().GetSettings()) {
        // Dereferencing inside typeid gives the dynamic type of the setting. The comparison uses
        // the mangled name as text.
        if (std::strcmp(typeid(*pSetting).name(), "N2KT20CExternalFileSettingE") == 0)
            ++nFound;
    }
    EXPECT_EQ(nFound, 1);

    for (const QByteArray& kLibrary : {QByteArray("libQVPluginQt.so"), m_kLibrary.GetFileName().toLocal8Bit()}) {
        SCOPED_TRACE(kLibrary.constData());
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so null would
        // mean it was never loaded. It still raises the reference count, which dlclose below
        // balances.
        void* pHandle = dlopen(kLibrary.constData(), RTLD_LAZY | RTLD_NOLOAD);
        ASSERT_NE(pHandle, nullptr);
        EXPECT_EQ(dlsym(pHandle, "_ZN2KT21g_ExternalFileSettingE"), nullptr);
        EXPECT_EQ(dlsym(pHandle, "_ZN2KT17CInternalSettings8InstanceEv"), nullptr);
        dlclose(pHandle);
    }
}

} // namespace
