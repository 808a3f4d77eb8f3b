// The whole round trip, headless and with real processes: the export sends two props
// to the stand-in ZBrush, which sculpts them, paints their textures and returns them
// with one mesh of its own; the base refresh builds the rows, the import run applies
// them, and the scene shows the moved vertices, the returned images in the material
// channels, the created prop and an empty return folder.

#include "ImportRoundTrip.h"

#include "host/HostDataFiles.h"
#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ExportMachine.h"

#include "import/GozImportRun.h"
#include "import/ZBrushToFG.h"

#include "QVPluginQt/EventSender.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class CImportReturnBase : public QV::ZBrushToFG
{
public:
    KT::Result ImportGoZMesh() override { return KTE_NOTIMPL; }
    KT::Result ImportGoZImage(const std::wstring&, KT::CProgress*) override { return KTE_NOTIMPL; }
    QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
    void SetUiPoseOption(int32_t) override {}

    using ZBrushToFG::m_kMeshInfos;
};

// The stand-in ZBrush adds a mesh of its own while the test runs.
class CExtraMesh
{
public:
    explicit CExtraMesh(const char* pszTitle) { ::setenv("QVGOZ_ZBRUSH_EXTRA_MESH", pszTitle, 1); }
    ~CExtraMesh() { ::unsetenv("QVGOZ_ZBRUSH_EXTRA_MESH"); }
};

QAction* FindGoZAction(QV::CPluginInterface& kPlugin)
{
    QList<QToolBar*> kToolBars;
    (void)kPlugin.GetToolBarsList(kToolBars);
    for (QToolBar* pToolBar : kToolBars) {
        for (QAction* pAction : pToolBar->actions()) {
            if (pAction->objectName() == "qtGoZAction")
                return pAction;
        }
    }
    return nullptr;
}

TEST(ImportRoundTripTest, ReturnedMeshesImagesAndANewMeshReachTheSceneAndTheReturnFolderEmpties)
{
    standin::CExportMachine kMachine;
    const CExtraMesh kExtra("Lamp");
    standin::CStandinHost kHost;
    ASSERT_EQ(standin::LoadSceneFile(QVGOZ_TEST_DATA_DIR "/e2e/scene.json", kHost.GetScene()), KTS_OK);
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
    QSignalSpy kUpdated(kHost.GetEventSender(), &QV::CEventSender::GoZDataUpdated);
    kHost.Select({pChair, pTable});
    QAction* pGoZ = FindGoZAction(*pPlugin);
    ASSERT_NE(pGoZ, nullptr);
    pGoZ->trigger();
    ASSERT_TRUE(kUpdated.count() > 0 || kUpdated.wait(20000));

    // The rows as the import dialog gets them, each row's texture box on where images
    // came back.
    ASSERT_TRUE(standin::WriteHostDataFiles(kHost.GetScene().m_strHostDataFolder));
    CImportReturnBase kReturn;
    ASSERT_EQ(kReturn.Initialize(&kHost), KTS_OK);
    ASSERT_EQ(kReturn.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(kReturn.m_kMeshInfos.GetCount(), 3u);
    EXPECT_EQ(kReturn.m_kMeshInfos[2].m_strName, L"Lamp");
    EXPECT_EQ(kReturn.m_kMeshInfos[2].m_eAction, EActionOption::CreateProp);
    for (CZBrushToFGMeshInfo& kRow : kReturn.m_kMeshInfos)
        kRow.m_bTexture = kRow.m_bReturnedImages;

    CGozImportRun kRun;
    kRun.m_pApp = &kHost;
    kRun.m_pBase = &kReturn;
    kRun.m_kRows = kReturn.m_kMeshInfos;
    kRun.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
    kRun.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).chopped(1).toStdWString();
    EXPECT_EQ(kRun.Run(), KTS_OK);
    EXPECT_TRUE(kRun.m_bCompleted);
    EXPECT_EQ(kHost.GetLog().GetCalls("UI()->MessageBox").size(), 0)
        << kHost.GetLog().GetCalls("UI()->MessageBox").value(0).kArguments.join(" | ").toStdString();

    QString strPrinted;
    QTextStream kOut(&strPrinted);
    EXPECT_TRUE(standin::PrintImportResult(kHost, {{L"Chair", L"Table"}, {L"Lamp"}}, kOut)) << strPrinted.toStdString();
    EXPECT_TRUE(strPrinted.contains("Chair_1001_diffuse.png")) << strPrinted.toStdString();
    std::printf("%s", strPrinted.toUtf8().constData());
}

} // namespace
