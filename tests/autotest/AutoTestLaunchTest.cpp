// The host's auto-test request with the plug-in loaded as the host loads it: the
// export dialog's test runs on the sample scene's character with the shipped data
// folder, and its report lands beside the host path.
#include "common/TempDrive.h"

#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QRegularExpression>

#include <map>

namespace {

class AutoTestLaunch : public TempDriveTest
{
protected:
    // A fatal failure here skips the test body, while TearDown still runs. The scene is loaded
    // before the plug-in is initialised, so the plug-in starts on a filled host.
    void SetUp() override
    {
        TempDriveTest::SetUp();
        ::setenv("public", "C:\\Users\\Public", 1);
        std::string strError;
        ASSERT_EQ(standin::LoadSceneFile(QVGOZ_SAMPLE_SCENE, m_kHost.GetScene(), &strError), KTS_OK) << strError;
        ASSERT_EQ(m_kLibrary.Load(QVGOZ_PLUGIN_DIR), KTS_OK);
        m_pPlugin = m_kLibrary.GetPlugin();
        ASSERT_NE(m_pPlugin, nullptr);
        ASSERT_EQ(m_pPlugin->Initialize(QVGOZ_PLUGIN_DIR, "host text", &m_kHost), KTS_OK);
        // Drops the calls logged while loading and initialising, so the counts the tests take from
        // the log belong to the request alone.
        m_kHost.GetLog().Clear();
    }

    // The variable "public" belongs to the whole process, so it is removed again before later
    // tests in this program run.
    void TearDown() override
    {
        ::unsetenv("public");
        TempDriveTest::TearDown();
    }

    // Emits the host's request for this plug-in with the names given.
    void Request(const std::vector<std::wstring>& kNames, const std::wstring& strHostPath = kHostPath,
                 QV::CPluginInterface* pPlugin = nullptr)
    {
        // The ASSERTs in this helper leave only the helper: after a failed one nothing is emitted,
        // and the calling test goes on with its own checks.
        QV::CAutoTestRequest kRequest;
        KT::CArrayList<std::wstring> kList;
        for (const std::wstring& strName : kNames)
            ASSERT_EQ(kList.Add(strName), KTS_OK);
        ASSERT_EQ(kRequest.Insert(pPlugin ? pPlugin : m_pPlugin, kList, true), KTS_OK);
        // The tests read the report and the log right after this call, so they rely on the run
        // being over when the signal returns, as it is with a direct connection.
        emit m_kHost.GetEventSender()->RunAutoTestForPlugins(kRequest, QString::fromStdWString(strHostPath));
    }

    // The check and enabled states of the export dialog's buttons and group boxes
    // outside its table, by object name.
    std::map<QString, std::pair<bool, bool>> DialogWidgetStates()
    {
        std::map<QString, std::pair<bool, bool>> kStates;
        QWidget* pForm = m_kHost.GetMainWindow().findChild<QWidget*>("FGtoZBrushDlg");
        EXPECT_NE(pForm, nullptr);
        // EXPECT_NE does not leave the function, so the null pointer is caught here. Two empty
        // maps would compare equal, but the test has already failed by then.
        if (!pForm)
            return kStates;
        for (const QAbstractButton* pButton : pForm->findChildren<QAbstractButton*>())
            if (!pButton->objectName().isEmpty())
                kStates[pButton->objectName()] = {pButton->isChecked(), pButton->isEnabled()};
        // A group box is stored without a check for an empty name, so unnamed ones would share one
        // key and the last would win.
        for (const QGroupBox* pGroup : pForm->findChildren<QGroupBox*>())
            kStates[pGroup->objectName()] = {pGroup->isChecked(), pGroup->isEnabled()};
        return kStates;
    }

    static QString Report(const std::wstring& strPath) { return QString::fromUtf8(ReadFile(strPath)); }

    static constexpr const wchar_t* kHostPath = L"C:\\AutoTest\\Run 1\\request.log";
    // The folder of kHostPath, the test name and ".txt"; the host path's own title and extension
    // play no part.
    static constexpr const wchar_t* kReportFile = L"C:\\AutoTest\\Run 1\\QVGoZBrushTest.txt";

