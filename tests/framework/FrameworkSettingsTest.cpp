/*
 * Checks the settings objects, the way loading them selects the world-update function, and the log
 * writers they control. A map-backed reader feeds values in and records each request, so both the
 * keys and their order can be compared. Loading changes a process-wide function and file paths
 * resolve below a drive root taken from the environment; the fixture therefore saves both, points
 * the root at a temporary folder, and restores everything afterwards. Log tests must create the
 * folder themselves before writing, because only loading with order printing creates one.
 */
#include "framework/NerithInternalSettings.h"
#include "framework/SaveNerithSettings.h"
#include "framework/WorldUpdate.h"

#include "win32/PathMapper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Answers stored values by exact section and key, logging every read as
// "Type Section/Key=default".
class CMapSettingReader : public KT::ISettingReader
{
public:
    // Keyed by section and key together, so a value stored under the wrong section is not found.
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_kValues;
    std::vector<std::wstring> m_kReads;

    std::wstring ReadString(const std::wstring& strSection, const std::wstring& strKey,
                            const std::wstring& strDefault) override
    {
        return Read(L"String", strSection, strKey, strDefault, strDefault, [](const std::wstring& s) { return s; });
    }
    // The default is logged through to_wstring, which writes six decimals: 0.25 becomes 0.250000.
    float ReadFloat(const std::wstring& strSection, const std::wstring& strKey, const float& fDefault) override
    {
        return Read(L"Float", strSection, strKey, std::to_wstring(fDefault), fDefault,
                    [](const std::wstring& s) { return std::stof(s); });
    }
    int ReadInt(const std::wstring& strSection, const std::wstring& strKey, const int& nDefault) override
    {
        return Read(L"Int", strSection, strKey, std::to_wstring(nDefault), nDefault,
                    [](const std::wstring& s) { return std::stoi(s); });
    }
    // A stored text other than exactly 1 reads as false, whatever the default is.
    bool ReadBool(const std::wstring& strSection, const std::wstring& strKey, const bool& bDefault) override
    {
        return Read(L"Bool", strSection, strKey, bDefault ? L"1" : L"0", bDefault,
                    [](const std::wstring& s) { return s == L"1"; });
    }

private:
    // Shared by the four typed readers. The default comes twice, as text for the log and as a
    // value to return, and the parser runs only on a stored text. For numbers that text must be
    // parsable, or stof and stoi throw.
    template <typename T, typename Parse>
    T Read(const wchar_t* pType, const std::wstring& strSection, const std::wstring& strKey,
           const std::wstring& strDefaultText, T kDefault, Parse fnParse)
    {
        // Logged before the lookup, so keys without a stored value appear too.
        m_kReads.push_back(std::wstring(pType) + L" " + strSection + L"/" + strKey + L"=" + strDefaultText);
        const auto it = m_kValues.find({strSection, strKey});
        return it == m_kValues.end() ? kDefault : fnParse(it->second);
    }
};

// Keeps the world-update function and the drive root of the test and restores them.
class FrameworkSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kSavedFunction = GetWorldUpdateFunction();
        // The text is copied into a string below, because the pointer from getenv may no longer be
        // valid once setenv changes the variable.
        const char* pRoot = std::getenv(win32::kDriveRootSetting);
        m_bHadRoot = pRoot != nullptr;
        if (pRoot)
            m_strSavedRoot = pRoot;
        ASSERT_TRUE(m_kRoot.isValid());
        // From here on mapped paths such as D:\log lie inside the temporary folder, so no test
        // writes to a real drive location.
        setenv(win32::kDriveRootSetting, m_kRoot.path().toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        // Loading settings replaces this function for the whole process. Without the restore, the
        // test that expects it to be empty would depend on the order of the tests.
        GetWorldUpdateFunction() = m_kSavedFunction;
        if (m_bHadRoot)
            setenv(win32::kDriveRootSetting, m_strSavedRoot.c_str(), 1);
        else
            unsetenv(win32::kDriveRootSetting);
    }

    WorldUpdateBody m_kSavedFunction;
    QTemporaryDir m_kRoot;
    // Tells an unset variable from one set to an empty text, so that TearDown can unset it instead
    // of leaving it empty.
    bool m_bHadRoot = false;
    std::string m_strSavedRoot;
};

