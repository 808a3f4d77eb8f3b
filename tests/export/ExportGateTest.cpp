/*
 * Triggers the GoZ action or the host's expression request on a real plug-in object and compares
 * what the user would meet: the message texts, the modal dialogs in order, and the hand-over
 * values and rows of the export dialog. A test arranges the registry and files, calls StartPlugin,
 * then picks objects and calls GoZ. OnModalDialog answers each dialog from inside the trigger and
 * fills m_kShown; messages and dialog names are read afterwards from the host's call log. GoZ
 * empties both records first, so one plug-in can be triggered several times in a test.
 */
#include "export/FGToZBrushDlg.h"
#include "import/ExpressionZBrushToFGDlg.h"
#include "import/ZBrushToFGDlg.h"
#include "plugin/object/GoZBrushPlugin.h"

#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "zbrush/ZBrushFixture.h"

#include "win32/FaultInjection.h"

#include "Quorvane/UIService.h"

#include "foundation/ScopeExit.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QResource>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

namespace {

using standin::CZBrushFixture;
using UI = QV::IUIService;

const std::wstring PIXOLOGIC_KEY = L"SOFTWARE\\Pixologic";
const std::wstring ZBRUSH_2023 = L"C:\\Program Files\\ZBrush 2023";
// Built from ZBRUSH_2023, which has to stay above it: globals of one source file are initialised
// in the order of their definitions.
const std::wstring PLUGINS_2023 = ZBRUSH_2023 + L"\\ZStartup\\ZPlugs64";
// The tests compare the whole text, including the bracketed prefix, whose capitals differ between
// M1 and M2.
const QString M1 = "[QVGOZBursh] GoZ plugin install failed, make sure supported ZBrush version is properly installed.";
const QString M2 = "[QVGoZBursh] Unsupport Avatar";
const QString NO_ZBRUSH = "[QVGOZBursh] GoZ could not find a ZBrush to use. Install ZBrush 2021 or later and start "
                          "GoZ from ZBrush once, then try again.";
// The path goes into the text unchanged, so a caller has to pass the very separators the plug-in
// uses, even a folder with forward slashes followed by a name with backslashes.
QString NotInstalled(const std::wstring& strPath)
{
    return "[QVGOZBursh] The GoZ files could not be installed into ZBrush: " + QString::fromStdWString(strPath) + ".";
}

// Only G3Plus is supported, so Kaylee passes the generation check and Oldie with G1 is the
// character that fails it. Chair is a prop and has no generation. The scene names no selection;
// each test picks its own.
const char* const GATE_SCENE = R"({
    "supportedGenerations": ["G3Plus"],
    "currentAvatar": "Kaylee", "avatarObjectName": "Kaylee",
    "objects": [
        {"name": "Kaylee", "objectType": 1, "nodeType": 4, "generation": "G3Plus", "baseModel": ["KT_FG3_Plus"],
         "owner": "Kaylee", "children": [{"name": "Kaylee_Eyes", "nodeType": 36, "owner": "Kaylee"}]},
        {"name": "Oldie", "objectType": 1, "nodeType": 4, "generation": "G1", "owner": "Oldie"},
        {"name": "Chair", "objectType": 3, "nodeType": 3, "faces": 12}
    ]})";

// What the export dialog showed when the gate ran it: its hand-over members and the
// names in its table.
struct CShownDialog
{
    bool bExpressionMode = false;
    // Compared by address with the return dialog's receiver, not called through.
    QV::IGozPoseReceiver* pPoseReceiver = nullptr;
    std::wstring strZBrushFolder;
    std::wstring strZBrushVersion;
    QStringList kRows;
};

