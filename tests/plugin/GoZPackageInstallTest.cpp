/*
 * Runs InstallGoZPackage end to end on a machine assembled by the fixture and judges it by its
 * result code, the files left on disk, the logged message boxes and the returned pick. A test
 * registers installations, names the configured ZBrush folder, scripts the user's answers and then
 * calls Install(). Any dialog driver has to exist before that call, because the dialog runs
 * modally inside it. The dialog pointer and the chosen pair live in the test class, so a second
 * Install() in one test sees what the first one left.
 */
#include "plugin/GoZPackageInstall.h"
#include "plugin/GoZZBrushVersionDlg.h"

#include "ModalDialogDriver.h"

#include "host/StandinHost.h"
#include "zbrush/ZBrushFixture.h"

#include <QDir>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using standin::CZBrushFixture;

// The version dialog's form comes from this resource file; with it unregistered, Install() ends in
// KTE_INVALIDDATA once it reaches the dialog.
const QString kResourceFile = QStringLiteral(QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc");
const std::wstring kPixologic = L"SOFTWARE\\Pixologic";
const std::wstring kZB2023 = L"C:\\Program Files\\ZBrush 2023";
const std::wstring kPlugins2023 = kZB2023 + L"\\ZStartup\\ZPlugs64";
// Default package: version 1.2.0 for the years 2021 to 2025, plus one beta named by its full
// version text. HoldsNewPackage compares the installed version file with this exact text.
const std::string kPackageJson =
    R"({"CurrentVersion" : [1, 2, 0], "MinVersionRequired" : [1, 0], "MaxZBrushVersion" : 2025,)"
    R"( "MinZBrushVersion" : 2021, "BetaZBrushVersion" : ["2024.0 Beta"]})";
// Compared character for character with the logged call, so spelling, spacing and the line break
// must match the text the installer shows.
const QString kCloseZBrush =
    QStringLiteral("[QVGOZBursh] Going to install Vellux to ZBrush.\n Please close ZBrush to continue installation.");

// Version file of an installed copy 1.nMinor.0. Against the default package 1.2.0,
// InstalledCopy(1) is older and gets replaced, while InstalledCopy(2) is equal and is left alone.
std::string InstalledCopy(int nMinor)
{
    return R"({"CurrentVersion" : [1, )" + std::to_string(nMinor) +
           R"(, 0], "MaxZBrushVersion" : 2025, "MinZBrushVersion" : 2021})";
}

// A plug-in folder with the ZBrush-side package, a machine with ZBrush
// installations, the stand-in host and the plug-in's version dialog slot.
class GoZPackageInstallTest : public ::testing::Test
{
protected:
    // The trailing slash on m_strPlugin is needed because file paths are formed by plain
    // concatenation. The script and the logo carry "v2" so that they can be told from the "v1"
    // files of an installed copy.
    void SetUp() override
    {
        ASSERT_TRUE(QResource::registerResource(kResourceFile));
        m_strPlugin = m_kPlugin.path().toStdWString() + L"/";
        WritePackage(kPackageJson);
        CZBrushFixture::WriteFile(m_strPlugin + L"ZBScript\\FGGoZ.zsc", "script v2");
        CZBrushFixture::WriteFile(m_strPlugin + L"ZBScript\\FGGoZData\\Icons\\logo.txt", "logo v2");
    }

    // The dialog slot is a raw pointer filled by Install(), so the test class frees it; deleting
    // null is harmless in tests where no dialog was made. This runs before the members are
    // destroyed, so the host outlives the dialog.
    void TearDown() override
    {
        delete m_pVersionDlg;
        QResource::unregisterResource(kResourceFile);
    }

    // Replaces the version file written by SetUp, which lets a test change the package's version
    // or supported years between two Install() calls.
    void WritePackage(const std::string& strVersionJson)
    {
        CZBrushFixture::WriteFile(m_strPlugin + L"ZBScript\\FGGoZData\\version.json", strVersionJson);
    }

    // A registered installation laid out as ZBrush's, optionally with the package
    // already installed (its version file holding strInstalled).
    void AddZBrush(const std::wstring& strName, const std::wstring& strVersion, const std::wstring& strFolder,
                   const std::optional<std::string>& strInstalled = std::nullopt)
    {
        // The location is registered with a trailing backslash, yet the tests expect the chosen
        // folder back without it and in upper case.
        m_kZBrush.Register(kPixologic, strName, strVersion, strFolder + L"\\");
        m_kZBrush.InstallZBrush(strFolder);
        // stale.txt has no counterpart in the new package. Its absence later shows that the old
        // data folder was replaced and not merely written over.
        if (strInstalled) {
            const std::wstring strPlugins = strFolder + L"\\ZStartup\\ZPlugs64";
            CZBrushFixture::WriteFile(strPlugins + L"\\FGGoZ.zsc", "script v1");
            CZBrushFixture::WriteFile(strPlugins + L"\\FGGoZData\\version.json", *strInstalled);
            CZBrushFixture::WriteFile(strPlugins + L"\\FGGoZData\\stale.txt", "from the old package");
        }
    }

    // The dialog slot and the chosen pair are also outputs: tests read them after the call, and
    // they carry over into the next one.
    KT::Result Install()
    {
        return InstallGoZPackage(QString::fromStdWString(m_strPlugin), QStringLiteral("host"), &m_kHost, m_pVersionDlg,
                                 m_kChosen);
    }

    // Assigning replaces the whole answer list, so answers left unused by an earlier case cannot
    // leak into the next.
    void ScriptAnswers(const std::vector<int32_t>& kAnswers)
    {
        m_kHost.GetUI().m_kMessageBoxAnswers.assign(kAnswers.begin(), kAnswers.end());
    }

    QVector<standin::CHostCall> Messages() { return m_kHost.GetLog().GetCalls(QStringLiteral("UI()->MessageBox")); }

    // The log holds arguments as text, hence the quoted numbers. Comparing whole calls checks the
    // title and the numeric arguments as well as the message.
    static standin::CHostCall ClosePrompt()
    {
        return {QStringLiteral("UI()->MessageBox"),
                {kCloseZBrush, QStringLiteral("Vellux"), "0", "2", "14000", "4000", QString()}};
    }

    // The package as it stands in the start-up plug-in folder.
    static bool HoldsNewPackage(const std::wstring& strPlugins)
    {
        // Contents are compared because an old copy has files of the same names; a missing file
        // gives an empty optional, which compares unequal. The check fits only while the package
        // still has kPackageJson as its version file.
        return CZBrushFixture::ReadFile(strPlugins + L"\\FGGoZ.zsc") == std::optional<std::string>("script v2") &&
               CZBrushFixture::ReadFile(strPlugins + L"\\FGGoZData\\version.json") ==
                   std::optional<std::string>(kPackageJson) &&
               CZBrushFixture::ReadFile(strPlugins + L"\\FGGoZData\\Icons\\logo.txt") ==
                   std::optional<std::string>("logo v2") &&
               !CZBrushFixture::Exists(strPlugins + L"\\FGGoZData\\stale.txt");
    }

    CZBrushFixture m_kZBrush;
    standin::CStandinHost m_kHost;
    QTemporaryDir m_kPlugin;
    std::wstring m_strPlugin;
    // Null until Install() has needed the dialog, so the tests also use it to prove that no dialog
    // was made.
    QV::CGoZZBrushVersionDlg* m_pVersionDlg = nullptr;
    // Folder first, year second. It stays an empty pair when the user cancels or when nothing had
    // to be installed.
    std::pair<std::wstring, std::wstring> m_kChosen;
};

// The 2020 installation lies below the package's first year, 2021, so it gets no files, but the
// dialog still offers it.
TEST_F(GoZPackageInstallTest, FreshInstallListsEveryVersionAndReturnsThePick)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    AddZBrush(L"ZBrush 2020", L"2020.1.4", L"C:\\ZBrush 2020");
    // Without a configured folder Install() fails, as WithoutGoZConfigurationNothingIsInstalled
    // shows.
    m_kZBrush.WriteGoZConfigFolder(kZB2023);

    CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"), 1);
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_TRUE(kDriver.Shown());
    // Registry order: "ZBrush 2020" before "ZBrush 2023"; unsupported ones listed too.
    EXPECT_EQ(kDriver.Items(), (QStringList{"2020.1.4", "2023.1.2"}));
    // Index 1 is "2023.1.2"; its folder comes back in upper case and its version is cut to the
    // year, "2023".
    EXPECT_EQ(m_kChosen, std::make_pair(std::wstring(L"C:\\PROGRAM FILES\\ZBRUSH 2023"), std::wstring(L"2023")));
    EXPECT_TRUE(HoldsNewPackage(kPlugins2023));
    EXPECT_FALSE(CZBrushFixture::Exists(L"C:\\ZBrush 2020\\ZStartup\\ZPlugs64\\FGGoZ.zsc"));
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_NE(m_pVersionDlg, nullptr);

    // The dialog is kept and refilled on the next call.
    QV::CGoZZBrushVersionDlg* pFirst = m_pVersionDlg;
    // 1.3 beats the installed 1.2.0 at the second number, so the second call has something to
    // install and reaches the dialog again.
    WritePackage(R"({"CurrentVersion" : [1, 3], "MaxZBrushVersion" : 2025, "MinZBrushVersion" : 2021})");
    // Cleared so that the check below cannot pass on the first call's pick.
    m_kChosen = {};
    // No index is given, and the pick is then the first entry, 2020, although index 1 was selected
    // in the same dialog before.
    CModalDialogDriver kSecond(QStringLiteral("qtOKPushButton"));
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_EQ(m_pVersionDlg, pFirst);
    EXPECT_EQ(kSecond.Items(), (QStringList{"2020.1.4", "2023.1.2"}));
    EXPECT_EQ(m_kChosen.second, L"2020");
}

