/*
 * Runs whole exports of scene props through CGozExportRun on a simulated host and machine, then
 * checks what each run leaves behind: meshes, JSON, object list, busy marker, started programs and
 * logged host calls. The fixture builds an installation in which a plain run succeeds, and each
 * test changes one condition before calling Run() and comparing the results. The log, the list of
 * starts, the records and the exchange tree persist between runs of one test, so a test that runs
 * more than once resets the ones its next checks depend on. Faults and failing results are set
 * before the step they should hit, because the point of failure decides what must still be on disk
 * afterwards.
 */
#include "ExportFixture.h"

#include "export/GozExportRun.h"
#include "export/NormalToHeight.h"
#include "import/ZBrushToFG.h"

#include "host/TexturedProp.h"

#include "win32/FaultInjection.h"
#include "win32/RegistryStore.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Ends with a separator, so file names are appended directly; kExchange has none, and each use
// adds its own.
const std::wstring kApplicationFolder = L"C:/Users/Public/Pixologic/GoZApps/Figmora/";
const std::wstring kExchange = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ";
const std::wstring kZBrushFolder = L"C:\\ZBrush2023";

// A golden file that cannot be opened yields a marker text instead of an empty string, so it
// cannot match a run that wrote nothing.
std::string Golden(const char* pszName)
{
    QFile kFile(QString(QVGOZ_TEST_DATA_DIR "/export/") + pszName);
    return kFile.open(QIODevice::ReadOnly) ? kFile.readAll().toStdString() : std::string("<missing golden>");
}

// Records the pose numbers a run reports. Both import methods answer KTE_NOTIMPL, since these
// tests only export.
class CPoseReceiver : public QV::ZBrushToFG
{
public:
    QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
    void SetUiPoseOption(int32_t ePose) override { m_kPoses.push_back(ePose); }
    KT::Result ImportGoZMesh() override { return KTE_NOTIMPL; }
    KT::Result ImportGoZImage(const std::wstring&, KT::CProgress*) override { return KTE_NOTIMPL; }

    // One entry per SetUiPoseOption call, in call order. Nothing clears it, so it spans all runs
    // of a test.
    std::vector<int32_t> m_kPoses;
};

// The choices with the three pose buttons checked as given.
CGozExportChoices Checked(bool bTPose, bool bBindPose, bool bCurrentPose)
{
    // Choices other than the three poses keep their defaults. Assigning the result to m_kChoices
    // therefore also replaces the bVellux and bCreateInNewLayer values set in SetUp.
    CGozExportChoices kChoices;
    kChoices.bTPose = bTPose;
    kChoices.bBindPose = bBindPose;
    kChoices.bCurrentPose = bCurrentPose;
    return kChoices;
}

