/*
 * Runs the hand-off to ZBrush on the fixture's host and machine and checks the files written and
 * the programs started. CGozHandOff reads the info file and the registry, rewrites the config
 * file, then the application file, then the object list, and at last starts the object-path
 * program followed by ZBrush or, in expression mode, the GoZ program. The failure table pins this
 * order by showing how far each broken set-up gets. Further tests cover the check that keeps info
 * values inside the application folder, and the reader that turns the object list back into file
 * names.
 */
#include "ExportFixture.h"

#include "export/GozHandOff.h"

#include "win32/RegistryStore.h"

#include <QFile>

namespace {

// Ends in a slash because file names are appended directly, here and in the expected program
// paths.
const std::wstring kApplicationFolder = L"C:/Users/Public/Pixologic/GoZApps/Figmora/";
const std::wstring kInfoFile = kApplicationFolder + L"GoZ_Info.txt";
const std::wstring kConfigFile = kApplicationFolder + L"GoZ_Config.txt";
const std::wstring kListFile = kApplicationFolder + L"GoZ_ObjectList.txt";
const std::wstring kApplicationFile = L"C:/Users/Public/Pixologic/GoZBrush/GoZ_Application.txt";
// Has no closing separator: the hand-off adds "/ZBrush.exe" itself, so the expected program path
// mixes both kinds of slash.
const std::wstring kZBrushFolder = L"C:\\Program Files\\Maxon ZBrush 2023";
// The values are relative to the application folder. Tests replace this text to drop a key or to
// give a value that must be refused.
const std::string kInfo = "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n"
                          "MAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n"
                          "GOZBRUSH_COMMAND = GoZBrushToFG.exe\n";

// A golden file that cannot be opened gives a marker text instead of an empty string, so a missing
// golden cannot pass for an empty result.
std::string Golden(const char* pszName)
{
    QFile kFile(QString(QVGOZ_TEST_DATA_DIR "/export/") + pszName);
    return kFile.open(QIODevice::ReadOnly) ? kFile.readAll().toStdString() : std::string("<missing golden>");
}

// Lays out a machine on which the hand-off succeeds. Each failing case then takes away or changes
// one part of it.
class GozHandOffTest : public ExportHostTest
{
protected:
    void SetUp() override
    {
        ExportHostTest::SetUp();
        Write(kInfoFile, kInfo);
        // This text differs from the golden config, which lets the failure table tell a rewritten
        // file from an untouched one by comparing contents.
        Write(kConfigFile, "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\nPATH = \"C:\\old\\Figmora.exe\"\nLANG=en\n");
        // A marker: a refused hand-off must leave exactly this text, while a completed write
        // replaces it.
        Write(kApplicationFile, "old");
        Write(kApplicationFolder + L"GoZMakeObjectPath.exe", "program");
        Write(kApplicationFolder + L"GoZBrushToFG.exe", "program");
        m_kMachine.InstallZBrush(kZBrushFolder);
        win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0");
        // The hand-off needs the host program's path from the registry before it touches the
        // config file. With the registry cleared it ends with KTE_IOFAIL and nothing written.
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                                 L"Main Program", L"D:\\Figmora 4\\Figmora.exe");
    }

    KT::Result HandOff(bool bExpressionMode, const KT::CArrayList<std::wstring>& kNames)
    {
        // A new object is made for each call, so nothing but the files, the registry and the
        // fixture's records carries over between hand-offs. The plugin folder needs its closing
        // slash, since "GoZCommand.zsc" is expected directly behind it.
        const CGozHandOff kHandOff(&m_kHost, kPixologic, "C:/Plugins/QVGoZBrush/", bExpressionMode);
        return kHandOff.WriteGoZInfoAndLaunchZBrush(kNames, kZBrushFolder);
    }

    const KT::CArrayList<std::wstring> m_kNames = Names({L"Body_1", L"Chair", L"FG_Base_SkinHead"});
};