// Installed 1.2.0 equals the package's 1.2.0, so the call succeeds without touching a file. The
// surviving "script v1" and stale.txt prove that nothing was copied.
TEST_F(GoZPackageInstallTest, UpToDateCopyNeedsNothing)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023, InstalledCopy(2));
    m_kZBrush.WriteGoZConfigFolder(kZB2023);
    // ZBrush is running on purpose: with nothing to replace, the user must not be asked to close
    // it.
    m_kZBrush.SetRunningPrograms({L"ZBrush.exe"});

    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_EQ(m_pVersionDlg, nullptr);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(CZBrushFixture::ReadFile(kPlugins2023 + L"\\FGGoZ.zsc"), std::optional<std::string>("script v1"));
    EXPECT_TRUE(CZBrushFixture::Exists(kPlugins2023 + L"\\FGGoZData\\stale.txt"));
    EXPECT_EQ(m_kChosen, (std::pair<std::wstring, std::wstring>()));
}

// Installed 1.1.0 is older than 1.2.0, and ZBrush has to be closed before its files are replaced.
// One Yes is enough here, so exactly one prompt is expected.
TEST_F(GoZPackageInstallTest, OlderCopyReplacedAfterTheUserClosedZBrush)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023, InstalledCopy(1));
    m_kZBrush.WriteGoZConfigFolder(kZB2023);
    // Running when first asked; closed when asked again after the Yes.
    m_kZBrush.SetRunningPrograms({L"ZBrush.exe"}, 1);
    ScriptAnswers({QV::IUIService::BUTTON_YES});

    CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"));
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_EQ(Messages(), QVector<standin::CHostCall>{ClosePrompt()});
    EXPECT_TRUE(HoldsNewPackage(kPlugins2023));
    EXPECT_EQ(m_kChosen.first, L"C:\\PROGRAM FILES\\ZBRUSH 2023");
}