    // The host is declared before the library and is therefore destroyed after it: the plug-in
    // holds the host's address from Initialize on. Keep this order.
    standin::CStandinHost m_kHost;
    standin::CPluginLibrary m_kLibrary;
    QV::CPluginInterface* m_pPlugin = nullptr;
};

TEST_F(AutoTestLaunch, PassesOnTheSampleCharacterAndReportsBesideTheHostPath)
{
    MakeFolder(L"C:\\AutoTest\\Run 1");
    // Taken before the request, to be compared with the state after the run at the end of the
    // test.
    const auto kBefore = DialogWidgetStates();
    // The plug-in's test name stands second, so a plug-in that looked at the first entry alone
    // would run nothing.
    Request({L"Other", L"QVGoZBrushTest"});

    const QString strReport = Report(kReportFile);
    // Qt Test counts initTestCase and cleanupTestCase as well as each data row: ten functions, one
    // of them with two rows, give the 11 names listed below.
    EXPECT_TRUE(strReport.contains("Totals: 11 passed, 0 failed, 0 skipped")) << strReport.toStdString();
    EXPECT_FALSE(strReport.contains("FAIL!")) << strReport.toStdString();
    for (const char* pszFunction :
         {"initTestCase", "TestGozInfo", "TestIsHideRelink", "TestGetGozAllMeshNameUnderObject", "TestGetGozSplitState",
          "TestIsCheckSplitBodyMesh", "TestResetTemplateCheckBox", "TestBuildMeshInfo(Avery.qAvatar)",
          "TestBuildMeshInfo(Quinn.qAvatar)", "TestGozInfoIsCheckable", "cleanupTestCase"})
        EXPECT_TRUE(strReport.contains(QString("PASS   : QV::CToZBrushDialogTest::%1").arg(pszFunction)))
            << pszFunction;
    // The functions ran in the order of their declaration.
    EXPECT_LT(strReport.indexOf("::TestGozInfo()"), strReport.indexOf("::TestIsHideRelink()"));
    // indexOf gives -1 for a missing text, which would pass on the left side; the loop above has
    // already shown that the names are there. The open bracket alone also matches a call with a
    // data tag, so the first row stands for the function.
    EXPECT_LT(strReport.indexOf("::TestResetTemplateCheckBox()"), strReport.indexOf("::TestBuildMeshInfo("));
    EXPECT_LT(strReport.indexOf("::TestBuildMeshInfo("), strReport.indexOf("::TestGozInfoIsCheckable()"));

    // The host heard of the report once, and loaded each character file.
    ASSERT_EQ(m_kHost.GetFile().m_kAutoTestReports.size(), 1u);
    EXPECT_EQ(m_kHost.GetFile().m_kAutoTestReports[0].first, kReportFile);
    EXPECT_EQ(m_kHost.GetFile().m_kAutoTestReports[0].second, kHostPath);
    const auto kLoads = m_kHost.GetLog().GetCalls("File()->GetFileHandle");
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(kLoads.size(), 2);
    // Only the end of the path is compared, as its start depends on the configured plug-in folder.
    EXPECT_TRUE(kLoads[0].kArguments[0].endsWith("/AutoTest/TestBuildMeshInfo/Avery.qAvatar"));
    EXPECT_EQ(kLoads[0].kArguments.mid(1), QStringList({"2", "null"}));
    // The loaded characters are released again: the scene holds the only reference.
    for (const wchar_t* pszName : {L"Avery", L"Quinn"}) {
        standin::CHostObject* pCharacter = m_kHost.GetScene().FindObject(pszName);
        ASSERT_NE(pCharacter, nullptr);
        pCharacter->AddRef();
        // Release answers the count that is left. With the scene as sole owner AddRef makes it 2
        // and Release gives 1; a reference kept by the run would give 2.
        EXPECT_EQ(pCharacter->Release(), 1);
    }
    // The host named the framework meshes of the module through their own interface.
    int nMeshNames = 0;
    // The comparison adds 1 for each call whose argument list is exactly one "?".
    for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("Query()->HandleName"))
        nMeshNames += kCall.kArguments == QStringList({"?"});
    EXPECT_GT(nMeshNames, 0);

    // The live dialog is as it was.
    EXPECT_EQ(DialogWidgetStates(), kBefore);
}

TEST_F(AutoTestLaunch, AWrongTeethAnswerFailsOnlyTheTeethCheck)
{
    MakeFolder(L"C:\\AutoTest\\Run 1");
    // Changed after the plug-in's initialisation and before the request, so the run itself has to
    // ask the host for the names.
    m_kHost.GetScene().m_kExport.m_kTeethMeshNames = {L"FG_Base_Upper_Teeth", L"FG_Base_Jaw"};
    Request({L"QVGoZBrushTest"});

    const QString strReport = Report(kReportFile);
    // The total stays at 11, so the failing function does not stop those after it.
    EXPECT_TRUE(strReport.contains("Totals: 10 passed, 1 failed, 0 skipped")) << strReport.toStdString();
    EXPECT_EQ(strReport.count("FAIL!"), 1) << strReport.toStdString();
    // The folder before "/AutoTest/" and the line number are left open, since they change with the
    // build location and with edits to the test's source.
    const QRegularExpression kFailure(
        "FAIL!  : QV::CToZBrushDialogTest::TestGetGozAllMeshNameUnderObject\\(\\) "
        "'kObjectMeshName\\[ i \\]\\[ j \\] == kTestMeshName\\[ i \\]\\[ j \\]' returned FALSE\\. \\(\\)\n"
        "\\s+Loc: \\[[^\\n]*/AutoTest/FGToZburshAutoTest\\.cpp\\(\\d+\\)\\]");
    EXPECT_TRUE(kFailure.match(strReport).hasMatch()) << strReport.toStdString();
    // A failing test is reported all the same.
    EXPECT_EQ(m_kHost.GetFile().m_kAutoTestReports.size(), 1u);
}

