// The import dialog's Import button: the run it starts takes the dialog's rows and
// its option boxes as they stand, and the dialog hides only after a run that went to
// its end.
#include "import/ImportDialogFixture.h"

#include "host/HostImage.h"

#include "foundation/AdoptRef.h"

#include <QFileInfo>
#include <QImage>

namespace {

class ImportButtonTest : public ImportDialogTest
{
protected:
    void SetUp() override
    {
        ImportDialogTest::SetUp();
        QDir().mkpath(Native(Scene().m_kRun.m_strFolder0));
    }
    void TearDown() override
    {
        g_bImportScaleRatio = true;
        ImportDialogTest::TearDown();
    }
    // A current character of the latest generation with her eye occlusion and
    // tearline, and a chair; ZBrush returns the chair and the tearline.
    void OpenWithCharacter()
    {
        standin::CHostObject* pCharacter = Scene().CreateCharacter(L"Kaylee", L"G6");
        pCharacter->m_kMesh = MeshOf(L"Kaylee", 6);
        Scene().CreateObject(L"Kaylee_EyeOcclusion", 1, QV::ENodeType::EyeElement50, pCharacter)->m_kMesh =
            MeshOf(L"Kaylee_EyeOcclusion", 3);
        Scene().CreateObject(L"Kaylee_Tearline", 1, QV::ENodeType::EyeElement51, pCharacter)->m_kMesh =
            MeshOf(L"Kaylee_Tearline", 5);
        Scene().m_pCurrentAvatar = pCharacter;
        Scene().m_kExport.m_strBaseName6 = L"G6";
        standin::CHostObject* pChair = AddObject(L"Chair", 3, 3, 4);
        pChair->m_kExport.m_pOwner = pChair;
        CRefPtr<standin::CHostMaterial> pMaterial = AdoptRef(new standin::CHostMaterial(L"Chair_Mat"));
        pMaterial->m_kUvIslands = {{KT::CVector3<float>(0.5f, 0.5f, 0.0f)}};
        pChair->m_kMaterials.push_back(pMaterial);
        WriteObjectList({ReturnMesh(L"Chair", 4), ReturnMesh(L"Kaylee_Tearline", 5)});
        WriteMarker();
        ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
        ASSERT_TRUE(m_pDialog->isVisible());
        Log().Clear();
    }
    const CZBrushToFGDlgUiComponent& Ui() { return m_pDialog->m_kUi; }
};

TEST_F(ImportButtonTest, TheRunTakesTheBoxesAsTheyStandAndTheDialogHidesAfterIt)
{
    OpenWithCharacter();
    // The tearline came back as a row: its box is shown but disabled, and a check
    // on it does not count.
    ASSERT_FALSE(Ui().qtAdjustTearlineCheckBox->isEnabled());
    Ui().qtAdjustTearlineCheckBox->setChecked(true);
    Ui().qtAdjustEyeOcclusionCheckBox->setChecked(true);
    Ui().qtScaleRatioCheckBox->setChecked(true);
    Ui().qtImportButton->click();

    EXPECT_EQ(Messages(), QStringList());
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_TRUE(g_bImportScaleRatio);
    // The chair and the tearline are updated.
    EXPECT_EQ(CallsOf("File()->ImportGoZMesh").size(), 2);
    EXPECT_EQ(CallsOf("Character()->UpdateExpression46").size(), 1);
    EXPECT_EQ(CallsOf("Character()->UpdateExpression45").size(), 0);

    // The scale box unchecked goes to the next run as well.
    ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
    ASSERT_TRUE(m_pDialog->isVisible());
    EXPECT_FALSE(Ui().qtScaleRatioCheckBox->isChecked());
    Ui().qtImportButton->click();
    EXPECT_FALSE(g_bImportScaleRatio);
    EXPECT_FALSE(m_pDialog->isVisible());
}

TEST_F(ImportButtonTest, AnUpdateRowWithoutATargetKeepsTheDialogOpenWithOneMessage)
{
    OpenWithCharacter();
    QComboBox* pTarget = Target(0);
    ASSERT_TRUE(pTarget);
    pTarget->setCurrentIndex(pTarget->findText(kPleaseSelect));
    ASSERT_FALSE(m_pDialog->CheckUiStateCanGoz());
    Ui().qtImportButton->click();

    EXPECT_EQ(Messages(), QStringList({"[QVGoZBursh] Error target"}));
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(CallsOf("Query()->ShowProgress").size(), 0);
    EXPECT_EQ(CallsOf("File()->ImportGoZMesh").size(), 0);
}

TEST_F(ImportButtonTest, TheImageImportOfTheDialogTakesTheImagesOfItsRowsAndLeavesTheFiles)
{
    OpenWithCharacter();
    const std::wstring strImage = kReturnFolder + std::wstring(L"Chair_1001_diffuse.png");
    ASSERT_TRUE(standin::MakeSolidImage(8, 8, 0xff00ff00).save(Native(strImage), "PNG"));
    Record(0).m_bTexture = true;
    EXPECT_EQ(m_pDialog->ImportGoZImage(kReturnFolder, nullptr), KTS_OK);
    EXPECT_EQ(CallsOf("IMaterialImage::AssignImage").size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Native(strImage)));
    // A folder that does not exist asks nothing of the host.
    Log().Clear();
    EXPECT_EQ(m_pDialog->ImportGoZImage(L"C:\\Nowhere\\", nullptr), KTS_FALSE);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
}

} // namespace