// Refusing ends the call with KTS_FALSE, which is not an error code, and leaves the old copy in
// place. Since no case installs anything, all of them can share one installation.
TEST_F(GoZPackageInstallTest, UserAnswersWhileZBrushRuns)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> answers;
        // Number of message boxes expected. Yes, Yes, No gives 3, because each Yes leads to a new
        // check that still finds ZBrush running.
        int prompts;
    };
    const Case cases[] = {
        {"user refuses", {QV::IUIService::BUTTON_NO}, 1},
        {"user closes the message box", {QV::IUIService::BUTTON_CANCEL}, 1},
        {"ZBrush still running after each Yes",
         {QV::IUIService::BUTTON_YES, QV::IUIService::BUTTON_YES, QV::IUIService::BUTTON_NO},
         3},
    };
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023, InstalledCopy(1));
    m_kZBrush.WriteGoZConfigFolder(kZB2023);
    m_kZBrush.SetRunningPrograms({L"ZBrush.exe"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts from the previous case would otherwise be counted in this one.
        m_kHost.GetLog().Clear();
        ScriptAnswers(c.answers);
        EXPECT_EQ(Install(), KTS_FALSE);
        EXPECT_EQ(Messages(), QVector<standin::CHostCall>(c.prompts, ClosePrompt()));
        EXPECT_EQ(CZBrushFixture::ReadFile(kPlugins2023 + L"\\FGGoZ.zsc"), std::optional<std::string>("script v1"));
        EXPECT_EQ(m_pVersionDlg, nullptr);
    }
}