class ExportRunTest : public ExportHostTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below use its helpers. Unsetting the
        // variable after it keeps a value from the calling shell out of the tests.
        ExportHostTest::SetUp();
        ::unsetenv("public");
        // Names the object list file and the two programs that the tests later look for in the
        // same folder.
        Write(kApplicationFolder + L"GoZ_Info.txt", "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n"
                                                    "MAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n"
                                                    "GOZBRUSH_COMMAND = GoZBrushToFG.exe\n");
        // The hand-off needs this file: a run without it ends with KTE_FAIL, which
        // AFailedHandOffLeavesNoBusyMarker relies on.
        Write(kApplicationFolder + L"GoZ_Config.txt", "PATH = \"C:\\old\\Figmora.exe\"\n");
        Write(kApplicationFolder + L"GoZMakeObjectPath.exe", "program");
        Write(kApplicationFolder + L"GoZBrushToFG.exe", "program");
        Write(L"C:/Users/Public/Pixologic/GoZBrush/GoZBrushFromApp.exe", "program");
        Write(L"C:\\Plugin\\normal_to_height_hq.sbsar", "graph");
        QDir().mkpath(Native(kProjectFolder));
        // Only the parent of kExchange is created. A missing kExchange after Run() thus proves
        // that the run stopped before it prepared the exchange folders.
        QDir().mkpath(Native(L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp"));
        m_kMachine.InstallZBrush(kZBrushFolder);
        win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0");
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                                 L"Main Program", L"C:\\Figmora\\Figmora.exe");

        m_kNormalToHeight.SetHost(&m_kHost, "C:\\Plugin\\");
        m_kRun.m_pApp = &m_kHost;
        m_kRun.m_kInstallation = {kPixologic, "C:\\Plugin\\", kZBrushFolder, L"2023"};
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // receiver that failed to initialize.
        ASSERT_EQ(m_kReceiver.Initialize(&m_kHost), KTS_OK);
        m_kRun.m_pPoseReceiver = m_kReceiver.GetPoseReceiver();
        m_kRun.m_pNormalToHeight = &m_kNormalToHeight;
        // The choices of the export form as it opens, with Vellux off.
        m_kRun.m_kChoices.bBindPose = true;
        m_kRun.m_kChoices.bVellux = false;
        m_kRun.m_kChoices.bCreateInNewLayer = false;
        // Cleared last, so that host calls made by the setup itself never count in CallsOf or
        // CountOf.
        Log().Clear();
    }

    // A textured quad prop (tile 1001); its records are added with AddRecord.
    standin::CHostObject* AddProp(const std::wstring& strName)
    {
        standin::CHostObject* pProp = m_kHost.GetScene().CreateObject(strName, 3, QV::ENodeType(3));
        standin::AddTexturedQuad(*pProp, &Log());
        return pProp;
    }
    // Builds one record from one or more handles. The first handle also supplies the record's
    // object and node type, so the list must not be empty; a null first handle gives node type
    // NONE.
    void AddRecord(std::initializer_list<standin::CHostObject*> kHandles,
                   EGozExportAction eAction = EGozExportAction::Create)
    {
        CGozExportMeshInfo kRecord;
        kRecord.m_pObject = *kHandles.begin();
        kRecord.m_eNodeType = kRecord.m_pObject ? (*kHandles.begin())->m_eNodeType : QV::ENodeType::NONE;
        for (standin::CHostObject* pHandle : kHandles)
            EXPECT_EQ(kRecord.m_kObjectList.Add(pHandle), KTS_OK);
        EXPECT_EQ(kRecord.SetActiveAction(eAction, EGozExportActionInfo::None), KTS_OK);
        kRecord.SelectAction(static_cast<int>(eAction));
        EXPECT_EQ(m_kRun.m_kRecords.Add(kRecord), KTS_OK);
    }

    CPoseReceiver m_kReceiver;
    CNormalToHeight m_kNormalToHeight;
    CGozExportRun m_kRun;
};