TEST_F(GozHandOffTest, NormalModeWritesTheThreeFilesAndStartsZBrushWithTheCommandScript)
{
    ASSERT_EQ(HandOff(false, m_kNames), KTS_OK);
    EXPECT_EQ(Read(kListFile), Golden("GoZ_ObjectList.golden.txt"));
    EXPECT_EQ(Read(kApplicationFile), Golden("GoZ_Application.golden.txt"));
    EXPECT_EQ(Read(kConfigFile), Golden("GoZ_Config.golden.txt"));
    // The order matters as well as the count: the object-path program comes first and ZBrush
    // second. The assertion stops the test before an index could run past the end.
    ASSERT_EQ(m_kStarts.size(), 2u);
    EXPECT_EQ(m_kStarts[0].strProgram, kApplicationFolder + L"GoZMakeObjectPath.exe");
    EXPECT_TRUE(m_kStarts[0].kArguments.empty());
    EXPECT_EQ(m_kStarts[1].strProgram, kZBrushFolder + L"/ZBrush.exe");
    EXPECT_EQ(m_kStarts[1].kArguments, std::vector<std::wstring>{L"C:/Plugins/QVGoZBrush/GoZCommand.zsc"});
}

TEST_F(GozHandOffTest, ExpressionModeStartsTheGoZProgramWithoutArguments)
{
    // The ZBrush folder is passed in this mode too, but the second program comes from
    // GOZBRUSH_COMMAND and lies in the application folder.
    ASSERT_EQ(HandOff(true, m_kNames), KTS_OK);
    ASSERT_EQ(m_kStarts.size(), 2u);
    EXPECT_EQ(m_kStarts[1].strProgram, kApplicationFolder + L"GoZBrushToFG.exe");
    EXPECT_TRUE(m_kStarts[1].kArguments.empty());
}

TEST_F(GozHandOffTest, AnEmptyNameListGivesAnEmptyListAndStillStarts)
{
    // Old content shows that the list is replaced, not appended to. An empty name list is no
    // error: it yields an empty file and both programs still start.
    Write(kListFile, "old entries\n");
    ASSERT_EQ(HandOff(false, {}), KTS_OK);
    EXPECT_EQ(Read(kListFile), "");
    EXPECT_EQ(m_kStarts.size(), 2u);
}

TEST_F(GozHandOffTest, AListInASubfolderIsWrittenThere)
{
    Write(kInfoFile, "GOZ_OBJECT_LIST = lists\\objects.txt\nMAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n"
                     "GOZBRUSH_COMMAND = GoZBrushToFG.exe\n");
    // Puts a file into "lists" so that the folder exists. The hand-off does not create it: a list
    // in a folder that is not there ends in KTE_FAIL.
    Write(kApplicationFolder + L"lists/keep", "");
    ASSERT_EQ(HandOff(false, m_kNames), KTS_OK);
    EXPECT_EQ(Read(kApplicationFolder + L"lists/objects.txt"), Golden("GoZ_ObjectList.golden.txt"));
}

// Global because a Qt message handler is a plain function pointer and cannot carry a fixture or
// captured state.
QStringList g_kDebugLines;

void CollectDebugLine(QtMsgType, const QMessageLogContext&, const QString& strLine)
{
    g_kDebugLines << strLine;
}

TEST_F(GozHandOffTest, AListThatCannotBeOpenedIsNamedInTheDebugLog)
{
    Write(kInfoFile, "GOZ_OBJECT_LIST = missing\\objects.txt\nMAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n"
                     "GOZBRUSH_COMMAND = GoZBrushToFG.exe\n");
    g_kDebugLines.clear();
    // The handler applies to the whole process. It is put back before the checks, so their own
    // output and later tests do not end up in the collected lines.
    const QtMessageHandler fnPrevious = qInstallMessageHandler(CollectDebugLine);
    const KT::Result r = HandOff(false, m_kNames);
    qInstallMessageHandler(fnPrevious);
    EXPECT_EQ(r, KTE_FAIL);
    // Joining with '|' also checks the count: a second message would add a bar and break the
    // match. The path keeps the backslash of the info value, since the value is appended as
    // written.
    EXPECT_EQ(g_kDebugLines.join('|').toStdString(),
              "open object list C:/Users/Public/Pixologic/GoZApps/Figmora/missing\\objects.txt fail...");
}

