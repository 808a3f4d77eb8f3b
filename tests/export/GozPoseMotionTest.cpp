/*
 * Checks that a pose or motion is saved by the host once and then copied for the other GoZ names.
 * The first SaveGozPoseMotion call asks the host to save and notes the path in a cache string;
 * later calls find the path there and copy that file. The string belongs to the caller and
 * outlives the saver object, so it must be emptied before a different pose is to be saved. The
 * last test checks the defaults of the export options.
 */
#include "ExportFixture.h"

#include "export/GozPoseMotion.h"

#include "Quorvane/GozExportOption.h"

namespace {

class GozPoseMotionTest : public ExportHostTest
{
protected:
    void SetUp() override
    {
        ExportHostTest::SetUp();
        // Made here because saves and copies are expected directly in the project folder.
        QDir().mkpath(Native(kProjectFolder));
    }

    // Saves the names in turn; the results in order.
    std::vector<KT::Result> Save(std::initializer_list<const wchar_t*> kNames, QV::EMotionPlusData eData)
    {
        CGozPoseMotion kMotion(&m_kHost, kPixologic, eData, m_strCache);
        std::vector<KT::Result> kResults;
        for (const wchar_t* pszName : kNames)
            kResults.push_back(kMotion.SaveGozPoseMotion(pszName));
        return kResults;
    }

    // Carries the saved path from one Save call to the next, although each call makes a new
    // CGozPoseMotion. Empty means that nothing has been saved yet.
    QString m_strCache;
};

TEST_F(GozPoseMotionTest, TheFirstNameIsSavedAndTheOthersAreByteCopies)
{
    const struct
    {
        const char* pszCase;
        int32_t nNodeType;
        // Shows only in the last save argument, and only for node type 4: 17 for the character
        // pose, 16 for the expression pose. Node type 3 passes none and uses another extension.
        QV::EMotionPlusData eData;
        const wchar_t* pszExtension;
        QStringList kSaveArguments;
    } kCases[] = {
        {"character pose",
         4,
         QV::EMotionPlusData::CharacterPose,
         L".qMotionPlus",
         {"Kaylee", "C:/Users/Public/Pixologic/GoZProjects/Default/Body.qMotionPlus", "33", "0x80009", "0", "30",
          "17"}},
        {"expression pose",
         4,
         QV::EMotionPlusData::ExpressionPose,
         L".qMotionPlus",
         {"Kaylee", "C:/Users/Public/Pixologic/GoZProjects/Default/Body.qMotionPlus", "33", "0x80009", "0", "30",
          "16"}},
        {"node type 3",
         3,
         QV::EMotionPlusData::CharacterPose,
         L".ktMotion",
         {"Kaylee", "C:/Users/Public/Pixologic/GoZProjects/Default/Body.ktMotion", "13", "0x80009", "0", "30", "none"}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        Log().Clear();
        // A path left by the row before would turn the first save into a copy, and no SaveFile
        // call would be logged.
        m_strCache.clear();
        m_kHost.GetScene().m_pCurrentAvatar =
            m_kHost.GetScene().CreateObject(L"Kaylee", 1, QV::ENodeType(kCase.nNodeType));
        EXPECT_EQ(Save({L"Body", L"Head", L"Arms"}, kCase.eData), (std::vector<KT::Result>{KTS_OK, KTS_OK, KTS_OK}));
        // One expected call for three names: Head and Arms must not reach the host again.
        EXPECT_EQ(CallsOf("File()->SaveFile"), QList<QStringList>{kCase.kSaveArguments});
        EXPECT_EQ(m_strCache, kCase.kSaveArguments[1]);
        const std::string strSaved = Read(kProjectFolder + std::wstring(L"Body") + kCase.pszExtension);
        // Rules out the text that Read gives for a missing file. Without this, three missing files
        // would compare as equal copies.
        EXPECT_NE(strSaved, "<missing>");
        EXPECT_EQ(Read(kProjectFolder + std::wstring(L"Head") + kCase.pszExtension), strSaved);
        EXPECT_EQ(Read(kProjectFolder + std::wstring(L"Arms") + kCase.pszExtension), strSaved);
    }
}

TEST_F(GozPoseMotionTest, AFailedSaveKeepsTheCacheEmptyAndAFailedCopyIsReported)
{
    m_kHost.GetScene().m_pCurrentAvatar = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
    m_kHost.GetFile().m_rSaveFileResult = KTE_ACCESSDENIED;
    EXPECT_EQ(Save({L"Body"}, QV::EMotionPlusData::CharacterPose), std::vector<KT::Result>{KTE_ACCESSDENIED});
    // A path kept after a failed save would make the next name copy a file that was not written.
    EXPECT_TRUE(m_strCache.isEmpty());

    m_kHost.GetFile().m_rSaveFileResult = KTS_OK;
    ASSERT_EQ(Save({L"Body"}, QV::EMotionPlusData::CharacterPose), std::vector<KT::Result>{KTS_OK});
    // The cache still names the deleted file, so Head goes the way of a copy and fails. There is
    // no return to a fresh save, though the host would now accept one.
    Remove(m_strCache.toStdWString());
    const std::vector<KT::Result> kResults = Save({L"Head"}, QV::EMotionPlusData::CharacterPose);
    EXPECT_FALSE(KTOK(kResults[0]));
    EXPECT_FALSE(Exists(kProjectFolder + std::wstring(L"Head.qMotionPlus")));
}

TEST(GozExportOptionTest, ANewRecordHoldsTheHostsDefaults)
{
    const CGozExportOption kOption;
    EXPECT_TRUE(kOption.m_bScaleRatio);
    EXPECT_TRUE(kOption.m_kGozNames.IsEmpty());
    EXPECT_TRUE(kOption.m_strSplitIniPath.empty());
    EXPECT_FALSE(kOption.m_bRelinkDefaultPolygroup);
}

} // namespace