// The plug-in object on the stand-in host with a machine of ZBrush installations.
// Modal dialogs are driven by the stand-in host: the version dialog is answered with
// OK, the export dialog is looked at and closed.
class ExportGate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("public", "C:\\Users\\Public", 1);
        ASSERT_EQ(standin::BuildSceneFromJson(GATE_SCENE, m_kHost.GetScene()), KTS_OK);
        // GoZ itself is installed in the public Pixologic folder.
        CZBrushFixture::WriteFile(L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZBrushFromApp.exe", "GoZ");
        m_kHost.GetModalDriver().m_fnOnShown = [this](QDialog& kDialog) { OnModalDialog(kDialog); };
    }

    void TearDown() override
    {
        // The plug-in goes first, so that its destructor still runs with the environment variable
        // set. The host is a member declared before it and outlives it in any case.
        m_pPlugin.reset();
        ::unsetenv("public");
    }

    // May be called again within a test. The new object is built before the assignment destroys
    // the old one, and Initialize runs after that, so two initialised plug-ins do not share the
    // host. A failing ASSERT leaves this helper only; the calling test goes on.
    void StartPlugin(const QString& strFolder = QVGOZ_PLUGIN_DIR)
    {
        m_pPlugin = std::make_unique<QV::CGoZBrushPlugin>();
        ASSERT_EQ(m_pPlugin->Initialize(strFolder, "host text", &m_kHost), KTS_OK);
        // Drops the calls made during initialisation. The expression tests do not go through GoZ,
        // so this is the clearing they depend on.
        m_kHost.GetLog().Clear();
    }

    void OnModalDialog(QDialog& kDialog)
    {
        // The export dialog is tested for first and just read, so no export runs in these tests.
        // The values are copied while it is shown, since the checks come after the trigger has
        // returned.
        if (auto* pExport = qobject_cast<QV::FGToZBrushDlg*>(&kDialog)) {
            CShownDialog kShown{pExport->GetHandOver().bExpressionMode,
                                pExport->GetHandOver().pPoseReceiver,
                                pExport->GetHandOver().strZBrushFolder,
                                pExport->GetHandOver().strZBrushVersion,
                                {}};
            QTableWidget* pTable = pExport->GetUi().qtFGGoZToZBrushTableWidget;
            // Each row needs an item in column 0, whose text is the name compared later.
            for (int i = 0; i < pTable->rowCount(); ++i)
                kShown.kRows.append(pTable->item(i, 0)->text());
            m_kShown.push_back(kShown);
        } else if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton")) {
            pOk->click();
        }
    }

    QAction* Action(const QString& strName)
    {
        QAction* pAction = standin::FindToolBarAction(*m_pPlugin, strName);
        if (!pAction)
            ADD_FAILURE() << "no action " << strName.toStdString();
        return pAction;
    }

    void Select(std::initializer_list<const wchar_t*> kNames)
    {
        // The objects keep the order of the names, which the case with the unsupported character
        // in first place relies on.
        std::vector<standin::CHostObject*> kObjects;
        for (const wchar_t* pszName : kNames)
            kObjects.push_back(m_kHost.GetScene().FindObject(pszName));
        m_kHost.Select(kObjects);
    }

    // The GoZ action in normal mode.
    void GoZ()
    {
        m_kShown.clear();
        m_kHost.GetLog().Clear();
        Action("qtGoZAction")->trigger();
    }

    QStringList MessageTexts()
    {
        QStringList kTexts;
        // value(0) gives an empty string for a call without arguments, so such a call shows up as
        // a failed comparison instead of stopping the run.
        for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("UI()->MessageBox"))
            kTexts.append(kCall.kArguments.value(0));
        return kTexts;
    }

    QStringList ModalDialogs()
    {
        QStringList kDialogs;
        for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("exec"))
            kDialogs.append(kCall.kArguments.value(0));
        return kDialogs;
    }

    QV::ZBrushToFG* ReturnPart(bool bExpression)
    {
        // The dialog is looked up by class among the main window's descendants; the result is null
        // when there is none.
        QWidget& kMain = m_kHost.GetMainWindow();
        if (bExpression)
            return kMain.findChild<QV::ExpressionZBrushToFGDlg*>();
        return kMain.findChild<QV::ZBrushToFGDlg*>();
    }

    // Without a version text ZBrush is there but holds no GoZ package files; with one, a script
    // and that version file are put in place. The GoZ configuration is not written here, because
    // whether it exists is what some cases vary.
    void AddZBrush2023(const std::optional<std::string>& strInstalledVersionJson)
    {
        m_kZBrush.Register(PIXOLOGIC_KEY, L"ZBrush 2023", L"2023.1.2", ZBRUSH_2023 + L"\\");
        m_kZBrush.InstallZBrush(ZBRUSH_2023);
        if (strInstalledVersionJson) {
            CZBrushFixture::WriteFile(PLUGINS_2023 + L"\\FGGoZ.zsc", "script");
            CZBrushFixture::WriteFile(PLUGINS_2023 + L"\\FGGoZData\\version.json", *strInstalledVersionJson);
        }
    }

    CZBrushFixture m_kZBrush;
    standin::CStandinHost m_kHost;
    std::unique_ptr<QV::CGoZBrushPlugin> m_pPlugin;
    std::vector<CShownDialog> m_kShown;
};

