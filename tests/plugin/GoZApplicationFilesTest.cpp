/*
 * Tests how the plug-in copies its application files into ZBrush's public folder, at first start
 * and before an export. The fixture builds a source folder, an installed ZBrush and private
 * settings; a test then changes one of these, deploys and compares the bytes in the target folder.
 * The first start is governed by a flag in the settings, the later deployments by the force
 * argument and the age of the deployed program. Without a host a deployment shows no messages, and
 * with one its message boxes are read from the host's call log.
 */
#include "plugin/GoZApplicationFiles.h"

#include "host/PluginLibrary.h"
#include "host/StandinHost.h"
#include "zbrush/ZBrushFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using standin::CZBrushFixture;

// Mixed separators are used on purpose of the path handling: both kinds must lead to the same
// folder.
const std::wstring kPixologic = L"C:\\users\\public/Pixologic/";
const std::wstring kTarget = kPixologic + L"GoZApps/Figmora/";

// The PATH line the deployment writes for the running host program.
std::string HostPathLine()
{
    // With a working directory of /work/run this gives PATH = "\work\run\Figmora.exe", quotes
    // included.
    return "PATH = \"" + QDir::currentPath().replace('/', '\\').toStdString() + "\\Figmora.exe\"";
}

void SetModified(const std::wstring& strPath, const QDateTime& kTime)
{
    // ReadWrite opens the file without truncating it, so its content survives; setFileTime needs
    // the file to be open.
    QFile kFile(QString::fromStdString(CZBrushFixture::Native(strPath)));
    ASSERT_TRUE(kFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(kFile.setFileTime(kTime, QFileDevice::FileModificationTime));
}

// A public Pixologic folder with ZBrush's GoZ in it, a plug-in folder whose
// "Figmora/" holds three application files and a sub-folder, and the user's Qt
// settings in a folder of their own.
class GoZApplicationFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both formats are redirected before a QSettings object is created, because setPath has no
        // effect on existing ones. The first-start flag then begins absent in each test and stays
        // out of the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_kSettings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_kSettings.path());
        // Names are appended to this path directly, so it needs the closing slash.
        m_strPlugin = m_kPlugin.path().toStdWString() + L"/";
        WriteSource(L"GoZBrushToFG.exe", "program v2");
        WriteSource(L"GoZ_Info.txt", "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n");
        // The old PATH line must never arrive as it is: the deployment puts the host's own path in
        // its place.
        WriteSource(L"GoZ_Config.txt", "NAME = Figmora\nPATH = \"C:\\Old\\Figmora.exe\"\n");
        WriteSource(L"Sub/Nested.txt", "not deployed");
        // This file is what marks ZBrush as installed; tests remove it to act out a machine
        // without ZBrush.
        m_kFixture.WriteFile(kPixologic + L"GoZBrush/GoZBrushFromApp.exe", "zbrush goz");
    }

    // Later tests keep their settings where the test run puts them, not in this
    // fixture's removed folder.
    void TearDown() override
    {
        const QString strDefault = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strDefault);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strDefault);
    }

    void WriteSource(const std::wstring& strName, const std::string& strBytes)
    {
        CZBrushFixture::WriteFile(m_strPlugin + L"Figmora/" + strName, strBytes);
    }

    // A missing file comes back as "<missing>", so a failed comparison says so instead of showing
    // an empty string.
    static std::string Deployed(const std::wstring& strName)
    {
        return CZBrushFixture::ReadFile(kTarget + strName).value_or("<missing>");
    }

    // Passes no host, so a failure shows in the result alone. With force on, files already in the
    // target are replaced.
    KT::Result Deploy(bool bForce)
    {
        return DeployGoZApplicationFiles(QString::fromStdWString(m_strPlugin), QString::fromStdWString(kPixologic),
                                         bForce, nullptr);
    }

    // Passes the host and leaves force off, so failures appear as message boxes in its log.
    KT::Result DeployWithMessages()
    {
        return DeployGoZApplicationFiles(QString::fromStdWString(m_strPlugin), QString::fromStdWString(kPixologic),
                                         false, &m_kHost);
    }

    QVector<standin::CHostCall> Messages() { return m_kHost.GetLog().GetCalls(QStringLiteral("UI()->MessageBox")); }

    // Builds the complete expected log entry, arguments included. Comparing it with Messages()
    // also checks that exactly one box was shown.
    static QVector<standin::CHostCall> Message(const char* pText)
    {
        return {{QStringLiteral("UI()->MessageBox"),
                 {QString::fromUtf8(pText), QString(), "0", "2", "400", "0", QString()}}};
    }

    KT::Result DeployFirstTime()
    {
        return DeployGoZApplicationFilesFirstTime(QString::fromStdWString(m_strPlugin),
                                                  QString::fromStdWString(kPixologic));
    }

    // Looks for the presence of the key, whatever its value. The settings object is new for each
    // call.
    static bool FlagWritten()
    {
        QSettings kSettings(QStringLiteral("Kestaran"), QStringLiteral("Figmora"));
        return kSettings.contains(QStringLiteral("FGGoz/ForceCopy"));
    }

    CZBrushFixture m_kFixture;
    standin::CStandinHost m_kHost;
    QTemporaryDir m_kPlugin;
    QTemporaryDir m_kSettings;
    std::wstring m_strPlugin;
};