using BodyFn = KT::Result (*)(KTTime, const WorldUpdateLevelMap&, bool);

// Returns the plain function held by the world-update object. target() gives null when the object
// is empty or holds another callable type, so the signature in BodyFn must match exactly.
BodyFn ChosenBody()
{
    const BodyFn* pTarget = GetWorldUpdateFunction().target<BodyFn>();
    return pTarget ? *pTarget : nullptr;
}

} // namespace

TEST_F(FrameworkSettingsTest, StartUpBuildsThreeRegisteredObjectsWithTheirDefaults)
{
    int nSave = 0;
    int nInternal = 0;
    // The list mixes types behind one interface, so the casts sort the objects by their real
    // class. Objects of other types would be passed over and not counted.
    for (KT::CInternalSettingInterface* pSetting : KT::CInternalSettings::Instance().GetSettings()) {
        if (auto* pSave = dynamic_cast<KT::CSaveNerithSettings*>(pSetting)) {
            ++nSave;
            EXPECT_FALSE(pSave->EnableSaveSize);
            EXPECT_EQ(pSave->SaveSizeFile, L"d:\\SaveSize.txt");
            EXPECT_EQ(pSave->LoadSizeFile, L"d:\\LoadSize.txt");
            EXPECT_FALSE(pSave->DisableMultiThread);
            EXPECT_FALSE(pSave->EnableTBB);
        }
        if (dynamic_cast<KT::CNerithInternalSettings*>(pSetting)) {
            ++nInternal;
            // The registered object and the one the accessor returns must be the same, or loading
            // through the list would not reach the code that uses the accessor.
            EXPECT_EQ(pSetting, &KT::GetNerithInternalSettings());
        }
    }
    EXPECT_EQ(nSave, 2);
    EXPECT_EQ(nInternal, 1);

    const KT::CNerithInternalSettings& kSettings = KT::GetNerithInternalSettings();
    EXPECT_FALSE(kSettings.DisableTbbUpdate);
    EXPECT_FALSE(kSettings.PrintUpdateLevel);
    EXPECT_FALSE(kSettings.PrintUpdateOrder);
    EXPECT_EQ(kSettings.PrintUpdateOrderPath, L"D:\\InternalData\\PrintUpdateLog.txt");
    EXPECT_EQ(kSettings.UpdateLogFile, nullptr);
    EXPECT_FALSE(kSettings.DisableFacialObjectUpdate);
    EXPECT_FALSE(kSettings.BodyLookAtWithNoNeck);
    EXPECT_EQ(kSettings.LeftMaximun, 0.25f);
    EXPECT_EQ(kSettings.RightMaximun, 0.25f);
    EXPECT_EQ(kSettings.UpMaximun, 0.16f);
    EXPECT_EQ(kSettings.DownMaximun, 0.16f);
    EXPECT_EQ(kSettings.WalkwayDrawingMethod, 2);
}

// Looks at the copy SetUp took before the test could touch the function.
TEST_F(FrameworkSettingsTest, WorldUpdateFunctionStartsEmpty)
{
    // Nothing in the library loads the settings; only tests choose a body.
    EXPECT_FALSE(m_kSavedFunction);
}

