// The return base's own set-up and the pose motion of the return.
#include "import/ReturnFixture.h"

#include <QSignalSpy>

#include "QVPluginQt/FigmoraEventSender.h"

namespace {

// Tests how the return base takes its folders from the host and the environment, and how it finds,
// checks and loads a motion. FindGoZMotionFile stores a path in m_strMotionFile, and
// IsMotionDataMatch and LoadGoZMotion work from that path, so two of the tests set it directly.
// Initialize has to come before GoZDataUpdated, which is refused on a fresh base.
class ReturnBaseTest : public ReturnTest
{
protected:
    CZBrushToFGMeshInfo RowTitled(const wchar_t* pszTitle)
    {
        CZBrushToFGMeshInfo kRow;
        kRow.m_strFileTitle = pszTitle;
        return kRow;
    }
    // nData is the value that varies between files: 17 matches this dialog and 16 does not.
    void WriteMotion(const std::wstring& strFile, int nData)
    {
        Write(kProjectFolder + strFile,
              "STANDINMOTION 1\nobject Char\ntype 33\nrange 0 30\ndata " + std::to_string(nData) + "\n");
    }
};

// The host's folder gives the same paths with or without a closing separator. The last path, v2,
// is in use after Initialize. Without a host folder the list is empty, yet Initialize succeeds.
TEST_F(ReturnBaseTest, InitializeSetsTheFoldersAndTheSplitSettingsPaths)
{
    struct CCase
    {
        const char* pszName;
        std::wstring strHostData;
        std::vector<std::wstring> kPaths;
    };
    const CCase kCases[] = {
        {"ending in a separator",
         L"C:\\Data\\",
         {L"C:\\Data\\QVGoZBrush\\GoZSplit_v1.ini", L"C:\\Data\\QVGoZBrush\\GoZSplit_v2.ini"}},
        {"without a separator",
         L"C:\\Data",
         {L"C:\\Data\\QVGoZBrush\\GoZSplit_v1.ini", L"C:\\Data\\QVGoZBrush\\GoZSplit_v2.ini"}},
        {"no host data folder", L"", {}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        Scene().m_strHostDataFolder = kCase.strHostData;
        CReturnBase kBase;
        ASSERT_EQ(kBase.Initialize(&m_kHost), KTS_OK);
        EXPECT_EQ(std::vector<std::wstring>(kBase.m_kSplitIniPaths.begin(), kBase.m_kSplitIniPaths.end()),
                  kCase.kPaths);
        EXPECT_EQ(kBase.GetSplitIniPath(), kCase.kPaths.empty() ? L"" : kCase.kPaths.back());
        EXPECT_EQ(kBase.m_strSplitIniPath, kBase.GetSplitIniPath());
        // The fixture has removed the public variable, so the fallback folder is used. The text is
        // compared exactly, mixed slashes included.
        EXPECT_EQ(kBase.m_strPixologicFolder, "C:\\users\\public/Pixologic/");
    }
    ::setenv("public", "E:\\Shared", 1);
    CReturnBase kBase;
    ASSERT_EQ(kBase.Initialize(&m_kHost), KTS_OK);
    ::unsetenv("public");
    // The variable is gone by now, so the folder was read during Initialize and kept.
    EXPECT_EQ(kBase.m_strPixologicFolder, "E:\\Shared/Pixologic/");
    EXPECT_EQ(kBase.Initialize(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(kBase.m_strPixologicFolder, "E:\\Shared/Pixologic/");
    CReturnBase kFresh;
    EXPECT_EQ(kFresh.GoZDataUpdated(), KTE_INVALIDARG);
}

// Chair has both kinds of file and its qMotionPlus is found. The ending ignores case, as
// Lamp.KTMOTION shows, but the title does not: chair finds nothing.
TEST_F(ReturnBaseTest, TheMotionOfARowIsFoundQMotionPlusFirst)
{
    for (const wchar_t* pszFile :
         {L"Chair.ktMotion", L"Table.qMotionPlus", L"Chair.qMotionPlus", L"Lamp.KTMOTION", L"Other.qMotionPlus"})
        WriteMotion(pszFile, 17);
    Write(kProjectFolder + std::wstring(L"sub\\Table.qMotionPlus"), "x");
    struct CCase
    {
        std::vector<const wchar_t*> kTitles;
        const wchar_t* pszFound;
    };
    // Table is the first row and has a qMotionPlus file too, yet Chair's file is the expected one.
    const CCase kCases[] = {
        {{L"Table", L"Chair"}, L"Chair.qMotionPlus"},
        {{L"Lamp"}, L"Lamp.KTMOTION"},
        {{L"chair"}, nullptr},
        {{}, nullptr},
    };
    for (const CCase& kCase : kCases) {
        KT::CArrayList<CZBrushToFGMeshInfo> kRows;
        for (const wchar_t* pszTitle : kCase.kTitles)
            ASSERT_EQ(kRows.Add(RowTitled(pszTitle)), KTS_OK);
        // A path from an earlier search must not survive one that finds nothing.
        m_kBase.m_strMotionFile = L"old";
        m_kBase.FindGoZMotionFile(kRows);
        const std::wstring strFound = m_kBase.m_strMotionFile;
        if (kCase.pszFound)
            EXPECT_EQ(CanonicalPath(strFound), CanonicalPath(kProjectFolder + std::wstring(kCase.pszFound)));
        else
            EXPECT_EQ(strFound, L"");
    }
}

TEST_F(ReturnBaseTest, TheMotionLoadsOntoTheCharacterWithItsTypeAndRecord)
{
    standin::CHostObject* pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
    Scene().m_pCurrentAvatar = pAvatar;
    Scene().m_kImport.m_nTimelineTime = 12;
    QSignalSpy kAnnounced(m_kHost.GetFigmoraEventSender(), &QV::CFigmoraEventSender::LoadExpressionGozMotion);
    struct CCase
    {
        const wchar_t* pszFile;
        bool bHasMotion;
        const char* pszType;
        const char* pszRange;
    };
    const CCase kCases[] = {
        {L"Chair.qMotionPlus", false, "33", "Edit()->SetMotionRange15"},
        {L"Chair.ktMotion", true, "13", "Edit()->SetMotionRange13"},
        {L"Chair.KTMotion", false, "33", "Edit()->SetMotionRange15"},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(QString::fromWCharArray(kCase.pszFile).toStdString());
        pAvatar->m_kImport.m_bHasMotion = kCase.bHasMotion;
        m_kBase.m_strMotionFile = kProjectFolder + std::wstring(kCase.pszFile);
        Log().Clear();
        EXPECT_EQ(m_kBase.LoadGoZMotion(), KTS_OK);
        ASSERT_EQ(CountOf(kCase.pszRange), 1);
        // These five arguments are common to both range calls; the further ones of
        // SetMotionRange15 are checked after the loop, from the last case.
        EXPECT_EQ(CallsOf(kCase.pszRange)[0].mid(0, 5), (QStringList{"Char", "12", "(0,0,0)", "(0,0,0)", "(1,1,1)"}));
        EXPECT_EQ(CallsOf("File()->LoadFile"),
                  (QList<QStringList>{{QString::fromStdWString(m_kBase.m_strMotionFile), kCase.pszType,
                                       "0000000000000000|Char|0000000000000000ffffffff|0000000000000000|"
                                       "800150000100|00000000|0000000000000000",
                                       "true", "-1,-1"}}));
    }
    EXPECT_EQ(CallsOf("Edit()->SetMotionRange15")[0].mid(5), (QStringList{"(0,0,0,1)", "1", "true", "true", "true"}));
    // One signal for each of the three loads. The call with an empty path below must not add a
    // fourth.
    EXPECT_EQ(kAnnounced.count(), 3);

    m_kBase.m_strMotionFile.clear();
    Log().Clear();
    EXPECT_EQ(m_kBase.LoadGoZMotion(), KTS_OK);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
    EXPECT_EQ(kAnnounced.count(), 3);
}

// A file that cannot be read as a motion and an empty path both count as no match.
TEST_F(ReturnBaseTest, TheMotionMatchesWhenItHoldsThisDialogsDataType)
{
    WriteMotion(L"Pose.qMotionPlus", 17);
    WriteMotion(L"Face.qMotionPlus", 16);
    Write(kProjectFolder + std::wstring(L"Broken.qMotionPlus"), "nothing");
    struct CCase
    {
        const wchar_t* pszFile;
        bool bMatch;
    };
    for (const CCase& kCase : {CCase{L"Pose.qMotionPlus", true}, CCase{L"Face.qMotionPlus", false},
                               CCase{L"Broken.qMotionPlus", false}, CCase{L"", false}}) {
        // An empty name has to give an empty path; joined to the project folder it would name the
        // folder itself.
        m_kBase.m_strMotionFile = *kCase.pszFile ? kProjectFolder + std::wstring(kCase.pszFile) : std::wstring();
        EXPECT_EQ(m_kBase.IsMotionDataMatch(), kCase.bMatch) << QString::fromWCharArray(kCase.pszFile).toStdString();
    }
}

} // namespace
