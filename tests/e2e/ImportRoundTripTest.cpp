// The whole round trip, headless and with real processes: the export sends two props
// to the stand-in ZBrush, which sculpts them, paints their textures and returns them
// with one mesh of its own; the import dialog opens with a row per returned mesh, its
// Import button applies them, and the scene shows the moved vertices, the returned
// images in the material channels, the created prop and an empty return folder.

#include "ImportRoundTrip.h"

#include "host/HostDataFiles.h"
#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ExportMachine.h"

#include "QVPluginQt/EventSender.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The stand-in ZBrush adds a mesh of its own while the test runs.
class CExtraMesh
{
public:
    explicit CExtraMesh(const char* pszTitle) { ::setenv("QVGOZ_ZBRUSH_EXTRA_MESH", pszTitle, 1); }
    ~CExtraMesh() { ::unsetenv("QVGOZ_ZBRUSH_EXTRA_MESH"); }
};

TEST(ImportRoundTripTest, TheImportButtonTakesTheReturnedMeshesImagesAndANewMeshIntoTheScene)
{
    standin::CExportMachine kMachine;
    const CExtraMesh kExtra("Lamp");
    standin::CStandinHost kHost;
    ASSERT_EQ(standin::LoadSceneFile(QVGOZ_TEST_DATA_DIR "/e2e/scene.json", kHost.GetScene()), KTS_OK);
    // The host's data files the return side reads (the offered texture sizes).
    ASSERT_TRUE(standin::WriteHostDataFiles(kHost.GetScene().m_strHostDataFolder));
    standin::CHostObject* pChair = kHost.GetScene().FindObject(L"Chair");
    standin::CHostObject* pTable = kHost.GetScene().FindObject(L"Table");
    ASSERT_TRUE(pChair && pTable);
    standin::AddTexturedQuad(*pChair, &kHost.GetLog(), 8);
    standin::AddTexturedQuad(*pTable, &kHost.GetLog(), 8);
    // A prop is its own owner.
    pChair->m_kExport.m_pOwner = pChair;
    pTable->m_kExport.m_pOwner = pTable;
    ASSERT_TRUE(kHost.ListenForGoZReturns(kMachine.GetSocketName()));

    standin::CPluginLibrary kLibrary;
    ASSERT_EQ(kLibrary.Load(QVGOZ_PLUGIN_DIR), KTS_OK);
    QV::CPluginInterface* pPlugin = kLibrary.GetPlugin();
    ASSERT_EQ(pPlugin->Initialize(QVGOZ_PLUGIN_DIR, QString(), &kHost), KTS_OK);
    kHost.GetModalDriver().m_fnOnShown = [&](QDialog& kDialog) {
        if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton"))
            pOk->click();
        if (QPushButton* pGoZ = kDialog.findChild<QPushButton*>("qtGoZButton"))
            pGoZ->click();
    };
    // The import dialog: its rows as the return built them, then Import.
    QStringList kRows;
    bool bHidAfterImport = false;
    int nShown = 0;
    kHost.GetShownDriver().m_fnOnShown = [&](QDialog& kDialog) {
        ++nShown;
        if (QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZBackFromZBrushTableWidget")) {
            for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
                const auto* pAction = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 1));
                const auto* pTexture = qobject_cast<QCheckBox*>(pTable->cellWidget(nRow, 5));
                kRows << QString("%1 %2 %3")
                             .arg(pTable->item(nRow, 0)->text(), pAction ? pAction->currentText() : QString(),
                                  pTexture && pTexture->isChecked() ? "texture" : "-");
            }
        }
        if (QPushButton* pImport = kDialog.findChild<QPushButton*>("qtImportButton"))
            pImport->click();
        bHidAfterImport = !kDialog.isVisible();
    };
    QSignalSpy kUpdated(kHost.GetEventSender(), &QV::CEventSender::GoZDataUpdated);
    kHost.Select({pChair, pTable});
    QAction* pGoZ = standin::FindToolBarAction(*pPlugin, "qtGoZAction");
    ASSERT_NE(pGoZ, nullptr);
    pGoZ->trigger();
    ASSERT_TRUE(kUpdated.count() > 0 || kUpdated.wait(20000));
    for (int i = 0; i < 100 && nShown == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    kHost.GetShownDriver().m_fnOnShown = nullptr;

    ASSERT_EQ(nShown, 1);
    EXPECT_EQ(kRows, QStringList({"Chair Update texture", "Table Update texture", "Lamp Create Prop texture"}));
    EXPECT_TRUE(bHidAfterImport);
    EXPECT_EQ(kHost.GetLog().GetCalls("UI()->MessageBox").size(), 0)
        << kHost.GetLog().GetCalls("UI()->MessageBox").value(0).kArguments.join(" | ").toStdString();

    QString strPrinted;
    QTextStream kOut(&strPrinted);
    EXPECT_TRUE(standin::PrintImportResult(kHost, {{L"Chair", L"Table"}, {L"Lamp"}}, kOut)) << strPrinted.toStdString();
    EXPECT_TRUE(strPrinted.contains("Chair_1001_diffuse.png")) << strPrinted.toStdString();
    std::printf("%s", strPrinted.toUtf8().constData());
}

} // namespace