// Each failure: its code, which files are rewritten and how many programs started.
TEST_F(GozHandOffTest, FailuresStopWhereTheyHappen)
{
    // The rows follow the order of the hand-off, so the three written flags and the start count
    // only grow from row to row.
    const struct
    {
        const char* pszCase;
        std::function<void()> fnPrepare;
        KT::Result rExpected;
        bool bConfigWritten;
        bool bApplicationWritten;
        bool bListWritten;
        size_t nStarts;
    } kCases[] = {
        {"no object list key", [] { Write(kInfoFile, "MAKEOBJECTPATH_COMMAND = a.exe\nGOZBRUSH_COMMAND = b.exe\n"); },
         KTE_FAIL, false, false, false, 0},
        {"no info file", [] { Remove(kInfoFile); }, KTE_FAIL, false, false, false, 0},
        {"no host program in the registry", [] { win32::ClearRegistry(); }, KTE_IOFAIL, false, false, false, 0},
        {"no GoZ_Config.txt", [] { Remove(kConfigFile); }, KTE_FAIL, false, false, false, 0},
        {"GoZBrush folder missing",
         [] {
             // The config is already rewritten when this step fails, but the list is not, which
             // places the application file between the two.
             Remove(kApplicationFile);
             RemoveTree(L"C:/Users/Public/Pixologic/GoZBrush");
         },
         KTE_FAIL, true, false, false, 0},
        {"no object-path program key",
         [] { Write(kInfoFile, "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\nGOZBRUSH_COMMAND = GoZBrushToFG.exe\n"); },
         KTE_FAIL, true, true, true, 0},
        {"no GoZ program key (needed in normal mode too)",
         [] {
             // The missing key is noticed only after the object-path program has run, hence one
             // start. Normal mode does not use the GoZ program, yet its key must be present.
             Write(kInfoFile, "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\nMAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n");
         },
         KTE_FAIL, true, true, true, 1},
        {"no ZBrush.exe", [] { Remove(kZBrushFolder + L"\\ZBrush.exe"); }, KTE_FAIL, true, true, true, 1},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        // Called again by hand to restore the files, registry and ZBrush program that the row
        // before removed. GoogleTest has already called it once for this test, so the set-up must
        // bear being repeated.
        SetUp();
        m_kStarts.clear();
        // Removed for each row so that its existence afterwards proves a write by this hand-off
        // and not by an earlier one.
        Remove(kListFile);
        kCase.fnPrepare();
        EXPECT_EQ(HandOff(false, m_kNames), kCase.rExpected);
        EXPECT_EQ(Read(kConfigFile) == Golden("GoZ_Config.golden.txt"), kCase.bConfigWritten);
        // The application file holds just the host's name after a write. The marker "old" and a
        // missing file both compare as not written.
        EXPECT_EQ(Read(kApplicationFile) == "Figmora", kCase.bApplicationWritten);
        EXPECT_EQ(Exists(kListFile), kCase.bListWritten);
        EXPECT_EQ(m_kStarts.size(), kCase.nStarts);
    }
}

