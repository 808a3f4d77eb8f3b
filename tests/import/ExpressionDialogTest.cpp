// The expression import dialog: when it opens, how it aims the rows at the
// character's meshes, and its Import.
#include "import/ImportDialogFixture.h"

#include "host/DialogPicture.h"

#include "QVPluginQt/EventSender.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Compared whole with the text the message box received, so spelling and capitals are part of what
// the tests expect.
const char* const kNoExpression = "[QVGOZBursh] Expression GoZ: No Expression Goz.";
const char* const kNotEditing = "[QVGOZBursh] Expression GoZ: Not in Edit Expression Mode.";
const char* const kReturnAll = "[QVGOZBursh] Expression GoZ: Please return all Mesh";

// SetUp leaves a state in which GoZDataUpdated opens the dialog; the tests then take away or
// change a part of that state and watch the result, the messages and the host calls.
class ExpressionDialogTest : public ImportDialogTest
{
protected:
    // Kaylee (6 vertices) of generation G6 in expression editing, with her tearline
    // (5); the base names make G6 the latest generation.
    void SetUp() override
    {
        ImportDialogTest::SetUp();
        m_pCharacter = Scene().CreateCharacter(L"Kaylee", L"G6");
        m_pCharacter->m_kMesh = MeshOf(L"Kaylee", 6);
        m_pCharacter->m_bEditingExpression = true;
        Scene().CreateObject(L"Kaylee_Tearline", 1, QV::ENodeType::EyeElement51, m_pCharacter)->m_kMesh =
            MeshOf(L"Kaylee_Tearline", 5);
        Scene().m_pCurrentAvatar = m_pCharacter;
        Scene().m_kExport.m_strBaseName6 = L"G6";
        WriteObjectList({ReturnMesh(L"Kaylee", 6), ReturnMesh(L"Kaylee_Tearline", 5)});
        // 16 is the value the dialog accepts as expression motion; the case table below uses 17
        // for motion it turns down.
        WriteMotion(L"Kaylee.qMotionPlus", 16);
    }
    const CExpressionZBrushToFGDlgUiComponent& Ui() { return m_pExpression->m_kUi; }
    // Refers to the dialog's own row, so a test that changes it changes what Import will use. The
    // index must exist, and the reference must not be kept across a refresh or a RemoveAt.
    CZBrushToFGMeshInfo& Row(size_t nIndex) { return m_pExpression->m_kMeshInfos[nIndex]; }

    standin::CHostObject* m_pCharacter = nullptr;
};