TEST_F(AutoTestLaunch, WithoutTeethNamesOnlyTheTeethCheckFailsAndTheReportFollowsTheHostPath)
{
    // As without a current character: only the teeth check fails. A host path in
    // another folder puts the report there.
    MakeFolder(L"C:\\Elsewhere");
    m_kHost.GetScene().m_kExport.m_kTeethMeshNames.clear();
    // The title "x" and the extension "y" must not show up in the report's name.
    Request({L"QVGoZBrushTest"}, L"C:\\Elsewhere\\x.y");
    const QString strReport = Report(L"C:\\Elsewhere\\QVGoZBrushTest.txt");
    EXPECT_EQ(strReport.count("FAIL!"), 1) << strReport.toStdString();
    EXPECT_TRUE(strReport.contains("TestGetGozAllMeshNameUnderObject() 'kObjectMeshName[ i ][ j ]"));
}

struct IgnoredRequestCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* pszName;
    std::vector<std::wstring> kNames;
    // Files the request under a pointer other than this plug-in's, so that the plug-in finds no
    // entry of its own.
    bool bOtherPlugin;
};

class AutoTestIgnored : public AutoTestLaunch, public ::testing::WithParamInterface<IgnoredRequestCase>
{};

TEST_P(AutoTestIgnored, RunsNothingAndReportsNothing)
{
    MakeFolder(L"C:\\AutoTest\\Run 1");
    const IgnoredRequestCase& kCase = GetParam();
    // Only an address that differs from the plug-in's, to serve as a key in the request. It points
    // to no plug-in, so nothing may be called through it.
    QV::CPluginInterface* pOther = reinterpret_cast<QV::CPluginInterface*>(&m_kHost);
    Request(kCase.kNames, kHostPath, kCase.bOtherPlugin ? pOther : nullptr);
    EXPECT_FALSE(Exists(kReportFile));
    EXPECT_TRUE(m_kHost.GetFile().m_kAutoTestReports.empty());
    EXPECT_TRUE(m_kHost.GetLog().GetCalls("File()->GetFileHandle").isEmpty());
}

// "QVGoZBrush" is a mere beginning of the test's name and "qvgozbrushtest" differs in case only: a
// name has to match whole and exactly.
INSTANTIATE_TEST_SUITE_P(
    Requests, AutoTestIgnored,
    ::testing::Values(IgnoredRequestCase{"NoEntryForThePlugin", {L"QVGoZBrushTest"}, true},
                      IgnoredRequestCase{"OtherNamesOnly", {L"QVGoZBrush", L"qvgozbrushtest"}, false},
                      IgnoredRequestCase{"EmptyList", {}, false}),
    [](const ::testing::TestParamInfo<IgnoredRequestCase>& kInfo) { return std::string(kInfo.param.pszName); });

TEST_F(AutoTestLaunch, ATestNameThatLeavesTheFolderIsRefused)
{
    MakeFolder(L"C:\\AutoTest\\Run 1");
    for (const wchar_t* pszName : {L"..\\QVGoZBrushTest", L"sub/QVGoZBrushTest", L"C:QVGoZBrushTest", L".."}) {
        SCOPED_TRACE(QString::fromWCharArray(pszName).toStdString());
        // The host is given the same name as the request, so that the refusal comes from the form
        // of the name and not from a mismatch.
        m_kHost.GetFile().m_strPluginTestName = pszName;
        Request({pszName});
        EXPECT_TRUE(m_kHost.GetFile().m_kAutoTestReports.empty());
        EXPECT_TRUE(m_kHost.GetLog().GetCalls("File()->GetFileHandle").isEmpty());
    }
    // The parent folder is looked at because "..\QVGoZBrushTest" seen from "Run 1" would land
    // here. The filter lists files only, so "Run 1" itself does not count.
    EXPECT_EQ(QDir(win32::MapPathToQString(L"C:\\AutoTest")).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(win32::MapPathToQString(L"C:\\AutoTest\\Run 1")).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