TEST_F(GoZApplicationFilesTest, FirstStartReplacesEveryFileOnce)
{
    // The program written here is brand new, so its age alone would not lead to a replacement; the
    // first start replaces it regardless.
    m_kFixture.WriteFile(kTarget + L"GoZBrushToFG.exe", "program v1");
    m_kFixture.WriteFile(kTarget + L"GoZ_Info.txt", "old info");
    m_kFixture.WriteFile(kTarget + L"Unrelated.txt", "kept");

    EXPECT_EQ(DeployFirstTime(), KTS_OK);
    EXPECT_TRUE(FlagWritten());
    EXPECT_EQ(Deployed(L"GoZBrushToFG.exe"), "program v2");
    EXPECT_EQ(Deployed(L"GoZ_Info.txt"), "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n");
    EXPECT_EQ(Deployed(L"GoZ_Config.txt"), "NAME = Figmora\n" + HostPathLine() + "\n");
    EXPECT_EQ(Deployed(L"Unrelated.txt"), "kept");
    // Only the files directly in the source folder are copied, not its sub-folders.
    EXPECT_FALSE(CZBrushFixture::Exists(kTarget + L"Sub"));

    // Second start: the flag is there, nothing is copied again.
    m_kFixture.WriteFile(kTarget + L"GoZ_Info.txt", "changed by the user");
    EXPECT_EQ(DeployFirstTime(), KTS_OK);
    EXPECT_EQ(Deployed(L"GoZ_Info.txt"), "changed by the user");
}

// The flag records that the first start took place, not that it succeeded. ZBrush installed later
// is therefore not picked up by this path.
TEST_F(GoZApplicationFilesTest, FirstStartWithoutZBrushIsSilentAndNotRetried)
{
    QFile::remove(QString::fromStdString(CZBrushFixture::Native(kPixologic + L"GoZBrush/GoZBrushFromApp.exe")));
    EXPECT_EQ(DeployFirstTime(), KTS_OK);
    EXPECT_TRUE(FlagWritten());
    EXPECT_FALSE(CZBrushFixture::Exists(kTarget));

    m_kFixture.WriteFile(kPixologic + L"GoZBrush/GoZBrushFromApp.exe", "zbrush goz");
    EXPECT_EQ(DeployFirstTime(), KTS_OK);
    EXPECT_FALSE(CZBrushFixture::Exists(kTarget));
}

TEST_F(GoZApplicationFilesTest, FirstStartFailureIsReportedWithoutRetry)
{
    // A folder in the way of the configuration file: it cannot be written.
    QDir().mkpath(QString::fromStdString(CZBrushFixture::Native(kTarget + L"GoZ_Config.txt")));
    EXPECT_EQ(DeployFirstTime(), KTE_FAIL);
    EXPECT_TRUE(FlagWritten());
    // The folder is still in the way, so KTS_OK here means that the flag made the call skip the
    // work.
    EXPECT_EQ(DeployFirstTime(), KTS_OK);
}

// The age marker is the deployed GoZBrushToFG.exe. It is missing here, which must not count as
// old: the two present files stay and the program is added.
TEST_F(GoZApplicationFilesTest, BeforeExportKeepsDeployedFilesAndAddsMissingOnes)
{
    // No age marker yet: force stays off, so present files stay as they are.
    m_kFixture.WriteFile(kTarget + L"GoZ_Info.txt", "deployed info");
    m_kFixture.WriteFile(kTarget + L"GoZ_Config.txt", "PATH = \"C:\\Kept\\Figmora.exe\"\n");

    EXPECT_EQ(Deploy(false), KTS_OK);
    EXPECT_EQ(Deployed(L"GoZ_Info.txt"), "deployed info");
    EXPECT_EQ(Deployed(L"GoZ_Config.txt"), "PATH = \"C:\\Kept\\Figmora.exe\"\n");
    EXPECT_EQ(Deployed(L"GoZBrushToFG.exe"), "program v2");
}