// The configured ZBrush is 2022 and the package starts at 2023, so that copy is no target and its
// running program does not matter. The 2024 installation is still served.
TEST_F(GoZPackageInstallTest, ConfiguredZBrushBelowTheOldestSupportedYearIsNotWaitedFor)
{
    WritePackage(R"({"CurrentVersion" : [1], "MaxZBrushVersion" : 2025, "MinZBrushVersion" : 2023})");
    AddZBrush(L"ZBrush 2022", L"2022.0.8", L"C:\\ZBrush 2022");
    AddZBrush(L"ZBrush 2024", L"2024.0", L"C:\\ZBrush 2024");
    m_kZBrush.WriteGoZConfigFolder(L"C:\\ZBrush 2022");
    m_kZBrush.SetRunningPrograms({L"ZBrush.exe"});

    CModalDialogDriver kDriver(QStringLiteral("qtCancelPushButton"));
    // KTS_FALSE comes from the cancelled dialog, not from a refused prompt: no message box was
    // logged, and the 2024 files are already in place.
    EXPECT_EQ(Install(), KTS_FALSE);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(CZBrushFixture::Exists(L"C:\\ZBrush 2024\\ZStartup\\ZPlugs64\\FGGoZ.zsc"));
    EXPECT_FALSE(CZBrushFixture::Exists(L"C:\\ZBrush 2022\\ZStartup\\ZPlugs64\\FGGoZ.zsc"));
    EXPECT_EQ(m_kChosen, (std::pair<std::wstring, std::wstring>()));
}

TEST_F(GoZPackageInstallTest, PackageVersionFileMissingOrMalformed)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    m_kZBrush.WriteGoZConfigFolder(kZB2023);

    QFile::remove(QString::fromStdString(CZBrushFixture::Native(m_strPlugin + L"ZBScript\\FGGoZData\\version.json")));
    // A package without a version file is an error, unlike the malformed file below, which merely
    // leaves nothing to do.
    EXPECT_EQ(Install(), KTE_FAIL);
    EXPECT_FALSE(CZBrushFixture::Exists(kPlugins2023 + L"\\FGGoZ.zsc"));

    // Unreadable JSON reads as empty: the largest supported year is 0, nothing is a target.
    WritePackage("{\"CurrentVersion\" : [1, 2,");
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_FALSE(CZBrushFixture::Exists(kPlugins2023 + L"\\FGGoZ.zsc"));
    EXPECT_EQ(m_pVersionDlg, nullptr);
    EXPECT_TRUE(Messages().isEmpty());
}