// Follows a normal run from end to end: meshes and textures in the exchange tree, copies in the
// project folder, then JSON, marker, object list and the start of ZBrush.
TEST_F(ExportRunTest, PropsGoIntoTheExchangeTreeAndZBrushStarts)
{
    AddRecord({AddProp(L"Chair")});
    AddRecord({AddProp(L"Table")});
    m_kRun.m_kChoices.bScaleRatio = true;
    ASSERT_EQ(m_kRun.Run(), KTS_OK);

    for (const wchar_t* pszName : {L"Chair", L"Table"}) {
        SCOPED_TRACE(QString::fromWCharArray(pszName).toStdString());
        const std::wstring strName = pszName;
        EXPECT_TRUE(Exists(kExchange + L"\\FGExport\\" + strName + L".GoZ"));
        EXPECT_EQ(Read(kProjectFolder + strName + L".GoZ"), Read(kExchange + L"\\FGExport\\" + strName + L".GoZ"));
        // The number in the texture name is the tile of the quad that AddProp creates.
        EXPECT_TRUE(Exists(kExchange + L"\\Diffuse\\" + strName + L"_1001.png"));
        EXPECT_TRUE(Exists(kExchange + L"\\Displacement\\" + strName + L"_1001.png"));
    }
    const std::string strJson = Read(kExchange + L"\\GoZ.json");
    EXPECT_NE(strJson.find("\"Chair\" : {"), std::string::npos);
    EXPECT_NE(strJson.find("\"Table\" : {"), std::string::npos);
    EXPECT_TRUE(QFileInfo(Native(kExchange + L"\\FLAG")).isDir());
    // One path per exported object in record order, without extension, written with backslashes
    // and ended by a newline.
    EXPECT_EQ(Read(kApplicationFolder + L"GoZ_ObjectList.txt"),
              "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair\n"
              "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Table\n");
    // Fatal on a mismatch, because the next lines index the second start. In a normal run that one
    // is ZBrush, with the script as its single argument.
    ASSERT_EQ(m_kStarts.size(), 2u);
    EXPECT_EQ(m_kStarts[1].strProgram, kZBrushFolder + L"/ZBrush.exe");
    EXPECT_EQ(m_kStarts[1].kArguments, std::vector<std::wstring>{L"C:\\Plugin\\GoZCommand.zsc"});
    ASSERT_EQ(CallsOf("UI()->ReportStep").size(), 1);
    EXPECT_EQ(CallsOf("UI()->ReportStep")[0].mid(0, 2), (QStringList{"AP-Step41", ""}));
    // The "scale" argument follows from bScaleRatio being set above. The last argument is derived
    // from the choice's current value, so this check does not depend on the default of
    // bRelinkDefaultPolygroup.
    EXPECT_EQ(CallsOf("File()->ExportGoZ")[0],
              (QStringList{"Chair", QString::fromStdWString(kExchange + L"\\FGExport\\"), "Chair", "split=0", "pose=0",
                           "scale", "C:\\ProgramData\\Kestaran\\Figmora\\QVGoZBrush\\GoZSplit_v2.ini",
                           m_kRun.m_kChoices.bRelinkDefaultPolygroup ? "relinkpolygroup" : "norelinkpolygroup"}));
}

TEST_F(ExportRunTest, AnAllSkipRunStillHandsOffAndMarksTheExchangeBusy)
{
    standin::CHostObject* pProp = AddProp(L"Chair");
    AddRecord({pProp}, EGozExportAction::Skip);
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // The run itself takes skipped records out of m_kRecords, so the caller's list is changed by
    // Run().
    EXPECT_TRUE(m_kRun.m_kRecords.IsEmpty());
    EXPECT_EQ(Read(kExchange + L"\\GoZ.json"), Golden("GoZ_all_skip.golden.json"));
    EXPECT_EQ(Read(kApplicationFolder + L"GoZ_ObjectList.txt"), "");
    EXPECT_EQ(m_kStarts.size(), 2u);
    EXPECT_TRUE(Exists(kExchange + L"\\FLAG"));
    EXPECT_TRUE(QFileInfo(Native(kExchange + L"\\FGExport")).isDir());
}

// The bar's amounts: 0.1, 0.1, three per handle of 0.2 / handles / records, 0.2; the
// guard's last step fills it.
TEST_F(ExportRunTest, TheProgressBarEndsFull)
{
    AddRecord({AddProp(L"Chair"), AddProp(L"Stool")});
    AddRecord({AddProp(L"Table")});
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    QStringList kAmounts;
    for (const QStringList& kArguments : CallsOf("KT::CProgress::SetValue"))
        kAmounts << kArguments[0];
    // With two records, the first has two handles: 0.2 / 2 / 2 = 0.05, three times per handle, six
    // entries in all. The second has one handle: 0.2 / 1 / 2 = 0.1, three entries. Together 0.2 +
    // 0.3 + 0.3 + 0.2 = 1.
    EXPECT_EQ(kAmounts,
              (QStringList{"0.1", "0.1", "0.05", "0.05", "0.05", "0.05", "0.05", "0.05", "0.1", "0.1", "0.1", "0.2"}));
    // Each amount is followed up by one Step, so the values are increments and not positions of
    // the bar.
    EXPECT_EQ(CountOf("KT::CProgress::Step"), kAmounts.size());
    // A tolerance is needed because amounts such as 0.1 and 0.05 have no exact float form and the
    // rounding errors add up.
    EXPECT_NEAR(m_kHost.GetQuery().GetProgressBar().GetValue(), 1.0f, 1e-5f);
    // The bar is shown once and hidden once, in that order.
    EXPECT_EQ(CallsOf("Query()->ShowProgress"), (QList<QStringList>{{"true", "0", "true"}, {"false", "0", "true"}}));
}