// A program last modified before 14 August 2018, local time, turns force on for all files. One
// second before midnight replaces them, midnight itself does not.
TEST_F(GoZApplicationFilesTest, ForceDateBoundary)
{
    struct Case
    {
        const char* name;
        QDateTime markerTime;
        bool replaced;
    };
    const Case cases[] = {
        {"13 August 2018, last second", QDateTime(QDate(2018, 8, 13), QTime(23, 59, 59), Qt::LocalTime), true},
        {"14 August 2018, midnight", QDateTime(QDate(2018, 8, 14), QTime(0, 0), Qt::LocalTime), false},
        {"a later year", QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::LocalTime), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have replaced the files, so all three are written again.
        m_kFixture.WriteFile(kTarget + L"GoZBrushToFG.exe", "program v1");
        m_kFixture.WriteFile(kTarget + L"GoZ_Info.txt", "old info");
        m_kFixture.WriteFile(kTarget + L"GoZ_Config.txt", "PATH = old\n");
        // This has to follow the write, which sets the time to now. The other two files keep their
        // new times and are still replaced in the first case, so the marker alone decides.
        SetModified(kTarget + L"GoZBrushToFG.exe", c.markerTime);

        EXPECT_EQ(Deploy(false), KTS_OK);
        EXPECT_EQ(Deployed(L"GoZBrushToFG.exe"), c.replaced ? "program v2" : "program v1");
        EXPECT_EQ(Deployed(L"GoZ_Info.txt"), c.replaced ? "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n" : "old info");
        EXPECT_EQ(Deployed(L"GoZ_Config.txt"),
                  c.replaced ? "NAME = Figmora\n" + HostPathLine() + "\n" : "PATH = old\n");
    }
}