// An installed copy of version 1.0.0 leaves nothing to install, while the case below with version
// 0.9 leads to an installation.
const std::string UP_TO_DATE =
    R"({"CurrentVersion" : [1, 0, 0], "MaxZBrushVersion" : 2025, "MinZBrushVersion" : 2021})";

TEST_F(ExportGate, PackageInstallationResultsInNormalMode)
{
    struct CCase
    {
        const char* pszName;
        // Prepares the machine after the common reset and before the plug-in starts.
        std::function<void()> fnMachine;
        QStringList kMessages;
        QStringList kDialogs;
        // Compared only when the export dialog is expected; the other cases leave it and the
        // version empty.
        std::wstring strFolder;
        std::wstring strVersion;
    };
    const QString CLOSE_ZBRUSH =
        "[QVGOZBursh] Going to install Vellux to ZBrush.\n Please close ZBrush to continue installation.";
    // clang-format off
    const CCase kCases[] = {
        {"no ZBrush in the registry: M1, no dialog", [] {}, {M1}, {}, L"", L""},
        {"no GoZ-configured ZBrush: says so, no dialog",
         [this] { AddZBrush2023(std::nullopt); }, {NO_ZBRUSH}, {}, L"", L""},
        {"the package lacks its version file: says so, no dialog",
         [this] {
             AddZBrush2023(std::nullopt);
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
             // The package itself stays on disk. The lookup in its data folder fails instead,
             // which to the plug-in is the same as a missing version file.
             win32::InjectFault(L"FindFirstFileW", QString(QVGOZ_PLUGIN_DIR "ZBScript/FGGoZData/").toStdWString(),
                                ERROR_PATH_NOT_FOUND);
         },
         {NotInstalled(QString(QVGOZ_PLUGIN_DIR).toStdWString() + L"ZBScript\\FGGoZData\\version.json")}, {}, L"",
         L""},
        {"the user keeps ZBrush open: silent, no dialog",
         [this] {
             // Version 0.9 makes an installation due, and the running ZBrush.exe turns it into the
             // question to close ZBrush. The queued No then ends the gate without another message.
             AddZBrush2023(R"({"CurrentVersion" : [0, 9], "MaxZBrushVersion" : 2025, "MinZBrushVersion" : 2021})");
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
             m_kZBrush.SetRunningPrograms({L"ZBrush.exe"});
             m_kHost.GetUI().m_kMessageBoxAnswers.push_back(UI::BUTTON_NO);
         },
         {CLOSE_ZBRUSH}, {}, L"", L""},
        {"nothing to install: the dialog opens without a chosen ZBrush",
         [this] {
             // The installed 1.0.0 is current, so no version dialog comes up and the hand-over
             // carries neither folder nor version.
             AddZBrush2023(UP_TO_DATE);
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
         },
         {}, {"QV::FGToZBrushDlg"}, L"", L""},
        {"installed and picked: the dialog gets the chosen ZBrush",
         [this] {
             // With no installed copy the package is copied, the version dialog comes first and
             // the hook presses its OK. The hand-over then holds the folder in capitals and
             // without the trailing backslash of its registry entry, and 2023 where that entry
             // says 2023.1.2.
             AddZBrush2023(std::nullopt);
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
         },
         {}, {"QV::CGoZZBrushVersionDlg", "QV::FGToZBrushDlg"}, L"C:\\PROGRAM FILES\\ZBRUSH 2023", L"2023"},
        {"an unreadable installed copy: says so, no dialog",
         [this] {
             AddZBrush2023(std::nullopt);
             // Creates a folder at the path of the version file, so that something of that name
             // exists but cannot be read as a file.
             QDir().mkpath(QString::fromStdString(CZBrushFixture::Native(PLUGINS_2023 + L"\\FGGoZData\\version.json")));
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
         },
         {NotInstalled(PLUGINS_2023 + L"\\FGGoZData\\version.json")}, {}, L"", L""},
        {"a copy failure says so and does not stop the gate",
         [this] {
             AddZBrush2023(std::nullopt);
             m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
             // Denies the copy of one file. Unlike the failures above, this one lets the export
             // dialog open after the message, though without a chosen ZBrush.
             win32::InjectFault(L"CopyFileW", PLUGINS_2023 + L"\\FGGoZ.zsc", ERROR_ACCESS_DENIED);
         },
         {NotInstalled(PLUGINS_2023 + L"\\FGGoZ.zsc")}, {"QV::FGToZBrushDlg"}, L"", L""},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // All cases share one fixture, so registry, configuration, faults, files and running
        // programs go back to nothing first. The faults have to be cleared before fnMachine, which
        // injects new ones.
        m_kZBrush.ClearRegistry();
        m_kZBrush.RemoveGoZConfig();
        win32::ClearFaults();
        QDir(QString::fromStdString(CZBrushFixture::Native(ZBRUSH_2023))).removeRecursively();
        m_kZBrush.SetRunningPrograms({});
        kCase.fnMachine();
        StartPlugin();
        Select({L"Chair"});
        GoZ();
        EXPECT_EQ(MessageTexts(), kCase.kMessages);
        // The new messages carry the caption "Vellux", M1 none.
        for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("UI()->MessageBox")) {
            if (kCall.kArguments.value(0) != M1 && kCall.kArguments.value(0) != CLOSE_ZBRUSH) {
                // mid(1, 4) takes the four arguments that follow the text. M1 and the question to
                // close ZBrush are left out of this check.
                EXPECT_EQ(kCall.kArguments.mid(1, 4), QStringList({"Vellux", "0", "2", "400"}));
            }
        }
        EXPECT_EQ(ModalDialogs(), kCase.kDialogs);
        if (kCase.kDialogs.contains("QV::FGToZBrushDlg")) {
            // Has to be fatal, because the lines below read the first entry.
            ASSERT_EQ(m_kShown.size(), 1u);
            EXPECT_FALSE(m_kShown[0].bExpressionMode);
            EXPECT_EQ(m_kShown[0].pPoseReceiver, ReturnPart(false)->GetPoseReceiver());
            EXPECT_EQ(m_kShown[0].strZBrushFolder, kCase.strFolder);
            EXPECT_EQ(m_kShown[0].strZBrushVersion, kCase.strVersion);
            EXPECT_EQ(m_kShown[0].kRows, QStringList({"Chair"}));
        } else {
            EXPECT_TRUE(m_kShown.empty());
        }
        // An answer that was not used up would otherwise reply to a message of the next case.
        m_kHost.GetUI().m_kMessageBoxAnswers.clear();
    }
    // Injected faults are not part of the fixture, so the last case must not leave its own to the
    // next test.
    win32::ClearFaults();
}