TEST_F(ExportRunTest, ABusyExchangeStopsANormalRunOnly)
{
    // The marker only counts as busy while ZBrush runs; without this line the run would treat it
    // as stale and go on.
    m_kMachine.SetRunningPrograms({L"ZBrush.exe"});
    for (bool bFolder : {false, true}) {
        SCOPED_TRACE(bFolder ? "marker folder" : "marker file");
        // The marker is a file in one pass and a folder in the other, so the tree is removed
        // before the other form is created.
        RemoveTree(kExchange);
        if (bFolder)
            QDir().mkpath(Native(kExchange + L"\\FLAG"));
        else
            Write(kExchange + L"\\FLAG", "");
        Write(kExchange + L"\\FGExport\\old.GoZ", "old");
        AddRecord({AddProp(L"Chair")});
        Log().Clear();
        m_kRun.m_bExpressionMode = false;
        EXPECT_EQ(m_kRun.Run(), KTS_ABORTED);
        ASSERT_EQ(CallsOf("UI()->MessageBox").size(), 1);
        EXPECT_EQ(CallsOf("UI()->MessageBox")[0][0], "[QVGOZBursh] ZBrush still running GoZ, please wait.");
        // The old mesh is still there, so the check for the marker comes before the exchange
        // folders are emptied.
        EXPECT_TRUE(Exists(kExchange + L"\\FGExport\\old.GoZ"));
        EXPECT_TRUE(m_kStarts.empty());

        // The same exchange, still marked busy, does not stop expression mode: the old mesh is
        // cleared away and the run succeeds.
        m_kRun.m_bExpressionMode = true;
        EXPECT_EQ(m_kRun.Run(), KTS_OK);
        EXPECT_FALSE(Exists(kExchange + L"\\FGExport\\old.GoZ"));
        // In the folder pass this shows that expression mode leaves the marker in place; in the
        // file pass, that it does not put a folder there.
        EXPECT_EQ(QFileInfo(Native(kExchange + L"\\FLAG")).isDir(), bFolder);
        // The next pass expects no starts after its refused run, so those of this pass must go.
        m_kStarts.clear();
    }
}

// A marker that no running ZBrush holds is stale: removed, and the run goes on.
TEST_F(ExportRunTest, AStaleBusyMarkerIsRemovedOnlyWhenNoZBrushRuns)
{
    // One record serves all four passes, because a run keeps records that are not skipped.
    AddRecord({AddProp(L"Chair")});
    for (bool bRunning : {true, false}) {
        for (bool bFolder : {false, true}) {
            SCOPED_TRACE(std::string(bRunning ? "ZBrush runs, " : "no ZBrush, ") + (bFolder ? "folder" : "file"));
            // Both calls are needed since the previous pass may have left either form. The second
            // pass, for example, leaves a folder where the third has to write a file.
            RemoveTree(kExchange + L"\\FLAG");
            Remove(kExchange + L"\\FLAG");
            if (bFolder)
                Write(kExchange + L"\\FLAG\\left.txt", "");
            else
                Write(kExchange + L"\\FLAG", "");
            m_kMachine.SetRunningPrograms(bRunning ? std::vector<std::wstring>{L"ZBrush.exe"}
                                                   : std::vector<std::wstring>{});
            m_kStarts.clear();
            Log().Clear();
            // Only the running program decides the outcome; the form of the marker makes no
            // difference.
            EXPECT_EQ(m_kRun.Run(), bRunning ? KTS_ABORTED : KTS_OK);
            EXPECT_EQ(CallsOf("UI()->MessageBox").size(), bRunning ? 1 : 0);
            EXPECT_EQ(m_kStarts.empty(), bRunning);
            // After a run that went on, the marker is the new one: a folder, empty.
            EXPECT_EQ(Exists(kExchange + L"\\FLAG\\left.txt"), bRunning && bFolder);
        }
    }
}