// The conditions are varied against one dialog. The return value and the visibility are checked
// apart, because a missing mesh answers KTS_OK and still leaves the dialog closed.
TEST_F(ExpressionDialogTest, ItOpensOnlyForAnEditedCharacterWithExpressionMotionAndAllItsMeshes)
{
    struct CCase
    {
        const char* pszName;
        bool bCharacter;
        bool bEditing;
        int nMotionData; // 0: no motion file
        bool bAllMeshes;
        KT::Result rExpected;
        bool bShown;
        QStringList kMessages;
    };
    // Without motion data the message depends on editing: an edited character gets kNoExpression,
    // one that is not edited gets silence.
    const CCase kCases[] = {
        {"no character", false, true, 16, true, KTS_FALSE, false, {}},
        {"editing with expression motion", true, true, 16, true, KTS_OK, true, {}},
        {"editing, a mesh missing", true, true, 16, false, KTS_OK, false, {kReturnAll}},
        {"editing, pose motion", true, true, 17, true, KTS_FALSE, false, {kNoExpression}},
        {"editing, no motion", true, true, 0, true, KTS_FALSE, false, {kNoExpression}},
        {"not editing, expression motion", true, false, 16, true, KTS_FALSE, false, {kNotEditing}},
        {"not editing, no motion", true, false, 0, true, KTS_FALSE, false, {}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // The cases share one dialog and one log, so what the case before left open or logged has
        // to go first.
        m_pExpression->hide();
        Log().Clear();
        Scene().m_pCurrentAvatar = kCase.bCharacter ? m_pCharacter : nullptr;
        m_pCharacter->m_bEditingExpression = kCase.bEditing;
        // Removed in all cases, since a case with motion data 0 would otherwise find the file of
        // the case before.
        Remove(kProjectFolder + std::wstring(L"Kaylee.qMotionPlus"));
        if (kCase.nMotionData)
            WriteMotion(L"Kaylee.qMotionPlus", kCase.nMotionData);
        // With the tearline left out, one of the character's two meshes has no returned
        // counterpart, which leads to kReturnAll.
        if (kCase.bAllMeshes)
            WriteObjectList({ReturnMesh(L"Kaylee", 6), ReturnMesh(L"Kaylee_Tearline", 5)});
        else
            WriteObjectList({ReturnMesh(L"Kaylee", 6)});
        EXPECT_EQ(m_pExpression->GoZDataUpdated(), kCase.rExpected);
        EXPECT_EQ(m_pExpression->isVisible(), kCase.bShown);
        EXPECT_EQ(Messages(), kCase.kMessages);
        // The first argument is the text, already checked through Messages; the rest must be the
        // same for all boxes. A silent case has no calls, so the loop does nothing.
        for (const QStringList& kArguments : CallsOf("UI()->MessageBox"))
            EXPECT_EQ(kArguments.mid(1), QStringList({"", "0", "2", "400", "0", ""}));
    }
}

TEST_F(ExpressionDialogTest, TheEyeElementBoxesOpenUncheckedAndEnabledOnlyForTheLatestGeneration)
{
    for (const wchar_t* pszGeneration : {L"G6", L"G3"}) {
        SCOPED_TRACE(QString::fromWCharArray(pszGeneration).toStdString());
        m_pCharacter->m_strGeneration = pszGeneration;
        // Ticked beforehand, so the unchecked state expected below must come from the opening and
        // not from the box's initial state.
        Ui().qtAdjustTearlineCheckBox->setChecked(true);
        ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
        // SetUp names G6 as the base, so of the two generations tried it alone counts as the
        // latest.
        const bool bLatest = std::wstring(pszGeneration) == L"G6";
        for (QWidget* pWidget : std::initializer_list<QWidget*>{Ui().label, Ui().qtAdjustTearlineCheckBox,
                                                                Ui().qtAdjustEyeOcclusionCheckBox})
            EXPECT_EQ(pWidget->isEnabled(), bLatest) << pWidget->objectName().toStdString();
        EXPECT_FALSE(Ui().qtAdjustTearlineCheckBox->isChecked());
        EXPECT_FALSE(Ui().qtAdjustEyeOcclusionCheckBox->isChecked());
        EXPECT_FALSE(Ui().qtScaleRatioCheckBox->isChecked());
    }
}

TEST_F(ExpressionDialogTest, AFailedRefreshShowsNothingOfTheReturnBefore)
{
    // A good return comes first, so that the failed refresh has old rows it could wrongly show.
    ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
    m_pExpression->hide();
    Remove(std::wstring(kApplicationFolder) + L"GoZ_ObjectList.txt");
    EXPECT_EQ(m_pExpression->GoZDataUpdated(), KTE_FAIL);
    EXPECT_FALSE(m_pExpression->isVisible());
}

TEST_F(ExpressionDialogTest, TheRowsAreAimedAtTheCharactersMeshesOneEach)
{
    // A second mesh of Kaylee's count, so both rows match both.
    Scene().CreateObject(L"Kaylee_Teeth", 1, QV::ENodeType::Teeth37, m_pCharacter)->m_kMesh =
        MeshOf(L"Kaylee_Teeth", 6);
    // Rows 0 and 1 have 6 vertices and match both Kaylee and the teeth; row 2 has 5 and matches
    // the tearline alone.
    WriteObjectList({ReturnMesh(L"Kaylee", 6), ReturnMesh(L"Kaylee_Teeth", 6), ReturnMesh(L"Kaylee_Tearline", 5)});
    ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_pExpression->m_kMeshInfos.GetCount(), 3u);
    // The second row does not repeat the first row's choice although Kaylee suits it too: it gets
    // the mesh still free.
    EXPECT_EQ(Row(0).GetTargetName(), L"Kaylee");
    EXPECT_EQ(Row(1).GetTargetName(), L"Kaylee_Teeth");

    // Both on the teeth: the first keeps it, the second takes the free mesh.
    Row(0).m_nSelectedTarget = 1;
    Row(1).m_nSelectedTarget = 1;
    // Besides answering whether the meshes are covered, the call moves the selected targets of the
    // rows it is given, which the next checks read.
    EXPECT_TRUE(m_pExpression->CheckAvatarMeshMatch(m_pCharacter, m_pExpression->m_kMeshInfos));
    EXPECT_EQ(Row(0).GetTargetName(), L"Kaylee_Teeth");
    EXPECT_EQ(Row(1).GetTargetName(), L"Kaylee");
    EXPECT_EQ(Row(2).GetTargetName(), L"Kaylee_Tearline");
    EXPECT_TRUE(Messages().isEmpty());

    // Two rows can cover only one mesh twice: distinct meshes are counted.
    CZBrushToFGMeshInfo kTearline = Row(2);
    (void)m_pExpression->m_kMeshInfos.RemoveAt(2);
    // Two rows remain for three meshes, so the tearline is left uncovered whichever targets they
    // hold; the call answers false and asks for all meshes.
    EXPECT_FALSE(m_pExpression->CheckAvatarMeshMatch(m_pCharacter, m_pExpression->m_kMeshInfos));
    EXPECT_EQ(Messages(), QStringList({kReturnAll}));
}