TEST_F(ExportGate, ExpressionModeNeverInstallsAndHandsOverToTheExpressionDialog)
{
    // No ZBrush at all: in normal mode this would end with M1.
    StartPlugin();
    // The mode follows from this flag on the current avatar, so it is set before the request. The
    // test picks nothing; the expected rows are the avatar Kaylee and its child Kaylee_Eyes.
    m_kHost.GetScene().m_pCurrentAvatar->m_bEditingExpression = true;
    m_kHost.RequestExpressionGoZ();
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(ModalDialogs(), QStringList({"QV::FGToZBrushDlg"}));
    ASSERT_EQ(m_kShown.size(), 1u);
    EXPECT_TRUE(m_kShown[0].bExpressionMode);
    EXPECT_EQ(m_kShown[0].pPoseReceiver, ReturnPart(true)->GetPoseReceiver());
    EXPECT_NE(ReturnPart(true), nullptr);
    EXPECT_EQ(m_kShown[0].strZBrushFolder, L"");
    EXPECT_EQ(m_kShown[0].strZBrushVersion, L"");
    EXPECT_EQ(m_kShown[0].kRows, QStringList({"Kaylee", "Kaylee_Eyes"}));
}

TEST_F(ExportGate, UnsupportedCharacterAmongThePicks)
{
    // An up-to-date installation keeps the install step silent, so the messages below can come
    // from the generation check alone.
    AddZBrush2023(UP_TO_DATE);
    m_kZBrush.WriteGoZConfigFolder(ZBRUSH_2023);
    StartPlugin();
    struct CCase
    {
        const char* pszName;
        std::initializer_list<const wchar_t*> kPicks;
        QStringList kMessages;
        // Counts export dialogs only, since the hook adds nothing to m_kShown for other dialogs.
        int nDialogs;
    };
    // clang-format off
    const CCase kCases[] = {
        {"supported, then unsupported: M2 once", {L"Kaylee", L"Oldie"}, {M2}, 0},
        {"unsupported first", {L"Oldie", L"Chair", L"Kaylee"}, {M2}, 0},
        {"a prop alone needs no generation", {L"Chair"}, {}, 1},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        Select(kCase.kPicks);
        GoZ();
        EXPECT_EQ(MessageTexts(), kCase.kMessages);
        EXPECT_EQ(static_cast<int>(m_kShown.size()), kCase.nDialogs);
    }
    // The generation is asked of characters only.
    Select({L"Chair"});
    // This run clears the log again, so the generation queries of the earlier cases with
    // characters do not count.
    GoZ();
    EXPECT_TRUE(m_kHost.GetLog().GetCalls("Content()->GetCharacterGeneration").isEmpty());
}