// Lines are judged by the text before the first equals sign, without the blanks around it, and the
// match with PATH is exact. Matching lines are replaced whole; others keep their bytes, apart from
// line ends, which become a single line feed.
TEST_F(GoZApplicationFilesTest, ConfigurationBytes)
{
    const std::string strPath = HostPathLine();
    struct Case
    {
        const char* name;
        std::string source;
        std::string expected;
    };
    // In the case with several PATH lines, "B = PATH = c" stays because its key is B, while both
    // real PATH lines change. The byte FF is not valid UTF-8 and passes through, so lines must not
    // be converted to text and back.
    const Case cases[] = {
        {"blanks around the key", "  PATH\t = \"C:\\A\\Figmora.exe\"\n", strPath + "\n"},
        {"no blanks around the equals sign", "PATH=\"C:\\A\"\n", strPath + "\n"},
        {"key in lower case stays", "path = x\n", "path = x\n"},
        {"key alone", "PATH\n", strPath + "\n"},
        {"several PATH lines, other lines kept byte for byte",
         "A=1\nPATH = a\n\nB = PATH = c\nPATH = b\n\xC3\xA9=\xFF\n",
         "A=1\n" + strPath + "\n\nB = PATH = c\n" + strPath + "\n\xC3\xA9=\xFF\n"},
        {"no final line break", "NAME = x\nPATH = y", "NAME = x\n" + strPath + "\n"},
        {"key with a suffix stays", "PATHS = y\n", "PATHS = y\n"},
        {"empty source", "", ""},
        {"Windows line ends", "A = 1\r\nPATH = x\r\n", "A = 1\n" + strPath + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSource(L"GoZ_Config.txt", c.source);
        // Force is needed because the file from the previous case is still in the target and would
        // otherwise be kept.
        EXPECT_EQ(Deploy(true), KTS_OK);
        EXPECT_EQ(Deployed(L"GoZ_Config.txt"), c.expected);
    }
}

// Without a host, a machine that lacks ZBrush is no error; the next test gives the same state with
// a host and expects a failure and a message.
TEST_F(GoZApplicationFilesTest, NothingToDoWithoutZBrushWhenSilent)
{
    QDir(QString::fromStdString(CZBrushFixture::Native(L"C:\\users\\public"))).removeRecursively();
    EXPECT_EQ(Deploy(true), KTS_OK);
    EXPECT_FALSE(CZBrushFixture::Exists(kTarget));
}

TEST_F(GoZApplicationFilesTest, BeforeExportFailuresShowTheirMessage)
{
    struct Case
    {
        const char* name;
        // Runs after the loop has set up a working installation, and breaks one thing in it.
        std::function<void(CZBrushFixture&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no public Pixologic folder",
         [](CZBrushFixture&) {
             QDir(QString::fromStdString(CZBrushFixture::Native(L"C:\\users\\public"))).removeRecursively();
         },
         "[QVGoZBursh] Please install ZBrush"},
        {"no ZBrush GoZ marker",
         [](CZBrushFixture&) {
             QFile::remove(
                 QString::fromStdString(CZBrushFixture::Native(kPixologic + L"GoZBrush/GoZBrushFromApp.exe")));
         },
         "[QVGoZBursh] Please install ZBrush"},
        {"application folder cannot be created",
         [](CZBrushFixture&) { CZBrushFixture::WriteFile(kPixologic + L"GoZApps", "a file in the way"); },
         "[QVGoZBursh] Fail to create dir"},
        {"a file in place of the application folder",
         [](CZBrushFixture&) { CZBrushFixture::WriteFile(kPixologic + L"GoZApps/Figmora", "a file in the way"); },
         "[QVGoZBursh] Fail to create dir"},
        {"a file cannot be copied",
         [](CZBrushFixture&) {
             QDir().mkpath(QString::fromStdString(CZBrushFixture::Native(kTarget + L"GoZ_Info.txt")));
             CZBrushFixture::WriteFile(kTarget + L"GoZBrushToFG.exe", "program v1");
             // The old date turns force on, so the copy onto the name held by a folder is really
             // attempted.
             SetModified(kTarget + L"GoZBrushToFG.exe", QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::LocalTime));
         },
         "[QVGoZBursh] Fail to copy necessary files"},
        {"the configuration cannot be written",
         [](CZBrushFixture&) {
             QDir().mkpath(QString::fromStdString(CZBrushFixture::Native(kTarget + L"GoZ_Config.txt")));
             CZBrushFixture::WriteFile(kTarget + L"GoZBrushToFG.exe", "program v1");
             SetModified(kTarget + L"GoZBrushToFG.exe", QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::LocalTime));
         },
         "[QVGoZBursh] Fail to copy necessary files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the previous case deployed or blocked, then puts back the ZBrush
        // marker, so each case fails for its own reason.
        QDir(QString::fromStdString(CZBrushFixture::Native(L"C:\\users"))).removeRecursively();
        m_kFixture.WriteFile(kPixologic + L"GoZBrush/GoZBrushFromApp.exe", "zbrush goz");
        c.arrange(m_kFixture);
        m_kHost.GetLog().Clear();
        EXPECT_EQ(DeployWithMessages(), KTE_FAIL);
        EXPECT_EQ(Messages(), Message(c.message));
    }
}

TEST_F(GoZApplicationFilesTest, BeforeExportSuccessShowsNothing)
{
    EXPECT_EQ(DeployWithMessages(), KTS_OK);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Deployed(L"GoZBrushToFG.exe"), "program v2");
}

// The plug-in as the host loads it deploys the package's application files at its
// first start.
TEST_F(GoZApplicationFilesTest, PluginFirstStartDeploysThePackageFiles)
{
    standin::CPluginLibrary kLibrary;
    ASSERT_EQ(kLibrary.Load(QStringLiteral(QVGOZ_PLUGIN_DIR)), KTS_OK);
    ASSERT_EQ(kLibrary.GetPlugin()->Initialize(QStringLiteral(QVGOZ_PLUGIN_DIR), QString(), &m_kHost), KTS_OK);
    EXPECT_TRUE(FlagWritten());
    for (const wchar_t* pName : {L"GoZBrushToFG.exe", L"GoZMakeObjectPath.exe", L"GoZ_Info.txt", L"GoZ_Config.txt"}) {
        SCOPED_TRACE(QString::fromWCharArray(pName).toStdString());
        EXPECT_TRUE(CZBrushFixture::Exists(kTarget + pName));
    }
    // The result is the PATH line and nothing else, so the fixture's NAME line must not appear
    // here.
    EXPECT_EQ(Deployed(L"GoZ_Config.txt"), HostPathLine() + "\n");
    EXPECT_TRUE(Messages().isEmpty());
}

} // namespace