TEST_F(ExpressionDialogTest, ImportUpdatesTheMeshesAndTurnsThemIntoExpressionData)
{
    ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
    Ui().qtAdjustEyeOcclusionCheckBox->setChecked(true);
    Ui().qtAdjustTearlineCheckBox->setChecked(true);
    // One entry per emitted signal, so one signal with two objects can be told from two signals
    // with one.
    std::vector<KT::CArrayList<KT::CHandle*>> kAdded;
    // The handler writes to the local kAdded by reference, so the connection must be cut before
    // the test ends.
    const QMetaObject::Connection kConnection =
        QObject::connect(m_kHost.GetEventSender(), &QV::CEventSender::ObjectAdded,
                         [&](KT::CArrayList<KT::CHandle*> kObjects) { kAdded.push_back(std::move(kObjects)); });
    // Opening the dialog may log calls too; from here the log holds what Import causes.
    Log().Clear();
    Ui().qtImportButton->click();
    EXPECT_FALSE(m_pExpression->isVisible());
    const QList<QStringList> kImports = CallsOf("File()->ImportGoZMesh");
    // Asserted, because the lines below index into the list.
    ASSERT_EQ(kImports.size(), 2);
    EXPECT_EQ(kImports[0][1], "Kaylee");
    EXPECT_EQ(kImports[1][1], "Kaylee_Tearline");
    // Pose option 3 for the current character (the record's last 32-bit field).
    EXPECT_TRUE(m_kHost.GetFile().m_kReceivedMeshOptions.back().strBytes.endsWith("03000000"));
    // CallsOf looks up one operation at a time and so cannot show the order between operations.
    // This list keeps the log's order: update the object, turn it into expression data, adjust and
    // update the eye elements, refresh the view last.
    QStringList kSteps;
    for (const standin::CHostCall& kCall : Log().GetCalls()) {
        if (kCall.strOperation.startsWith("Edit()->Update") || kCall.strOperation.startsWith("Character()->") ||
            kCall.strOperation == "UI()->RefreshView")
            kSteps << kCall.strOperation + " " + kCall.kArguments.join(" ");
    }
    // The eye occlusion is created (the tearline exists already); both refresh.
    EXPECT_EQ(kSteps, QStringList({"Edit()->UpdateObject Kaylee", "Edit()->UpdateExpression Kaylee 1 false true",
                                   "Character()->AdjustEyeElement Kaylee 50", "Character()->UpdateExpression46 Kaylee",
                                   "Character()->UpdateExpression51 Kaylee", "Character()->UpdateExpression45 Kaylee",
                                   "UI()->RefreshView 0"}));
    QObject::disconnect(kConnection);
    // One signal with one object: the eye occlusion is new, while the tearline was updated in
    // place and is not announced.
    ASSERT_EQ(kAdded.size(), 1u);
    ASSERT_EQ(kAdded[0].GetCount(), 1u);
    EXPECT_EQ(kAdded[0][0], Scene().FindObject(L"Kaylee_EyeOcclusion"));
}