// The version files of all installations are read before anything is copied. ZBrush 2022 comes
// first and could be installed, yet it gets no files because reading the 2023 one fails.
TEST_F(GoZPackageInstallTest, InstalledVersionFileUnreadableStopsEveryInstallation)
{
    AddZBrush(L"ZBrush 2022", L"2022.0.8", L"C:\\ZBrush 2022");
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    // A folder takes the place of version.json, so the path exists but cannot be read as a file.
    QDir().mkpath(QString::fromStdString(CZBrushFixture::Native(kPlugins2023 + L"\\FGGoZData\\version.json")));
    m_kZBrush.WriteGoZConfigFolder(kZB2023);

    EXPECT_EQ(Install(), KTE_FAIL);
    EXPECT_FALSE(CZBrushFixture::Exists(L"C:\\ZBrush 2022\\ZStartup\\ZPlugs64\\FGGoZ.zsc"));
}

// An empty registry and an incomplete entry both abort. The incomplete 2024 entry also keeps the
// complete 2023 one from being installed.
TEST_F(GoZPackageInstallTest, RegistryWithoutUsableInstallations)
{
    EXPECT_EQ(Install(), KTS_ABORTED);

    // A location without a version: the lists do not pair up.
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    m_kZBrush.Register(kPixologic, L"ZBrush 2024", std::nullopt, L"C:\\ZBrush 2024");
    EXPECT_EQ(Install(), KTS_ABORTED);
    EXPECT_FALSE(CZBrushFixture::Exists(kPlugins2023 + L"\\FGGoZ.zsc"));
}

// Each case breaks a single condition for being a target. With no target left the call still
// succeeds, but it copies nothing and makes no dialog.
TEST_F(GoZPackageInstallTest, NoTargets)
{
    struct Case
    {
        const char* name;
        std::wstring version;
        bool program;
        bool plugins;
    };
    const Case cases[] = {
        {"no ZBrush.exe in the folder", L"2023.1.2", false, true},
        {"no start-up plug-in folder", L"2023.1.2", true, false},
        {"beta not listed in the package", L"2023.0 Beta", true, true},
        {"newer than the package supports", L"2026.0", true, true},
        {"older than the package supports", L"2020.1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries of earlier cases would otherwise still be found.
        m_kZBrush.ClearRegistry();
        // The distance from the array start is the case index, giving "C:\Case 0", "C:\Case 1" and
        // so on. Each case thus gets its own folder, free of files from the one before.
        const std::wstring strFolder = L"C:\\Case " + std::to_wstring(&c - cases);
        m_kZBrush.Register(kPixologic, L"ZBrush", c.version, strFolder);
        m_kZBrush.InstallZBrush(strFolder, c.program, c.plugins);
        m_kZBrush.WriteGoZConfigFolder(strFolder);
        EXPECT_EQ(Install(), KTS_OK);
        EXPECT_FALSE(CZBrushFixture::Exists(strFolder + L"\\ZStartup\\ZPlugs64\\FGGoZ.zsc"));
        EXPECT_EQ(m_pVersionDlg, nullptr);
    }
}

// "2024.0 Beta" is in the package's beta list, so it is a target, unlike the unlisted 2023 beta in
// NoTargets. Its tag is the year alone, "2024".
TEST_F(GoZPackageInstallTest, ListedBetaIsInstalledAndTaggedByItsYear)
{
    AddZBrush(L"ZBrush 2024 Beta", L"2024.0 Beta", L"C:\\ZBrush 2024 Beta");
    m_kZBrush.WriteGoZConfigFolder(L"C:\\ZBrush 2024 Beta");

    CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"));
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_TRUE(HoldsNewPackage(L"C:\\ZBrush 2024 Beta\\ZStartup\\ZPlugs64"));
    EXPECT_EQ(m_kChosen, std::make_pair(std::wstring(L"C:\\ZBRUSH 2024 BETA"), std::wstring(L"2024")));
}

// The installation is a valid target, but without the configured folder the call fails before
// copying anything.
TEST_F(GoZPackageInstallTest, WithoutGoZConfigurationNothingIsInstalled)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    EXPECT_EQ(Install(), KTE_FAIL);
    EXPECT_FALSE(CZBrushFixture::Exists(kPlugins2023 + L"\\FGGoZ.zsc"));
}

