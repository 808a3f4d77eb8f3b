// The import dialog's reaction to a return: the Vellux marker, the expression case,
// expression motion, and the state it opens in.
#include "import/ImportDialogFixture.h"

#include "win32/WinTypes.h"

namespace {

const char* const kPlainGoZWarning = "[QVGOZBursh] GoZ Update is triggered, instead of Vellux Update, this may "
                                     "cause polypaint and normal not baking automatically.";

TEST_F(ImportDialogTest, TheVelluxMarkerDecidesWhetherTheUserIsWarned)
{
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    struct CCase
    {
        const char* pszName;
        bool bMarker;
        // Button codes queued for the host's message box: 0x400 is OK and 0x400000 is Cancel, as
        // in Qt's standard buttons. The queue is empty where no message is expected.
        std::deque<int32_t> kAnswers;
        bool bRemovalRefused;
        bool bNoZBrush;
        KT::Result rExpected;
        bool bShown;
        QStringList kMessages;
        bool bMarkerAfter;
    };
    const CCase kCases[] = {
        {"marker present: removed, no message", true, {}, false, false, KTS_OK, true, {}, false},
        {"no marker, OK", false, {0x400}, false, false, KTS_OK, true, {kPlainGoZWarning}, false},
        {"no marker, Cancel", false, {0x400000}, false, false, KTS_FALSE, false, {kPlainGoZWarning}, false},
        {"marker cannot be removed", true, {}, true, false, KTE_IOFAIL, false, {}, true},
        {"no ZBrush", true, {}, false, true, KT::Result(2), false, {}, true},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // The cases share one dialog and one marker folder. Without these resets the dialog left
        // open by the OK case would still be visible in the Cancel case, and the marker that
        // survives a refused removal would carry over.
        m_pDialog->hide();
        RemoveTree(kMarkerFolder);
        Log().Clear();
        if (kCase.bMarker)
            WriteMarker();
        m_kHost.GetUI().m_kMessageBoxAnswers = kCase.kAnswers;
        // Refused once: a removal that took the entry over would succeed on its retry.
        if (kCase.bRemovalRefused)
            win32::InjectFault(L"DeleteFileW", std::wstring(kMarkerFolder) + L"done.txt", ERROR_ACCESS_DENIED, 1);
        // Nothing in the loop registers ZBrush again, so this case has to stay last; the Register
        // call below brings it back. The marker survives here because the call ends before
        // removing it.
        if (kCase.bNoZBrush)
            m_kMachine.ClearRegistry();
        EXPECT_EQ(m_pDialog->GoZDataUpdated(), kCase.rExpected);
        EXPECT_EQ(m_pDialog->isVisible(), kCase.bShown);
        EXPECT_EQ(Messages(), kCase.kMessages);
        EXPECT_EQ(Exists(kMarkerFolder), kCase.bMarkerAfter);
        // The scene is queried only when the result is KTS_OK: Cancel, a refused removal and a
        // missing ZBrush all return before the rows are read.
        EXPECT_EQ(CountOf("Query()->GetObjectsByType") > 0, kCase.rExpected == KTS_OK);
        win32::ClearFaults();
    }
    // The warning as the host receives it: caption "Vellux", warning icon, OK and
    // Cancel with OK the default, no detail.
    RemoveTree(kMarkerFolder);
    m_kMachine.Register(L"SOFTWARE\\Maxon", L"ZBrush 2023", std::wstring(L"2023.1.0"), kZBrushFolder);
    m_kMachine.WriteGoZConfigFolder(kZBrushFolder);
    Log().Clear();
    EXPECT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
    // The buttons are logged in hex: 0x400 | 0x400000 gives 400400, and the 400 after it is the
    // default, OK.
    EXPECT_EQ(CallsOf("UI()->MessageBox"),
              QList<QStringList>({{kPlainGoZWarning, "Vellux", "0", "2", "400400", "400", ""}}));
}

TEST_F(ImportDialogTest, ACharacterEditingItsExpressionIsLeftToTheExpressionDialog)
{
    standin::CHostObject* pCharacter = Scene().CreateCharacter(L"Kaylee", L"G3Plus");
    pCharacter->m_bEditingExpression = true;
    Scene().m_pCurrentAvatar = pCharacter;
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    WriteMarker();
    EXPECT_EQ(m_pDialog->GoZDataUpdated(), KTS_FALSE);
    EXPECT_FALSE(m_pDialog->isVisible());
    // The marker was consumed all the same; the rows were not read.
    EXPECT_FALSE(Exists(kMarkerFolder));
    EXPECT_EQ(CountOf("Query()->GetObjectsByType"), 0);
}

TEST_F(ImportDialogTest, ExpressionMotionKeepsTheDialogHidden)
{
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    struct CCase
    {
        const wchar_t* pszFile;
        int nData;
        bool bShown;
    };
    // One step in size decides: a .qMotionPlus written with 16 keeps the dialog hidden, one with
    // 17 lets it open, and a .ktMotion of 16 does not hide it. The hidden case runs first, before
    // another case has filled the table.
    const CCase kCases[] = {
        {L"Chair.qMotionPlus", 16, false},
        {L"Chair.qMotionPlus", 17, true},
        {L"Chair.ktMotion", 16, true},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(QString::fromWCharArray(kCase.pszFile).toStdString() + " " + std::to_string(kCase.nData));
        m_pDialog->hide();
        // Both files go, whichever one the case writes. Otherwise the third case would find the
        // second case's .qMotionPlus beside its own .ktMotion.
        Remove(kProjectFolder + std::wstring(L"Chair.qMotionPlus"));
        Remove(kProjectFolder + std::wstring(L"Chair.ktMotion"));
        WriteMotion(kCase.pszFile, kCase.nData);
        WriteMarker();
        EXPECT_EQ(m_pDialog->GoZDataUpdated(), kCase.bShown ? KTS_OK : KTS_FALSE);
        EXPECT_EQ(m_pDialog->isVisible(), kCase.bShown);
        EXPECT_EQ(Table().rowCount(), kCase.bShown ? 1 : 0);
    }
}

TEST_F(ImportDialogTest, EveryOpeningResetsTheImportSettingsAndOffersTexturesOnlyWhenSizesCame)
{
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    // Each pass ends by flipping both check boxes, so the second pass succeeds only if opening the
    // dialog sets them again.
    for (int nOpening = 0; nOpening < 2; ++nOpening) {
        WriteMarker();
        ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
        EXPECT_TRUE(m_pDialog->isModal());
        EXPECT_FALSE(m_pDialog->m_kUi.qtScaleRatioCheckBox->isChecked());
        EXPECT_TRUE(m_pDialog->m_kUi.qtMergeAllPropsCheckBox->isChecked());
        QComboBox* pTemplate = m_pDialog->m_kUi.qtMeshAndTextureTemplateComboBox;
        EXPECT_EQ(pTemplate->currentIndex(), 2);
        // No image is returned here, so no sizes come and entries 1 and 3 are hidden. They still
        // count as entries, which is why the current index can be 2.
        EXPECT_FALSE(IsEntryHidden(pTemplate, 0));
        EXPECT_TRUE(IsEntryHidden(pTemplate, 1));
        EXPECT_FALSE(IsEntryHidden(pTemplate, 2));
        EXPECT_TRUE(IsEntryHidden(pTemplate, 3));
        m_pDialog->m_kUi.qtScaleRatioCheckBox->setChecked(true);
        m_pDialog->m_kUi.qtMergeAllPropsCheckBox->setChecked(false);
    }
}

TEST_F(ImportDialogTest, AFailureAfterTheRowsWereRebuiltClearsTheTableAndHidesTheDialog)
{
    standin::CHostObject* pCharacter = Scene().CreateCharacter(L"Kaylee", L"G3Plus");
    pCharacter->m_kMesh = MeshOf(L"Kaylee", 6);
    Scene().m_pCurrentAvatar = pCharacter;
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4), ReturnMesh(L"Kaylee", 6)});
    WriteMarker();
    ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
    // Two rows are in the table before the failing call, so the 0 checked later shows that they
    // were cleared.
    ASSERT_EQ(Table().rowCount(), 2);

    pCharacter->m_kExport.m_kFailures["GetEyeElement"] = KTE_ACCESSDENIED;
    WriteObjectList({ReturnMesh(L"Kaylee", 6)});
    WriteMarker();
    EXPECT_EQ(m_pDialog->GoZDataUpdated(), KTE_ACCESSDENIED);
    // The single record is Kaylee's from the second list: the records had already been replaced
    // when GetEyeElement failed, and they stay although the table is emptied.
    EXPECT_EQ(m_pDialog->m_kMeshInfos.GetCount(), 1u);
    EXPECT_EQ(Table().rowCount(), 0);
    EXPECT_FALSE(m_pDialog->isVisible());
    // A handler of a row that no longer exists changes nothing.
    m_pDialog->SwitchActionComboBox(1);
    m_pDialog->ToggleTextureCheckBox(1);
    m_pDialog->SwitchTargetComboBox(-1);
    EXPECT_EQ(Record(0).m_strName, L"Kaylee");
}

TEST_F(ImportDialogTest, TheHostSignalOpensTheDialog)
{
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    WriteMarker();
    // The dialog is not called directly. It is already visible when emit returns, so the slot runs
    // within the signal and needs no event loop.
    emit m_kHost.GetEventSender()->GoZDataUpdated();
    EXPECT_TRUE(m_pDialog->isVisible());
    // Cancel hides it.
    m_pDialog->m_kUi.qtCancelButton->click();
    EXPECT_FALSE(m_pDialog->isVisible());
}

} // namespace