// Values that would leave the GoZ application folder, and object-list lines that the
// readers would split, refuse the hand-off before anything is written or started.
TEST_F(GozHandOffTest, UnsafeValuesAndNamesAreRefusedBeforeAnythingIsWritten)
{
    // In the climbing row x/../../evil.exe goes one folder down and two up, which ends above the
    // application folder. In the blank row the first name is fine, yet the second one refuses the
    // whole list.
    const struct
    {
        const char* pszCase;
        std::string strInfo;
        std::vector<const wchar_t*> kNames;
    } kCases[] = {
        {"absolute list path",
         "GOZ_OBJECT_LIST = C:\\Windows\\list.txt\nMAKEOBJECTPATH_COMMAND = a.exe\nGOZBRUSH_COMMAND = b.exe\n",
         {L"Body"}},
        {"rooted program",
         "GOZ_OBJECT_LIST = list.txt\nMAKEOBJECTPATH_COMMAND = \\bin\\evil.exe\nGOZBRUSH_COMMAND = b.exe\n",
         {L"Body"}},
        {"climbing program",
         "GOZ_OBJECT_LIST = list.txt\nMAKEOBJECTPATH_COMMAND = a.exe\nGOZBRUSH_COMMAND = x/../../evil.exe\n",
         {L"Body"}},
        {"name with a blank", kInfo, {L"Body", L"Old Chair"}},
        {"name with a tab", kInfo, {L"Bo\tdy"}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        SetUp();
        m_kStarts.clear();
        Write(kInfoFile, kCase.strInfo);
        KT::CArrayList<std::wstring> kNames;
        for (const wchar_t* pszName : kCase.kNames)
            ASSERT_EQ(kNames.Add(pszName), KTS_OK);
        // Refused values give KTE_INVALIDARG, which sets them apart from missing keys and files
        // with their KTE_FAIL.
        EXPECT_EQ(HandOff(false, kNames), KTE_INVALIDARG);
        EXPECT_EQ(Read(kApplicationFile), "old");
        EXPECT_EQ(CountOf("File()->WriteProfileString"), 0);
        EXPECT_FALSE(Exists(kListFile));
        EXPECT_TRUE(m_kStarts.empty());
        // The call log keeps growing, so it is cleared to let the WriteProfileString count of the
        // next row start at zero.
        Log().Clear();
    }
}

// What counts is where the path leads, not whether it contains "..": a/../b.exe goes down one and
// up one and stays inside, a\..\..\b.exe goes up once more and is refused. A leading slash or a
// drive is refused outright, even the drive-relative D:b.exe.
TEST(ResolveInApplicationFolderTest, KeepsPathsInsideTheFolder)
{
    const struct
    {
        const wchar_t* pszValue;
        bool bAccepted;
    } kCases[] = {
        {L"GoZ_ObjectList.txt", true}, {L"lists\\objects.txt", true}, {L"a/../b.exe", true}, {L"./b.exe", true},
        {L"..\\b.exe", false},         {L"a\\..\\..\\b.exe", false},  {L"/b.exe", false},    {L"\\b.exe", false},
        {L"D:b.exe", false},           {L"C:\\b.exe", false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(kCase.pszValue).toStdString());
        // A marker that must survive a refusal: the output is written only on success. An accepted
        // value is appended as it stands, with its ".." and backslashes kept.
        std::wstring strPath = L"unchanged";
        const KT::Result r = ResolveInApplicationFolder(L"C:/A/", kCase.pszValue, strPath);
        EXPECT_EQ(r, kCase.bAccepted ? KTS_OK : KTE_INVALIDARG);
        EXPECT_EQ(strPath, kCase.bAccepted ? L"C:/A/" + std::wstring(kCase.pszValue) : L"unchanged");
    }
}

TEST_F(GozHandOffTest, TheReaderSplitsOnWhiteSpaceAndAddsTheExtension)
{
    // Longer than the 260 characters of MAX_PATH, so a buffer of that size would cut the entry and
    // fail the comparison.
    const std::string strLong(600, 'x');
    // Holds four entries on three lines. Blanks, tabs and line ends all separate, and runs of
    // them, as in "\t\n" or before the first Hat, produce no empty entries.
    Write(kListFile, "C:\\P\\Body_1\n  C:\\P\\Hat C:\\P\\Shoe\t\n" + strLong + "\n");
    const CGozHandOff kHandOff(&m_kHost, kPixologic, "C:/Plugins/QVGoZBrush/", false);
    KT::CArrayList<std::wstring> kEntries;
    ASSERT_EQ(kHandOff.ReadGoZObjectList(kEntries), KTS_OK);
    EXPECT_EQ(std::vector<std::wstring>(kEntries.begin(), kEntries.end()),
              (std::vector<std::wstring>{L"C:\\P\\Body_1.GoZ", L"C:\\P\\Hat.GoZ", L"C:\\P\\Shoe.GoZ",
                                         std::wstring(600, L'x') + L".GoZ"}));

    // A NUL byte would cut the name short and lose its ".GoZ": the list is refused.
    Write(kListFile, std::string("C:\\P\\Hat\n C:\\P\\Bo") + '\0' + "dy\n");
    // Emptied so that the entry found after the next read can only come from that read.
    ASSERT_EQ(kEntries.RemoveAll(), KTS_OK);
    EXPECT_EQ(kHandOff.ReadGoZObjectList(kEntries), KTE_INVALIDDATA);
    // Entries read before the bad one stay in the output although the call fails, so a caller must
    // look at the result before using the list.
    EXPECT_EQ(std::vector<std::wstring>(kEntries.begin(), kEntries.end()),
              std::vector<std::wstring>{L"C:\\P\\Hat.GoZ"});

    // The remaining failures come before any entry is read: no list file and no list key give
    // KTE_FAIL, a list path that climbs out of the folder gives KTE_INVALIDARG.
    Remove(kListFile);
    EXPECT_EQ(kHandOff.ReadGoZObjectList(kEntries), KTE_FAIL);
    Write(kInfoFile, "MAKEOBJECTPATH_COMMAND = a.exe\n");
    EXPECT_EQ(kHandOff.ReadGoZObjectList(kEntries), KTE_FAIL);
    Write(kInfoFile, "GOZ_OBJECT_LIST = ..\\..\\secret.txt\n");
    EXPECT_EQ(kHandOff.ReadGoZObjectList(kEntries), KTE_INVALIDARG);
}

} // namespace