TEST_F(ExportRunTest, WithoutAPoseReceiverNothingIsTouched)
{
    AddRecord({AddProp(L"Chair")});
    m_kRun.m_pPoseReceiver = nullptr;
    // Cleared after the prop is built, so an empty log proves that Run() refused before its first
    // host call.
    Log().Clear();
    EXPECT_EQ(m_kRun.Run(), KTE_INVALIDDATA);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
    EXPECT_FALSE(Exists(kExchange));
    EXPECT_TRUE(m_kStarts.empty());
}

// Expression mode skips the exchange hand-off: no JSON, marker, textures or progress bar. The mesh
// goes directly to the project folder, and the second program started is GoZBrushToFG.exe instead
// of ZBrush.
TEST_F(ExportRunTest, ExpressionModeWritesMeshesStraightIntoTheProjectFolder)
{
    AddRecord({AddProp(L"Chair")});
    m_kRun.m_bExpressionMode = true;
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_TRUE(Exists(kProjectFolder + std::wstring(L"Chair.GoZ")));
    EXPECT_FALSE(Exists(kExchange + L"\\GoZ.json"));
    EXPECT_FALSE(Exists(kExchange + L"\\FLAG"));
    EXPECT_FALSE(Exists(kExchange + L"\\Diffuse\\Chair_1001.png"));
    EXPECT_EQ(CountOf("Query()->ShowProgress"), 0);
    EXPECT_EQ(CountOf("KT::CProgress::SetValue"), 0);
    ASSERT_EQ(m_kStarts.size(), 2u);
    EXPECT_EQ(m_kStarts[1].strProgram, kApplicationFolder + L"GoZBrushToFG.exe");
    // The return part's split settings path, the v2 file of the host data folder.
    ASSERT_EQ(CountOf("File()->ExportGoZ"), 1);
    // Index 6 counts from zero in the argument order that the first test compares in full.
    EXPECT_EQ(CallsOf("File()->ExportGoZ")[0][6],
              QString::fromStdWString(m_kHost.GetScene().m_strHostDataFolder) + "QVGoZBrush\\GoZSplit_v2.ini");
}

TEST_F(ExportRunTest, AFailedHandOffLeavesNoBusyMarker)
{
    AddRecord({AddProp(L"Chair")});
    // Without the configuration file the run fails late: the JSON is already written, but the
    // programs have not been started.
    Remove(kApplicationFolder + L"GoZ_Config.txt");
    EXPECT_EQ(m_kRun.Run(), KTE_FAIL);
    EXPECT_TRUE(Exists(kExchange + L"\\GoZ.json"));
    // A marker left here would make the next normal run abort if ZBrush happened to be running.
    EXPECT_FALSE(Exists(kExchange + L"\\FLAG"));
    EXPECT_TRUE(m_kStarts.empty());
}