// Both folders receive the package. The driver asks for index 1, yet folder A is returned: the
// dialog hands back only the version text, and that text is the same for both.
TEST_F(GoZPackageInstallTest, VersionRegisteredTwiceTakesTheFirstLocation)
{
    AddZBrush(L"ZBrush 2023 A", L"2023.1.2", L"C:\\ZBrush A");
    AddZBrush(L"ZBrush 2023 B", L"2023.1.2", L"C:\\ZBrush B");
    m_kZBrush.WriteGoZConfigFolder(L"C:\\ZBrush B");

    CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"), 1);
    EXPECT_EQ(Install(), KTS_OK);
    EXPECT_TRUE(HoldsNewPackage(L"C:\\ZBrush A\\ZStartup\\ZPlugs64"));
    EXPECT_TRUE(HoldsNewPackage(L"C:\\ZBrush B\\ZStartup\\ZPlugs64"));
    EXPECT_EQ(m_kChosen.first, L"C:\\ZBRUSH A");
}

// The files are copied before the dialog opens, so neither a cancel nor a form that fails to load
// undoes the installation.
TEST_F(GoZPackageInstallTest, DialogCancelledOrWithoutForm)
{
    AddZBrush(L"ZBrush 2023", L"2023.1.2", kZB2023);
    m_kZBrush.WriteGoZConfigFolder(kZB2023);
    {
        CModalDialogDriver kDriver(QStringLiteral("qtCancelPushButton"));
        EXPECT_EQ(Install(), KTS_FALSE);
        EXPECT_TRUE(kDriver.Shown());
        EXPECT_TRUE(HoldsNewPackage(kPlugins2023));
        EXPECT_EQ(m_kChosen, (std::pair<std::wstring, std::wstring>()));
    }

    // A form that does not load: the dialog is not shown and not kept.
    delete m_pVersionDlg;
    // With the slot empty, the next call has to build a new dialog and load its form; it also
    // keeps TearDown from deleting the old one twice.
    m_pVersionDlg = nullptr;
    QResource::unregisterResource(kResourceFile);
    // Puts the installed copy back to 1.0.0, so the next call copies again and gets as far as the
    // dialog.
    CZBrushFixture::WriteFile(kPlugins2023 + L"\\FGGoZData\\version.json", InstalledCopy(0));
    EXPECT_EQ(Install(), KTE_INVALIDDATA);
    EXPECT_EQ(m_pVersionDlg, nullptr);
    EXPECT_TRUE(HoldsNewPackage(kPlugins2023));
    EXPECT_EQ(m_kChosen, (std::pair<std::wstring, std::wstring>()));
    // Restores the registration that TearDown will remove.
    ASSERT_TRUE(QResource::registerResource(kResourceFile));
}

// Calls the copy step directly. A missing script is an error when there is a target, while an
// empty target list counts as success.
TEST_F(GoZPackageInstallTest, CopyFailsWhenTheScriptIsMissing)
{
    KT::CArrayList<std::wstring> kTargets;
    ASSERT_EQ(kTargets.Add(kPlugins2023), KTS_OK);
    EXPECT_EQ(
        CopyGoZPackageFiles(m_strPlugin + L"ZBScript\\Missing.zsc", m_strPlugin + L"ZBScript\\FGGoZData\\", kTargets),
        KTE_FAIL);
    EXPECT_EQ(CopyGoZPackageFiles(m_strPlugin + L"ZBScript\\FGGoZ.zsc", m_strPlugin + L"ZBScript\\FGGoZData\\",
                                  KT::CArrayList<std::wstring>()),
              KTS_OK);
}

} // namespace