TEST_F(FrameworkSettingsTest, LoadReadsEveryKeyInOrder)
{
    KT::CSaveNerithSettings kSave;
    CMapSettingReader kSaveReader;
    kSaveReader.m_kValues[{L"SaveLoadNerithSettings", L"SaveSizeFile"}] = L"x.txt";
    kSaveReader.m_kValues[{L"System", L"DisableMultiThread"}] = L"1";
    kSave.Load(kSaveReader);
    // The text after the equals sign is the default handed to the reader, so this list pins the
    // defaults as well as the order. The stored values x.txt and 1 do not appear in it.
    const std::vector<std::wstring> kSaveReads = {
        L"Bool SaveLoadNerithSettings/EnableSaveSize=0",
        L"String SaveLoadNerithSettings/SaveSizeFile=d:\\SaveSize.txt",
        L"String SaveLoadNerithSettings/LoadSizeFile=d:\\LoadSize.txt",
        L"Bool SaveLoadNerithSettings/EnableTBB=0",
        L"Bool System/DisableMultiThread=0",
    };
    EXPECT_EQ(kSaveReader.m_kReads, kSaveReads);
    EXPECT_EQ(kSave.SaveSizeFile, L"x.txt");
    EXPECT_TRUE(kSave.DisableMultiThread);

    KT::CNerithInternalSettings kInternal;
    CMapSettingReader kReader;
    kReader.m_kValues[{L"Nerith", L"DisableTbbUpdate"}] = L"1";
    kReader.m_kValues[{L"LookAt", L"UpMaximun"}] = L"0.5";
    kReader.m_kValues[{L"Nerith", L"WalkwayDrawingMethod"}] = L"7";
    kReader.m_kValues[{L"LookAt", L"DisableHikUpdate"}] = L"1"; // wrong section: not found
    kInternal.Load(kReader);
    // Holds type, section and key without the defaults, which spares the test the exact text of
    // the floats and the path.
    const std::vector<std::wstring> kKeys = {
        L"Bool Nerith/DisableTbbUpdate",
        L"Bool Nerith/PrintUpdateLevel",
        L"Bool Nerith/PrintUpdateOrder",
        L"String Nerith/PrintUpdateOrderPath",
        L"Bool Nerith/DisableFacialObjectUpdate",
        L"Bool Nerith/DisableHikUpdate",
        L"Bool LookAt/DisableExpressionLookAtUpdate",
        L"Bool LookAt/DisableExpressionLookAtRTSUpdate",
        L"Bool LookAt/DisableExpressionLookAtHIKUpdate",
        L"Bool LookAt/DisableOtherHikLookAt",
        L"Bool LookAt/BodyWeightAxisWorld",
        L"Bool LookAt/HeadDriveBody",
        L"Bool LookAt/BodyLookAtWithNoNeck",
        L"Float LookAt/LeftMaximun",
        L"Float LookAt/RightMaximun",
        L"Float LookAt/UpMaximun",
        L"Float LookAt/DownMaximun",
        L"Int Nerith/WalkwayDrawingMethod",
    };
    // Fatal on a mismatch, since the loop below indexes the log by the number of expected keys.
    ASSERT_EQ(kReader.m_kReads.size(), kKeys.size());
    // The compared prefix is one character longer than the key, to take in the equals sign.
    // Without it, a longer key with the same beginning would pass.
    for (size_t i = 0; i < kKeys.size(); ++i)
        EXPECT_EQ(kReader.m_kReads[i].substr(0, kKeys[i].size() + 1), kKeys[i] + L"=") << i;
    EXPECT_TRUE(kInternal.DisableTbbUpdate);
    // The value was stored under LookAt while the key is read from Nerith, so the default stays.
    EXPECT_FALSE(kInternal.DisableHikUpdate);
    EXPECT_EQ(kInternal.UpMaximun, 0.5f);
    EXPECT_EQ(kInternal.WalkwayDrawingMethod, 7);
    // DisableTbbUpdate was stored as 1 and order printing was left off, which selects the serial
    // body without timing.
    EXPECT_EQ(ChosenBody(), WorldRtsUpdateSerial);
}