// Every run starts with an empty motion-file cache; a run that failed after its first
// save cannot hand that pose to the next run's names.
TEST_F(ExportRunTest, EachRunSavesItsOwnPose)
{
    standin::CHostObject* pCharacter = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
    m_kHost.GetScene().m_pCurrentAvatar = pCharacter;
    // With the current pose checked and an avatar set, exporting a prop also saves the avatar's
    // motion, which is what SaveFile counts below.
    m_kRun.m_kChoices = Checked(false, false, true);
    standin::CHostObject* pTable = AddProp(L"Table");
    AddRecord({AddProp(L"Chair")});
    AddRecord({pTable});
    // Table is the second record, so the run fails after Chair has already caused a pose to be
    // saved.
    pTable->m_rExportGoZResult = KTE_ACCESSDENIED;
    EXPECT_EQ(m_kRun.Run(), KTE_ACCESSDENIED);
    EXPECT_EQ(CountOf("File()->SaveFile"), 1);

    pTable->m_rExportGoZResult = KTS_OK;
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // One save from the failed run plus one from this run. The two records of this run share a
    // single save, which is why their motion files are compared as equal below.
    EXPECT_EQ(CountOf("File()->SaveFile"), 2);
    // A successful run also leaves the cached path empty.
    EXPECT_TRUE(m_kRun.GetPoseMotionPath().isEmpty());
    EXPECT_EQ(Read(kProjectFolder + std::wstring(L"Table.qMotionPlus")),
              Read(kProjectFolder + std::wstring(L"Chair.qMotionPlus")));
    // The current pose is reported as 3; TheReceiverGetsTheCheckedPose covers 1 for the T pose and
    // 0 for none.
    EXPECT_EQ(m_kReceiver.m_kPoses.back(), 3);
}

TEST_F(ExportRunTest, RelinkReplacesTheOldFilesOfItsName)
{
    // The listed name decides the target of the relink: the prop is called Chair, but its entry is
    // Chair_2, so the files of Chair_2 are the ones replaced.
    Write(kApplicationFolder + L"GoZ_ObjectList.txt", "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair_2\n");
    for (const wchar_t* pszFile : {L"Chair_2.GoZ", L"Chair_2.qMotionPlus", L"Chair_2.ktMotion"})
        Write(kProjectFolder + std::wstring(pszFile), "old");
    AddRecord({AddProp(L"Chair")}, EGozExportAction::Relink);
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // No avatar is set in this test, so no new motion file takes the place of the removed ones.
    EXPECT_FALSE(Exists(kProjectFolder + std::wstring(L"Chair_2.qMotionPlus")));
    EXPECT_FALSE(Exists(kProjectFolder + std::wstring(L"Chair_2.ktMotion")));
    EXPECT_NE(Read(kProjectFolder + std::wstring(L"Chair_2.GoZ")), "old");
    // The relinked object keeps its single line; it is not listed a second time.
    EXPECT_EQ(Read(kApplicationFolder + L"GoZ_ObjectList.txt"),
              "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair_2\n");
}

// The user's ZBrush tool survives a Relink run that fails after its files were due to
// be replaced; nothing is left aside.
TEST_F(ExportRunTest, AFailedRelinkRunKeepsTheOldFiles)
{
    Write(kApplicationFolder + L"GoZ_ObjectList.txt", "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair\n");
    const std::wstring strPrefix = std::wstring(kProjectFolder) + L"Chair";
    // Each file gets its own text, so a restore that mixed up the extensions would be noticed.
    for (const wchar_t* pszExtension : {L".GoZ", L".qMotionPlus", L".ktMotion"})
        Write(strPrefix + pszExtension,
              std::string("sculpt of the user ") + QString::fromWCharArray(pszExtension).toStdString());
    m_kHost.GetScene().m_pCurrentAvatar = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
    m_kRun.m_kChoices = Checked(false, false, true);
    standin::CHostObject* pChair = AddProp(L"Chair");
    standin::CHostObject* pTable = AddProp(L"Table");
    AddRecord({pChair}, EGozExportAction::Relink);
    // Table comes after the relinked Chair, so its failure strikes when Chair has already been
    // handled and its old files have to be put back.
    AddRecord({pTable});
    pTable->m_rExportGoZResult = KTE_ACCESSDENIED;
    EXPECT_EQ(m_kRun.Run(), KTE_ACCESSDENIED);
    for (const wchar_t* pszExtension : {L".GoZ", L".qMotionPlus", L".ktMotion"}) {
        SCOPED_TRACE(QString::fromWCharArray(pszExtension).toStdString());
        EXPECT_EQ(Read(strPrefix + pszExtension),
                  std::string("sculpt of the user ") + QString::fromWCharArray(pszExtension).toStdString());
        // The tilde suffix is where an old file would be kept aside during the run; none may
        // remain after success or failure.
        EXPECT_FALSE(Exists(strPrefix + pszExtension + L"~"));
    }

    pTable->m_rExportGoZResult = KTS_OK;
    RemoveTree(kExchange + L"\\FLAG");
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // Once the export succeeds, the old mesh is really replaced and not restored again.
    EXPECT_NE(Read(strPrefix + L".GoZ"), "sculpt of the user .GoZ");
    EXPECT_FALSE(Exists(strPrefix + L".GoZ~"));
    EXPECT_FALSE(Exists(strPrefix + L".ktMotion~"));
}

