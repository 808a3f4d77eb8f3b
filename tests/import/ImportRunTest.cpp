// The import run: the host calls in order, the returned files it removes, the target
// check, and a failure injected at each stage.
#include "import/ImportRunFixture.h"

#include <functional>

namespace {

// The operations whose order the run fixes, in the order they are made.
const QStringList kOrderedOperations = {"Query()->ShowProgress",
                                        "File()->ReadProfileString",
                                        "Avatar()->GetSplitPartNames",
                                        "Query()->GetObjectsByType",
                                        "File()->ImportGoZMesh",
                                        "File()->ImportObject",
                                        "ImageEdit()->OpenImageFile",
                                        "IMaterialImage::AssignImage",
                                        "File()->SaveFile",
                                        "UI()->Conform()->UpdateObject",
                                        "IConformTask::Execute",
                                        "Character()->AutoRig",
                                        "Character()->PrepareAutoRig",
                                        "File()->LoadFile",
                                        "Avatar()->RefreshAvatar",
                                        "Query()->GetAccessoryInfo",
                                        "Edit()->UpdateObject",
                                        "Character()->RebuildConform",
                                        "Edit()->UpdateExpression",
                                        "Character()->AdjustEyeElement",
                                        "Character()->UpdateExpression46",
                                        "Character()->UpdateExpression51",
                                        "UI()->RefreshView"};

// Switches on auto rig and eye occlusion so that the steps in kOrderedOperations are all reached
// in one run, then checks the sequence, the effect on the scene and which files are gone.
TEST_F(ImportRunTest, TheRunUpdatesCreatesAppliesImagesRigsAndRemovesOnlyTheFilesItApplied)
{
    m_kRun.m_kChoices.m_bAutoRig = true;
    // Differs from the 1 that SetUp chooses, and comes back below as the last field of the ghost's
    // creation data, 02000000: a 2 in four bytes, lowest byte first.
    m_kRun.m_kChoices.m_ePose = 2;
    m_kRun.m_kChoices.m_bAdjustEyeOcclusion = true;
    m_kRun.m_kChoices.m_bKeepScaleRatio = true;
    m_kHost.GetFile().m_bImportSetsChanged = true;
    int nAddedSignals = 0;
    // Adds up the objects each signal carries, not the signals, so the expected 1 means one object
    // in total.
    QObject::connect(m_kHost.GetEventSender(), &QV::CEventSender::ObjectAdded,
                     [&](KT::CArrayList<KT::CHandle*> kAdded) { nAddedSignals += int(kAdded.GetCount()); });
    Log().Clear();

    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_TRUE(m_kRun.m_bCompleted);
    EXPECT_TRUE(Messages().isEmpty());

    // Reduces the log to the listed operations and folds neighbours that repeat into one. Calls
    // that are not listed do not split a group, because the comparison is with the last name kept.
    // An operation that returns after another listed one appears again, as GetObjectsByType and
    // ShowProgress do.
    QStringList kOrder;
    for (const standin::CHostCall& kCall : Log().GetCalls()) {
        if (kOrderedOperations.contains(kCall.strOperation) &&
            (kOrder.isEmpty() || kOrder.back() != kCall.strOperation))
            kOrder << kCall.strOperation;
    }
    EXPECT_EQ(kOrder, QStringList({"Query()->ShowProgress",
                                   "File()->ReadProfileString",
                                   "Avatar()->GetSplitPartNames",
                                   "Query()->GetObjectsByType",
                                   "File()->ImportGoZMesh",
                                   "File()->ImportObject",
                                   "ImageEdit()->OpenImageFile",
                                   "IMaterialImage::AssignImage",
                                   "Query()->GetObjectsByType",
                                   "File()->SaveFile",
                                   "UI()->Conform()->UpdateObject",
                                   "IConformTask::Execute",
                                   "Character()->AutoRig",
                                   "Character()->PrepareAutoRig",
                                   "File()->LoadFile",
                                   "Avatar()->RefreshAvatar",
                                   "Query()->GetAccessoryInfo",
                                   "Edit()->UpdateObject",
                                   "Character()->RebuildConform",
                                   "Edit()->UpdateExpression",
                                   "Character()->AdjustEyeElement",
                                   "Character()->UpdateExpression46",
                                   "Character()->UpdateExpression51",
                                   "UI()->RefreshView",
                                   "Query()->ShowProgress"}));

    // The chair took the returned mesh and image; the ghost became a cloth.
    EXPECT_EQ(m_pChair->m_kMesh.kPositions.size(), 4u);
    ASSERT_TRUE(m_pChair->FindMaterial(L"Chair_Mat")->m_pDiffuse);
    // 0xff00ff00 is the opaque green SetUp put into Chair_1001_diffuse.png, so the material holds
    // the returned picture and not just some diffuse image.
    EXPECT_EQ(m_pChair->FindMaterial(L"Chair_Mat")->m_pDiffuse->m_kImage.pixel(0, 0), 0xff00ff00);
    standin::CHostObject* pGhost = Scene().FindObject(L"Ghost");
    ASSERT_NE(pGhost, nullptr);
    // The row's texture box (on: images came back), cloth, scale ratio, bind pose.
    EXPECT_EQ(Fields(pGhost->m_kRun.m_kCreatedWith), "01 01 01 02000000");
    // The updated chair is re-conformed; the motion went to folder 0 and back.
    EXPECT_EQ(CallsOf("Character()->RebuildConform"), QList<QStringList>({{"Char", "0", "Chair"}}));
    // No separator is put between folder and file name, so the host's folder is used as a plain
    // prefix. The save has the path as its second argument, the load as its first.
    const QString strMotion = QString::fromStdWString(Scene().m_kRun.m_strFolder0) + "Goz.qmotion";
    EXPECT_EQ(CallsOf("File()->SaveFile").value(0).value(1), strMotion);
    EXPECT_EQ(CallsOf("File()->LoadFile").value(0).value(0), strMotion);
    EXPECT_EQ(CallsOf("Character()->AutoRig"), QList<QStringList>({{"Char", "Char", "15", "false", "true"}}));
    // The eye occlusion the host made is announced.
    EXPECT_EQ(nAddedSignals, 1);
    EXPECT_TRUE(g_bImportScaleRatio);

    EXPECT_FALSE(Exists(m_strChairImage));
    EXPECT_FALSE(Exists(m_strGhostImage));
    EXPECT_TRUE(Exists(m_strOtherImage));
    // The two are the chair's and the ghost's images. The third returned image belongs to no row,
    // so it is neither deleted nor counted.
    EXPECT_EQ(m_kRun.m_kRemovedFiles.GetCount(), 2u);
}

// Runs the same m_kRun once per case with one failure switched on, then a last time with none.
// This works only because a failed run leaves its rows and the returned files as they were, ready
// for the next attempt.
TEST_F(ImportRunTest, AFailureAtAnyStageKeepsTheReturnedFilesAndShowsOneMessage)
{
    struct CCase
    {
        const char* pszName;
        std::function<void(bool)> fnInject; // true: inject, false: clear
        KT::Result rExpected;
        // The name the message has to give: the row's object, the character, or a phrase where no
        // single object is concerned.
        const char* pszObject;
        bool bSceneUpdated; // the steps after the failure still ran
    };
    standin::CStandinFile& kFile = m_kHost.GetFile();
    // Declared outside the cases because the injecting call writes the file and the later clearing
    // call needs the same path to check and remove it.
    std::wstring strChairNormal;
    // A chair whose mesh or image fails does not stop the run, which still reaches RefreshView. A
    // failed creation, prop listing, character refresh, re-conform or object list ends it before
    // that.
    const CCase kCases[] = {
        {"mesh update", [&](bool b) { kFile.m_rImportGoZMesh = b ? KTE_IOFAIL : KTS_OK; }, KTE_IOFAIL, "Chair", true},
        {"creation", [&](bool b) { Scene().m_kImport.m_kFailures["ImportObject"] = b ? KTE_IOFAIL : KTS_OK; },
         KTE_IOFAIL, "Ghost", false},
        {"image import", [&](bool b) { m_pChair->m_kExport.m_kFailures["AssignImage"] = b ? KTE_FAIL : KTS_OK; },
         KTE_FAIL, "Chair", true},
        {"normal channel",
         [&](bool b) {
             m_kHost.GetImages().m_rSetChannelTexture = b ? KTE_IOFAIL : KTS_OK;
             // SetUp returns diffuse images only, so a normal image has to be written to give the
             // failing channel call something to act on.
             if (b) {
                 strChairNormal = WriteReturnedImage(L"Chair_1001_normal.png");
                 return;
             }
             // Kept like the other returned files; gone again for the next case.
             EXPECT_TRUE(Exists(strChairNormal));
             Remove(strChairNormal);
         },
         KTE_IOFAIL, "Chair", true},
        {"props listed", [&](bool b) { Scene().m_kImport.m_kFailures["GetObjectsByType"] = b ? KTE_FAIL : KTS_OK; },
         KTE_FAIL, "the scene", false},
        {"character refresh",
         [&](bool b) { m_pAvatar->m_kExport.m_kFailures["RefreshAvatar"] = b ? KTE_FAIL : KTS_OK; }, KTE_FAIL, "Char",
         false},
        {"re-conform", [&](bool b) { m_pAvatar->m_kExport.m_kFailures["RebuildConform"] = b ? KTE_IOFAIL : KTS_OK; },
         KTE_IOFAIL, "Char", false},
        {"object list",
         [&](bool b) {
             // The base has read the list in SetUp, yet the run fails without the file, so it
             // reads the list again itself. Clearing writes the same two entries back, as later
             // runs need them.
             if (b)
                 Remove(std::wstring(kApplicationFolder) + L"GoZ_ObjectList.txt");
             else
                 WriteObjectList({ReturnMesh(L"Chair", 4), ReturnMesh(L"Ghost", 7)});
         },
         KTE_FAIL, "the GoZ object list", false},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        kCase.fnInject(true);
        Log().Clear();
        EXPECT_EQ(m_kRun.Run(), kCase.rExpected);
        // Cleared only after the run, since the normal channel case also checks here that its file
        // outlived the failure.
        kCase.fnInject(false);
        EXPECT_FALSE(m_kRun.m_bCompleted);
        const QStringList kMessages = Messages();
        // An ASSERT, because the checks below index kMessages[0] and must not run on an empty
        // list.
        ASSERT_EQ(kMessages.size(), 1);
        // For the chair the text starts "Vellux: [QVGOZBursh] Import from ZBrush failed for Chair:
        // ". The closing colon pins the whole object name, while the reason after it is left open.
        EXPECT_TRUE(kMessages[0].startsWith(QString("Vellux: [QVGOZBursh] Import from ZBrush failed for ") +
                                            kCase.pszObject + ": "))
            << kMessages[0].toStdString();
        EXPECT_TRUE(kMessages[0].endsWith("The files returned by ZBrush are kept; press Import to try again."));
        // In the re-conform case the images have already been applied when the failure comes, and
        // they are still there: files are removed only once the later steps have succeeded too.
        for (const std::wstring* pImage : {&m_strChairImage, &m_strGhostImage, &m_strOtherImage})
            EXPECT_TRUE(Exists(*pImage));
        EXPECT_EQ(CountOf("UI()->RefreshView"), kCase.bSceneUpdated ? 1 : 0);
        // The progress closes on every way out.
        EXPECT_EQ(CallsOf("Query()->ShowProgress").value(1), QStringList({"false", "0", "true"}));
    }
    // With the faults gone, the next Import finds the files and takes them.
    Log().Clear();
    EXPECT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_FALSE(Exists(m_strChairImage));
}

// Row 0 is the chair's Update row, and -1 means it has no target.
TEST_F(ImportRunTest, AnUpdateRowWithoutATargetIsRefusedBeforeAnythingIsTouched)
{
    m_kRun.m_kRows[0].m_nSelectedTarget = -1;
    // The refusal still returns KTS_OK, so the result alone does not tell a caller that the import
    // happened; m_bCompleted does.
    EXPECT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_FALSE(m_kRun.m_bCompleted);
    // The caption is empty, so the line Messages builds begins with the bare ": ".
    EXPECT_EQ(Messages(), QStringList({": [QVGoZBursh] Error target"}));
    // That one call is the message box itself: not even the progress display was started.
    EXPECT_EQ(Log().GetCalls().size(), 1);
    EXPECT_TRUE(Exists(m_strChairImage));
}

TEST_F(ImportRunTest, WithoutACharacterRowsStillApplyAndNoCharacterStepRuns)
{
    // Auto rig and tearline are asked for below, but both need a character, so the run has to skip
    // them without failing.
    Scene().m_pCurrentAvatar = nullptr;
    m_kRun.m_kChoices.m_bAutoRig = true;
    m_kRun.m_kChoices.m_bAdjustTearline = true;
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_EQ(CountOf("File()->ImportGoZMesh"), 1);
    EXPECT_EQ(CallsOf("File()->ImportObject").value(0).value(0), "null");
    // One operation stands for each character step: split names, saving the motion, rigging, the
    // refresh and the eye elements.
    for (const char* pszOperation : {"Avatar()->GetSplitPartNames", "File()->SaveFile", "Character()->AutoRig",
                                     "Avatar()->RefreshAvatar", "Character()->AdjustEyeElement"})
        EXPECT_EQ(CountOf(pszOperation), 0) << pszOperation;
    EXPECT_EQ(CountOf("UI()->RefreshView"), 1);
}

TEST_F(ImportRunTest, AnEmptyHostFolderSavesNoMotionAndTheRunRefusesBadInputs)
{
    // With no folder there is nowhere to save the motion, so the save is skipped, while the load
    // is still called, with an empty path.
    Scene().m_kRun.m_strFolder0.clear();
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_EQ(CountOf("File()->SaveFile"), 0);
    EXPECT_EQ(CallsOf("File()->LoadFile").value(0).value(0), "");

    CGozImportRun kRun;
    EXPECT_EQ(kRun.Run(), KTE_INVALIDARG);
    kRun.m_pApp = &m_kHost;
    kRun.m_pBase = &m_kBase;
    kRun.m_strPluginFolder = L"P";
    // Unlike the folder in SetUp, this one lacks the trailing backslash. App, base and plugin
    // folder are filled in, and Validate still refuses.
    kRun.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic";
    EXPECT_EQ(kRun.Validate(), KTE_INVALIDARG);
}

} // namespace