TEST_F(ExpressionDialogTest, ImportRefusesMissingTargetsAndReportsAFailedRow)
{
    ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
    // -1 stands for a row without a target. Import then answers KTS_OK, but shows a message, sends
    // nothing to the host and stays open so the user can choose.
    Row(1).m_nSelectedTarget = -1;
    Log().Clear();
    EXPECT_EQ(m_pExpression->ImportGoZMesh(), KTS_OK);
    EXPECT_EQ(Messages(), QStringList({"[QVGoZBursh] Error target"}));
    EXPECT_TRUE(m_pExpression->isVisible());
    EXPECT_EQ(CountOf("File()->ImportGoZMesh"), 0);

    Row(1).m_nSelectedTarget = 0;
    // The host now fails all mesh imports. Both rows are still tried, yet one message appears,
    // naming the first failed mesh, and the code comes back to the caller.
    m_kHost.GetFile().m_rImportGoZMesh = KTE_IOFAIL;
    Log().Clear();
    EXPECT_EQ(m_pExpression->ImportGoZMesh(), KTE_IOFAIL);
    EXPECT_EQ(CountOf("File()->ImportGoZMesh"), 2);
    EXPECT_EQ(Messages(),
              QStringList({"[QVGOZBursh] Expression GoZ: Import from ZBrush failed for Kaylee (0x80000006). "
                           "The files returned by ZBrush are kept; press Import to try again."}));
    // A failed import stops before the expression update, so the character is not changed on the
    // strength of meshes that did not arrive.
    EXPECT_EQ(CountOf("Edit()->UpdateObject"), 0);
    EXPECT_TRUE(m_pExpression->isVisible());
}

TEST_F(ExpressionDialogTest, WithoutACharacterTheRowsAreImportedWithoutExpressionUpdate)
{
    ASSERT_EQ(m_pExpression->GoZDataUpdated(), KTS_OK);
    // Taken away after the opening, because GoZDataUpdated would not show the dialog without a
    // character. Import must therefore look the character up again.
    Scene().m_pCurrentAvatar = nullptr;
    Log().Clear();
    EXPECT_EQ(m_pExpression->ImportGoZMesh(), KTS_OK);
    EXPECT_EQ(CountOf("File()->ImportGoZMesh"), 2);
    // The last 32-bit field is little-endian: "03000000" is pose option 3, used with a character,
    // and here it is 0.
    EXPECT_TRUE(m_kHost.GetFile().m_kReceivedMeshOptions.back().strBytes.endsWith("00000000"));
    EXPECT_EQ(CountOf("Edit()->UpdateObject"), 0);
    EXPECT_EQ(CountOf("UI()->RefreshView"), 1);
}

// Follows the whole path: the host's signal opens the dialog, the driver's callback runs from the
// event loop, saves a picture and presses Cancel, which hides the dialog again.
TEST_F(ExpressionDialogTest, TheHostSignalShowsTheDialogToTheShownDialogDriver)
{
    // The pictures stay where QVGOZ_TEST_PICTURES names, else in a temporary folder.
    QTemporaryDir kTemporary;
    // The temporary folder is deleted with kTemporary at the end of the test, so the picture has
    // to be read back before then.
    const QString strFolder = qEnvironmentVariable("QVGOZ_TEST_PICTURES", kTemporary.path());
    QString strPicture;
    // Captures locals by reference, so the callback is reset below before they go out of scope.
    m_kHost.GetShownDriver().m_fnOnShown = [&](QDialog& kDialog) {
        strPicture = standin::SaveDialogPicture(kDialog, strFolder, "ExpressionZBrushToFGDlg");
        kDialog.findChild<QPushButton*>("qtCancelButton")->click();
    };
    // The import dialog leaves the edited character to this one.
    WriteMarker();
    emit m_kHost.GetEventSender()->GoZDataUpdated();
    EXPECT_FALSE(m_pDialog->isVisible());
    // Still visible at this point, since the callback that presses Cancel has not run before
    // events are processed.
    ASSERT_TRUE(m_pExpression->isVisible());
    // Stops as soon as the callback has set the path; the bound of 10 rounds keeps a driver that
    // never calls from hanging the test.
    for (int i = 0; i < 10 && strPicture.isEmpty(); ++i)
        QCoreApplication::processEvents();
    m_kHost.GetShownDriver().m_fnOnShown = nullptr;
    EXPECT_EQ(CallsOf("show"), QList<QStringList>({{"QV::ExpressionZBrushToFGDlg"}}));
    EXPECT_FALSE(m_pExpression->isVisible());
    EXPECT_FALSE(QImage(strPicture, "PNG").isNull());
}

} // namespace