// Two props that resolve to one GoZ name: the first relinks, the second goes under a
// unique name, so each has its file, its object-list line and its motion file.
TEST_F(ExportRunTest, TwoRowsOfOneNameExportTwoFiles)
{
    Write(kApplicationFolder + L"GoZ_ObjectList.txt", "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Box\n");
    Write(kProjectFolder + std::wstring(L"Box.GoZ"), "old");
    // Lists the existing project mesh by file name, matching the file and the object-list line
    // written above.
    m_kRun.m_kGozProjectFiles = QStringList{"Box.GoZ"};
    m_kHost.GetScene().m_pCurrentAvatar = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
    m_kRun.m_kChoices = Checked(false, false, true);
    AddRecord({AddProp(L"Box")}, EGozExportAction::Relink);
    AddRecord({AddProp(L"Box")}, EGozExportAction::Relink);
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // The first row keeps Box, and the second gets Box_1 because Box is taken within the same run.
    // Record order decides which row relinks.
    EXPECT_EQ(Read(kApplicationFolder + L"GoZ_ObjectList.txt"),
              "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Box\n"
              "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Box_1\n");
    for (const wchar_t* pszFile : {L"Box.GoZ", L"Box_1.GoZ", L"Box.qMotionPlus", L"Box_1.qMotionPlus"})
        EXPECT_TRUE(Exists(kProjectFolder + std::wstring(pszFile))) << QString::fromWCharArray(pszFile).toStdString();
    EXPECT_NE(Read(kProjectFolder + std::wstring(L"Box.GoZ")), "old");
}

TEST_F(ExportRunTest, TheReceiverGetsTheCheckedPose)
{
    m_kRun.m_kChoices = Checked(true, false, false);
    // No records are added: the pose is reported even when there is nothing to export.
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    // The first run leaves its marker behind; the second starts without one.
    RemoveTree(kExchange + L"\\FLAG");
    m_kRun.m_kChoices = Checked(false, false, false);
    ASSERT_EQ(m_kRun.Run(), KTS_OK);
    EXPECT_EQ(m_kReceiver.m_kPoses, (std::vector<int32_t>{1, 0}));
}

TEST_F(ExportRunTest, ACancelledWarningChangesNothing)
{
    AddRecord({AddProp(L"Chair")});
    m_kRun.m_bMaterialWithoutDiffuse = true;
    // The answer is queued before Run(), since the warning is asked and answered inside that call.
    m_kHost.GetUI().m_kMessageBoxAnswers.push_back(QV::IUIService::BUTTON_CANCEL);
    // Cancelling yields KTS_FALSE, distinct from both KTS_OK and the error codes. The missing
    // exchange folder shows that the question comes before any preparation.
    EXPECT_EQ(m_kRun.Run(), KTS_FALSE);
    EXPECT_FALSE(Exists(kExchange));
}

} // namespace