TEST_F(FrameworkSettingsTest, LoadChoosesTheBodyAndCreatesTheLogFolder)
{
    struct Row
    {
        const char* name;
        std::map<std::pair<std::wstring, std::wstring>, std::wstring> kValues;
        BodyFn expected;
        bool bFolderCreated;
    };
    // Two flags decide independently: DisableTbbUpdate picks serial over parallel, and
    // PrintUpdateOrder picks the timed form and creates the log folder. PrintUpdateLevel changes
    // neither.
    const Row rows[] = {
        {"nothing stored", {}, WorldRtsUpdateParallel, false},
        {"order printing", {{{L"Nerith", L"PrintUpdateOrder"}, L"1"}}, WorldRtsUpdateParallelTimed, true},
        {"level printing only", {{{L"Nerith", L"PrintUpdateLevel"}, L"1"}}, WorldRtsUpdateParallel, false},
        {"serial, order printing",
         {{{L"Nerith", L"PrintUpdateOrder"}, L"1"}, {{L"Nerith", L"DisableTbbUpdate"}, L"1"}},
         WorldRtsUpdateSerialTimed,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Drive D exists, its folders do not.
        QDir(m_kRoot.path()).removeRecursively();
        // An earlier row may have created the log folder, so the tree is removed and only the
        // drive folder is made again. mkpath also brings back the temporary root above it.
        QDir().mkpath(QString::fromStdString(win32::MapPath(L"D:\\")));
        KT::CNerithInternalSettings kInternal;
        CMapSettingReader kReader;
        kReader.m_kValues = row.kValues;
        kInternal.Load(kReader);
        EXPECT_EQ(ChosenBody(), row.expected);
        EXPECT_EQ(QDir(QString::fromStdString(win32::MapPath(L"D:\\InternalData"))).exists(), row.bFolderCreated);
    }
}

TEST_F(FrameworkSettingsTest, WritersFollowTheirFlagsAndKeepPercentSigns)
{
    KT::CNerithInternalSettings kSettings;
    kSettings.PrintUpdateOrderPath = L"D:\\log\\update.txt";
    // These settings are never loaded, so nothing else creates the folder for the log file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(win32::MapPath(L"D:\\log"))));
    // Both flags are still off, so neither of these two lines may reach the file.
    kSettings.AppendUpdateLogLine(L"level\n");
    kSettings.AppendUpdateOrderLogLine(L"order\n");
    kSettings.PrintUpdateLevel = true;
    // The percent sequences must come out unchanged, which shows that the line is written as plain
    // text and not used as a format.
    kSettings.AppendUpdateLogLine(L"level %d %s\n");
    kSettings.PrintUpdateOrder = true;
    kSettings.AppendUpdateOrderLogLine(L"order 100%\n");
    QFile kFile(QString::fromStdString(win32::MapPath(kSettings.PrintUpdateOrderPath)));
    ASSERT_TRUE(kFile.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the carriage return written before each line feed
    // stays visible. Both writers append to the same file, in call order.
    EXPECT_EQ(kFile.readAll(), QByteArray("level %d %s\r\norder 100%\r\n"));
    EXPECT_EQ(kSettings.UpdateLogFile, nullptr);
}

// Six threads write 40 lines each to one file, alternating between the two writers. If each writer
// had a lock of its own, they could still run against each other, so the mix is what tests the
// shared one.
TEST_F(FrameworkSettingsTest, BothWritersSerialiseOnTheLogLock)
{
    KT::CNerithInternalSettings kSettings;
    kSettings.PrintUpdateOrderPath = L"D:\\log\\concurrent.txt";
    kSettings.PrintUpdateLevel = true;
    kSettings.PrintUpdateOrder = true;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(win32::MapPath(L"D:\\log"))));
    constexpr int kThreads = 6;
    constexpr int kLinesPerThread = 40;
    std::vector<std::thread> kWriters;
    for (int t = 0; t < kThreads; ++t) {
        // The settings are shared by reference, but t is copied, because the loop goes on changing
        // it while the threads run.
        kWriters.emplace_back([&kSettings, t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                const std::wstring strLine = L"thread " + std::to_wstring(t) + L" line " + std::to_wstring(i) + L"\n";
                // Odd lines go through the level writer and even ones through the order writer, 20
                // of each per thread.
                if (i % 2)
                    kSettings.AppendUpdateLogLine(strLine);
                else
                    kSettings.AppendUpdateOrderLogLine(strLine);
            }
        });
    }
    // All threads must be done before the file is read, and a thread still joinable when the
    // vector is destroyed would end the program.
    for (std::thread& kWriter : kWriters)
        kWriter.join();
    QFile kFile(QString::fromStdString(win32::MapPath(kSettings.PrintUpdateOrderPath)));
    ASSERT_TRUE(kFile.open(QIODevice::ReadOnly));
    const QStringList kLines = QString::fromUtf8(kFile.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // 6 * 40 = 240 lines must arrive. A lower count means lost lines or lines run together.
    ASSERT_EQ(kLines.size(), kThreads * kLinesPerThread);
    // The anchors make a line count only when it is whole, so mixed text from two threads fails.
    // One digit is enough for the thread number, which runs from 0 to 5. The order of the lines is
    // left open.
    const QRegularExpression kWhole("^thread \\d line \\d+$");
    for (const QString& strLine : kLines)
        EXPECT_TRUE(kWhole.match(strLine).hasMatch()) << strLine.toStdString();
}
