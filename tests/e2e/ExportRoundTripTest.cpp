// The export half of the round trip, headless and with real processes: the stand-in
// host loads the plug-in and a sample scene, the user selects two props, triggers GoZ
// and presses GoZ in the export dialog; the stand-in ZBrush runs, sculpts and returns,
// ends its GoZ run by removing the busy marker, its GoZ program reports back over the
// local socket and the host emits GoZ-data-updated; the plug-in's import dialog opens
// on what came back, and the return base reads it on its own. A second export right
// after the first goes the same way.

#include "host/GozMeshFile.h"
#include "host/DialogPicture.h"
#include "host/HostDataFiles.h"
#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ExportMachine.h"
#include "zbrush/ZBrushFixture.h"

#include "common/ReturnBaseDouble.h"

#include "QVPluginQt/EventSender.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const std::wstring kExchange = standin::CExportMachine::kExchange;
const std::wstring kProject = standin::CExportMachine::kProject;

QString Native(const std::wstring& strPath)
{
    return standin::CExportMachine::Native(strPath);
}

bool Exists(const std::wstring& strPath)
{
    return QFileInfo::exists(Native(strPath));
}

class ExportRoundTripTest : public ::testing::Test
{
protected:
    standin::CExportMachine m_kMachine;
};

TEST_F(ExportRoundTripTest, TheGoZButtonSendsThePropsToZBrushAndTheHostHearsBack)
{
    standin::CStandinHost kHost;
    ASSERT_EQ(standin::LoadSceneFile(QVGOZ_TEST_DATA_DIR "/e2e/scene.json", kHost.GetScene()), KTS_OK);
    standin::CHostObject* pChair = kHost.GetScene().FindObject(L"Chair");
    standin::CHostObject* pTable = kHost.GetScene().FindObject(L"Table");
    ASSERT_TRUE(pChair && pTable);
    standin::AddTexturedQuad(*pChair, &kHost.GetLog(), 8);
    standin::AddTexturedQuad(*pTable, &kHost.GetLog(), 8);
    ASSERT_TRUE(kHost.ListenForGoZReturns(m_kMachine.GetSocketName()));
    // The host's data files the return side reads (the offered texture sizes).
    ASSERT_TRUE(standin::WriteHostDataFiles(kHost.GetScene().m_strHostDataFolder));

    standin::CPluginLibrary kLibrary;
    ASSERT_EQ(kLibrary.Load(QVGOZ_PLUGIN_DIR), KTS_OK);
    QV::CPluginInterface* pPlugin = kLibrary.GetPlugin();
    ASSERT_EQ(pPlugin->Initialize(QVGOZ_PLUGIN_DIR, QString(), &kHost), KTS_OK);

    bool bPressed = false;
    // The user takes the offered ZBrush version for the package, then presses GoZ.
    kHost.GetModalDriver().m_fnOnShown = [&](QDialog& kDialog) {
        if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton"))
            pOk->click();
        if (QPushButton* pGoZ = kDialog.findChild<QPushButton*>("qtGoZButton")) {
            bPressed = true;
            pGoZ->click();
        }
    };
    // The import dialog the return opens: its rows as "name | action | target", and
    // its picture.
    QTemporaryDir kPictures;
    ASSERT_TRUE(kPictures.isValid());
    QStringList kShownRows;
    QString strPicture;
    kHost.GetShownDriver().m_fnOnShown = [&](QDialog& kDialog) {
        QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZBackFromZBrushTableWidget");
        for (int nRow = 0; pTable && nRow < pTable->rowCount(); ++nRow) {
            const auto* pAction = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 1));
            const auto* pTarget = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 2));
            kShownRows << pTable->item(nRow, 0)->text() + " | " + (pAction ? pAction->currentText() : "?") + " | " +
                              (pTarget ? pTarget->currentText() : "?");
        }
        strPicture = standin::SaveDialogPicture(kDialog, kPictures.path(), "ZBrushToFGDlg");
    };
    QSignalSpy kUpdated(kHost.GetEventSender(), &QV::CEventSender::GoZDataUpdated);
    kHost.Select({pChair, pTable});
    QAction* pGoZ = standin::FindToolBarAction(*pPlugin, "qtGoZAction");
    ASSERT_NE(pGoZ, nullptr);
    ASSERT_TRUE(pGoZ->isEnabled());
    pGoZ->trigger();
    ASSERT_TRUE(bPressed);
    // ZBrush runs detached; the host hears back through its GoZ program.
    ASSERT_TRUE(kUpdated.count() > 0 || kUpdated.wait(20000));

    // The exchange folders as the export left them, and the busy marker.
    for (const wchar_t* pszName : {L"Chair", L"Table"}) {
        SCOPED_TRACE(QString::fromWCharArray(pszName).toStdString());
        const std::wstring strName = pszName;
        EXPECT_TRUE(Exists(kExchange + L"\\FGExport\\" + strName + L".GoZ"));
        EXPECT_TRUE(Exists(kExchange + L"\\Diffuse\\" + strName + L"_1001.png"));
        EXPECT_TRUE(Exists(kExchange + L"\\Displacement\\" + strName + L"_1001.png"));
        // What ZBrush returned: the sculpted mesh in the project folder and two images.
        standin::CGozMesh kExported, kReturned;
        ASSERT_EQ(standin::ReadGozMeshFile(kExchange + L"\\FGExport\\" + strName + L".GoZ", kExported), KTS_OK);
        ASSERT_EQ(standin::ReadGozMeshFile(kProject + strName + L".GoZ", kReturned), KTS_OK);
        ASSERT_EQ(kReturned.kPositions.size(), kExported.kPositions.size());
        EXPECT_NEAR(kReturned.kPositions[0].z - kExported.kPositions[0].z, 0.05f, 1e-6f);
        const QImage kDiffuse(Native(kExchange + L"\\Return\\" + strName + L"_1001_diffuse.png"));
        EXPECT_EQ(kDiffuse.pixel(0, 0), qRgb(255 - 90, 255 - 60, 255 - 30));
        EXPECT_TRUE(Exists(kExchange + L"\\Return\\" + strName + L"_1001_normal.png"));
    }
    EXPECT_TRUE(Exists(kExchange + L"\\GoZ.json"));
    // ZBrush ended its GoZ run: the busy marker is gone.
    EXPECT_FALSE(Exists(kExchange + L"\\FLAG"));
    EXPECT_EQ(standin::CZBrushFixture::ReadFile(L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\GoZ_ObjectList.txt")
                  .value_or("<missing>"),
              "C:\\users\\public\\Pixologic\\GoZProjects\\Default\\Chair\n"
              "C:\\users\\public\\Pixologic\\GoZProjects\\Default\\Table\n");

    // The launches: the object-path program, ZBrush with the command script, and the GoZ
    // program that ZBrush started.
    const QStringList kRuns = m_kMachine.GetRuns();
    EXPECT_TRUE(kRuns.contains("GoZMakeObjectPath.exe"));
    EXPECT_TRUE(kRuns.contains("ZBrush.exe\t" + QString(QVGOZ_PLUGIN_DIR) + "GoZCommand.zsc"))
        << kRuns.join("\n").toStdString();
    EXPECT_TRUE(kRuns.contains("GoZBrushToFG.exe"));
    EXPECT_EQ(kHost.GetLog().GetCalls("UI()->ReportStep").size(), 1);

    // The import dialog opened, made modal and shown without a loop of its own, with
    // one row per returned mesh updating its prop; its picture was written.
    const QDeadlineTimer kDeadline(5000);
    while (kShownRows.isEmpty() && !kDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList kShown;
    for (const standin::CHostCall& kCall : kHost.GetLog().GetCalls("show"))
        kShown << kCall.kArguments.value(0);
    EXPECT_EQ(kShown, QStringList({"QV::ZBrushToFGDlg"}));
    EXPECT_EQ(kShownRows, QStringList({"Chair | Update | Chair", "Table | Update | Table"}));
    ASSERT_FALSE(strPicture.isEmpty());
    const QImage kPicture(strPicture, "PNG");
    EXPECT_GT(kPicture.width(), 400);
    EXPECT_GT(kPicture.height(), 200);
    QDialog* pImportDialog = standin::CShownDialogDriver::FindShownDialog("QV::ZBrushToFGDlg");
    ASSERT_NE(pImportDialog, nullptr);
    EXPECT_TRUE(pImportDialog->isModal());
    // The extended round trip's marker was consumed without a warning.
    EXPECT_FALSE(Exists(kExchange + L"\\VelluxUpdate"));
    for (const standin::CHostCall& kCall : kHost.GetLog().GetCalls("UI()->MessageBox"))
        EXPECT_NE(kCall.kArguments.value(1), "Vellux");
    pImportDialog->findChild<QPushButton*>("qtCancelButton")->click();
    EXPECT_FALSE(pImportDialog->isVisible());

    // The base refresh over what came back: one row per returned mesh, each updating
    // its own prop, with the returned images and the host's texture sizes.
    CReturnBase kReturn;
    ASSERT_EQ(kReturn.Initialize(&kHost), KTS_OK);
    ASSERT_EQ(kReturn.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(kReturn.m_kMeshInfos.GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CZBrushToFGMeshInfo& kRow = kReturn.m_kMeshInfos[i];
        const std::wstring strName = i == 0 ? L"Chair" : L"Table";
        SCOPED_TRACE(QString::fromStdWString(strName).toStdString());
        EXPECT_EQ(kRow.m_strName, strName);
        EXPECT_EQ(kRow.m_eAction, EActionOption::Update);
        EXPECT_EQ(kRow.GetTargetName(), strName);
        EXPECT_EQ(kRow.GetTargetHandle(), kHost.GetScene().FindObject(strName));
        EXPECT_EQ(kRow.m_nSourceCount, 4u);
        EXPECT_TRUE(kRow.m_bReturnedImages && kRow.m_bHasDiffuse && kRow.m_bHasNormal);
        EXPECT_EQ(std::vector<int32_t>(kRow.m_kTextureSizes.begin(), kRow.m_kTextureSizes.end()),
                  (std::vector<int32_t>{0, 1024, 2048, 4096}));
    }

    // A second export right away is not refused: the meshes go again (relinked to the
    // files of the first) and ZBrush runs once more.
    standin::CGozMesh kFirst;
    ASSERT_EQ(standin::ReadGozMeshFile(kProject + std::wstring(L"Chair.GoZ"), kFirst), KTS_OK);
    kHost.GetLog().Clear();
    bPressed = false;
    kHost.Select({pChair, pTable});
    pGoZ->trigger();
    ASSERT_TRUE(bPressed);
    ASSERT_TRUE(kUpdated.count() > 1 || kUpdated.wait(20000));
    EXPECT_TRUE(kHost.GetLog().GetCalls("UI()->MessageBox").isEmpty());
    // The host exports its own (unchanged) meshes again; ZBrush sculpts them as before.
    standin::CGozMesh kSecond;
    ASSERT_EQ(standin::ReadGozMeshFile(kProject + std::wstring(L"Chair.GoZ"), kSecond), KTS_OK);
    ASSERT_EQ(kSecond.kPositions.size(), kFirst.kPositions.size());
    EXPECT_EQ(kSecond.kPositions[0].z, kFirst.kPositions[0].z);
    EXPECT_FALSE(Exists(kProject + std::wstring(L"Chair.GoZ~")));
    EXPECT_FALSE(Exists(kExchange + L"\\FLAG"));
    EXPECT_EQ(m_kMachine.GetRuns().filter(QRegularExpression("^ZBrush\\.exe\t")).size(), 2);
}

// ZBrush started with a command script that does not exist refuses: it returns
// nothing and exits with a failure.
TEST_F(ExportRoundTripTest, ZBrushWithoutItsCommandScriptRefuses)
{
    const QString strZBrush = Native(std::wstring(standin::CExportMachine::kZBrushFolder) + L"\\ZBrush.exe");
    ASSERT_TRUE(QFileInfo::exists(strZBrush));
    for (const QStringList& kArguments :
         {QStringList{}, QStringList{QString(QVGOZ_PLUGIN_DIR) + "NoSuchCommand.zsc"}}) {
        SCOPED_TRACE(kArguments.join(' ').toStdString());
        QProcess kZBrush;
        kZBrush.start(strZBrush, kArguments);
        ASSERT_TRUE(kZBrush.waitForFinished(20000));
        EXPECT_NE(kZBrush.exitCode(), 0);
        EXPECT_FALSE(Exists(kExchange + L"\\Return"));
    }
    EXPECT_EQ(m_kMachine.GetRuns().filter(QRegularExpression("^ZBrush\\.exe")).size(), 2);
}

} // namespace