namespace {

// A receiver that injects a fault once the run has recreated the exchange folders (the
// run asks for the motion-plus data type right after that step).
class CFaultingReceiver : public CPoseReceiver
{
public:
    QV::EMotionPlusData GetSaveMotionPlusEnum() override
    {
        // An empty operation means no fault, and the class then behaves like its base.
        if (!m_strOperation.empty())
            win32::InjectFault(m_strOperation, m_strPath, ERROR_ACCESS_DENIED);
        return CPoseReceiver::GetSaveMotionPlusEnum();
    }

    std::wstring m_strOperation;
    std::wstring m_strPath;
};

// A failed existence check or listing of the exchange folders never sends the meshes
// of an earlier export, and a run that cannot empty or list them never answers 0.
TEST_F(ExportRunTest, ExchangeFaultsNeverSendAnEarlierExport)
{
    struct CCase
    {
        const char* pszName;
        std::vector<std::pair<std::wstring, std::wstring>> kFaultsBefore; // operation, path
        // Kept apart from kFaultsBefore because of timing: injected before Run(), a fault on this
        // path could already hit the step that empties the folders instead of the later listing of
        // exported meshes.
        std::wstring strFaultDuringRun;                                   // FindFirstFileW on FGExport
        KT::Result rExpected;
    };
    const std::wstring strExport = kExchange + L"\\FGExport\\";
    // The first two cases differ only in the failing delete. A failed lookup alone is survivable
    // because the folders are emptied regardless, but if Old.GoZ cannot be deleted the run must
    // refuse with KTE_IOFAIL.
    const CCase kCases[] = {
        {"existence checks fail: the folders are emptied anyway", {{L"FindFirstFileW", kExchange + L"\\"}}, {}, KTS_OK},
        {"existence checks and the removal fail: refused",
         {{L"FindFirstFileW", kExchange + L"\\"}, {L"DeleteFileW", strExport + L"Old.GoZ"}},
         {},
         KTE_IOFAIL},
        {"the listing of the exported meshes fails: nothing is handed off", {}, strExport, KTE_IOFAIL},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        RemoveTree(kExchange);
        RemoveTree(kProjectFolder);
        QDir().mkpath(Native(kProjectFolder));
        Write(strExport + L"Old.GoZ", "an earlier export");
        // Records outlast a run, so without a new list each case would add another Chair to those
        // of the cases before it.
        m_kRun.m_kRecords = CGozExportMeshInfoList();
        AddRecord({AddProp(L"Chair")});
        m_kStarts.clear();
        for (const auto& kFault : kCase.kFaultsBefore)
            win32::InjectFault(kFault.first, kFault.second, ERROR_ACCESS_DENIED);
        CFaultingReceiver kReceiver;
        kReceiver.m_strOperation = kCase.strFaultDuringRun.empty() ? L"" : L"FindFirstFileW";
        kReceiver.m_strPath = kCase.strFaultDuringRun;
        // The receiver lives for one pass only, so the pointer has to be set again in each pass
        // before Run().
        m_kRun.m_pPoseReceiver = kReceiver.GetPoseReceiver();
        EXPECT_EQ(m_kRun.Run(), kCase.rExpected);
        // Lifted before the checks, so that neither they nor the next case meet a leftover fault.
        win32::ClearFaults();
        // Meshes found in FGExport end up in the project folder, so Old.GoZ appearing there would
        // mean the earlier export was sent.
        EXPECT_FALSE(Exists(kProjectFolder + std::wstring(L"Old.GoZ")));
        // Programs are started exactly when the run is expected to succeed.
        EXPECT_EQ(m_kStarts.empty(), !KTOK(kCase.rExpected));
        // Fails only if a marker exists after a run that should have failed; on success the marker
        // is allowed.
        EXPECT_FALSE(Exists(kExchange + L"\\FLAG") && !KTOK(kCase.rExpected));
    }
}

} // namespace