TEST_F(ExportGate, NothingWhenTheHostRefusesCommands)
{
    StartPlugin();
    m_kHost.GetScene().m_kExport.m_bCanRunCommand = false;
    Select({L"Chair"});
    GoZ();
    // No ZBrush is installed here, so a gate that went on would show M1. The missing query for the
    // picks shows that it stops before reading the selection.
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_TRUE(ModalDialogs().isEmpty());
    EXPECT_TRUE(m_kHost.GetLog().GetCalls("Query()->GetPickedObjects").isEmpty());
}

TEST_F(ExportGate, ADialogWhoseSetUpFailedIsNotShown)
{
    // A plug-in folder like the built one whose resources lack the export form.
    QTemporaryDir kFolder;
    ASSERT_TRUE(kFolder.isValid());
    const QDir kSource(QVGOZ_PLUGIN_DIR);
    QDirIterator kFiles(kSource.path(), QDir::Files, QDirIterator::Subdirectories);
    while (kFiles.hasNext()) {
        const QString strFile = kFiles.next();
        const QString strTarget = kFolder.filePath(kSource.relativeFilePath(strFile));
        // QFile::copy does not create folders, so the target's folder is made first.
        QDir().mkpath(QFileInfo(strTarget).path());
        // Left out because QFile::copy refuses to overwrite; the substitute below takes the same
        // name.
        if (!strFile.endsWith("QVGoZBrush.rcc")) {
            ASSERT_TRUE(QFile::copy(strFile, strTarget));
        }
    }
    ASSERT_TRUE(QFile::copy(QVGOZ_NOEXPORTFORM_RCC, kFolder.filePath("QVGoZBrush.rcc")));
    // Resources stay registered for the process: take the built ones away for this
    // test and give them back afterwards.
    const QString strBuilt = QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc";
    int nBuilt = 0;
    // Each success takes one registration away. If earlier plug-ins left two, nBuilt becomes 2 and
    // fnRestore registers the file twice.
    while (QResource::unregisterResource(strBuilt))
        ++nBuilt;
    const auto fnRestore = [&] {
        // The plug-in goes first, while the resources its dialogs were built from are still
        // registered.
        m_pPlugin.reset();
        QResource::unregisterResource(kFolder.filePath("QVGoZBrush.rcc"));
        for (int i = 0; i < nBuilt; ++i)
            QResource::registerResource(strBuilt);
    };
    // Runs on an early return from a failed ASSERT too, and before kFolder, declared earlier,
    // deletes its files.
    CScopeExit kRestore(fnRestore);
    StartPlugin(kFolder.path() + "/");
    auto* pDialog = m_kHost.GetMainWindow().findChild<QV::FGToZBrushDlg*>();
    ASSERT_NE(pDialog, nullptr);
    // The dialog object exists below the main window although its set-up failed, so the gate has
    // to ask for this result before showing it.
    EXPECT_FALSE(KTOK(pDialog->GetInitializeResult()));
    // The expression route is used because normal mode would end with M1 on this machine before
    // reaching the dialog.
    m_kHost.GetScene().m_pCurrentAvatar->m_bEditingExpression = true;
    m_kHost.RequestExpressionGoZ();
    // The gate went through the picks and the application files, then refused.
    EXPECT_FALSE(m_kHost.GetLog().GetCalls("Query()->GetPickedObjects").isEmpty());
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_TRUE(ModalDialogs().isEmpty());
    EXPECT_TRUE(m_kShown.empty());
    EXPECT_FALSE(pDialog->isVisible());
}

} // namespace