namespace {

TEST_F(ImportRunTest, ABodyGroupRowIsCreatedFromAllItsFilesByItsMatchedEntry)
{
    // Each returned title is the character's name, an underscore and one of these part names,
    // which is how the two meshes below end up in a single row.
    Scene().m_kExport.m_kSplitPartNames[2047] = {L"Std_Skin_Body", L"Std_Skin_Arm"};
    WriteObjectList({ReturnMesh(L"Char_Std_Skin_Body", 5), ReturnMesh(L"Char_Std_Skin_Arm", 5)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
    CZBrushToFGMeshInfo kRow = Row(0);
    // The row shows the group's host name, which no returned file is titled by.
    ASSERT_NE(kRow.m_strName, L"Char_Std_Skin_Body");
    kRow.m_eAction = EActionOption::CreateAcc;
    // The rows from SetUp have to go, because the new object list no longer contains Chair or
    // Ghost.
    ASSERT_EQ(m_kRun.m_kRows.RemoveAll(), KTS_OK);
    ASSERT_EQ(m_kRun.m_kRows.Add(kRow), KTS_OK);
    Log().Clear();
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    const QList<QStringList> kImports = CallsOf("File()->ImportObject");
    // One row, two imports: each file of the group is read on its own before the single
    // CreateObjectFromGoZ call joins them.
    ASSERT_EQ(kImports.size(), 2);
    for (const QStringList& kCall : kImports)
        EXPECT_EQ(kCall.mid(5), QStringList({"null", "false"}));
    // The group's files in the name table's order.
    EXPECT_EQ(CallsOf("Edit()->CreateObjectFromGoZ"),
              QList<QStringList>({{"Char_Std_Skin_Arm,Char_Std_Skin_Body", "6"}}));
}

TEST_F(ImportRunTest, ARunDoesNotStartAgainWhileItRuns)
{
    m_kRun.m_kChoices.m_bAdjustTearline = true;
    // A separate object with the same inputs as the first, so it is refused only because another
    // run is in progress. The guard therefore covers all instances, not just one.
    CGozImportRun kSecond;
    kSecond.m_pApp = m_kRun.m_pApp;
    kSecond.m_pBase = m_kRun.m_pBase;
    kSecond.m_kRows = m_kRun.m_kRows;
    kSecond.m_strPixologicFolder = m_kRun.m_strPixologicFolder;
    kSecond.m_strPluginFolder = m_kRun.m_strPluginFolder;
    // Starts as KTS_OK, so the KTS_ABORTED expected below can only have been set by the handler.
    KT::Result rSecond = KTS_OK;
    // The host announces the tearline it made while the first run goes on.
    QObject::connect(m_kHost.GetEventSender(), &QV::CEventSender::ObjectAdded,
                     [&](KT::CArrayList<KT::CHandle*>) { rSecond = kSecond.Run(); });
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_EQ(rSecond, KTS_ABORTED);
    // The chair was imported by the first run alone; the refused one made no import.
    EXPECT_EQ(CountOf("File()->ImportGoZMesh"), 1);
    // The same object succeeds now, so the guard is released when the first run ends.
    EXPECT_EQ(kSecond.Run(), KTS_OK);
}

} // namespace
