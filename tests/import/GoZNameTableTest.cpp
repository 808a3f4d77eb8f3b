// The GoZ name table: groups, their host names, and what Build takes out of the
// returned names.
#include "import/ReturnFixture.h"

#include "import/GoZNameTable.h"
#include "import/GozReturnedNames.h"

namespace {

// Keeps order and duplicates, which the tests below depend on. A failed Add marks the test as
// failed but does not stop it.
KT::CArrayList<std::wstring> List(std::initializer_list<const wchar_t*> kNames)
{
    KT::CArrayList<std::wstring> kList;
    for (const wchar_t* pszName : kNames)
        EXPECT_EQ(kList.Add(pszName), KTS_OK);
    return kList;
}

// What follows the part name in the file's title is appended to the mesh name:
// "Char_Std_Skin_Body_01" leaves "_01" and gives "CC_Base_Body_01". A title that does not hold the
// part, such as "Hat", becomes the host name itself.
TEST(GoZNameTableNames, TheHostNameIsTheMeshNameWithTheTitlesSuffix)
{
    struct CCase
    {
        const wchar_t* pszFile;
        const wchar_t* pszPart;
        const wchar_t* pszHostName;
    };
    const CCase kCases[] = {
        {L"C:\\p\\Char_Std_Skin_Body_01.GoZ", L"Std_Skin_Body", L"CC_Base_Body_01"},
        {L"C:\\p\\Std_Skin_Body.GoZ", L"Std_Skin_Body", L"CC_Base_Body"},
        {L"C:\\p\\Hat.GoZ", L"Std_Skin_Body", L"Hat"},
    };
    for (const CCase& kCase : kCases) {
        std::wstring strHostName;
        CGoZNameTable::MakeHostName(strHostName, L"CC_Base_Body", kCase.pszPart, kCase.pszFile);
        EXPECT_EQ(strHostName, kCase.pszHostName) << QString::fromWCharArray(kCase.pszFile).toStdString();
    }
}

// The title "A_Leg_Arm" holds both parts, so its path is listed twice. The folder named Arm adds
// no third entry, because the title alone is searched.
TEST(GoZNameTableNames, MatchingFilesComeOncePerPartTheirTitleHolds)
{
    KT::CArrayList<std::wstring> kMatching;
    ASSERT_EQ(CGoZNameTable::CollectMatchingFiles(List({L"C:\\Arm\\A_Leg_Arm.GoZ", L"C:\\p\\Hat.GoZ"}),
                                                  List({L"Arm", L"Leg"}), kMatching),
              KTS_OK);
    EXPECT_EQ(std::vector<std::wstring>(kMatching.begin(), kMatching.end()),
              (std::vector<std::wstring>{L"C:\\Arm\\A_Leg_Arm.GoZ", L"C:\\Arm\\A_Leg_Arm.GoZ"}));

    // One match moves: the first, "a_Body", goes to the end, while "c_Body" keeps its place before
    // it.
    KT::CArrayList<std::wstring> kList = List({L"a_Body", L"b", L"c_Body"});
    CGoZNameTable::MoveHostMeshLast(L"Body", kList);
    EXPECT_EQ(std::vector<std::wstring>(kList.begin(), kList.end()),
              (std::vector<std::wstring>{L"b", L"c_Body", L"a_Body"}));
    // Without a match the order stays as it was.
    CGoZNameTable::MoveHostMeshLast(L"Nothing", kList);
    EXPECT_EQ(kList[0], L"b");
}

class GoZNameTableTest : public ReturnTest
{
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        // Build asks the host to confirm a group, so the table needs its owner before the first
        // Build.
        m_kTable.SetOwner(&m_kHost);
        m_pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
    }
    std::vector<std::wstring> Values(const KT::CArrayList<std::wstring>& kList)
    {
        return std::vector<std::wstring>(kList.begin(), kList.end());
    }

    CGoZNameTable m_kTable;
    standin::CHostObject* m_pAvatar = nullptr;
};

TEST_F(GoZNameTableTest, ABodyGroupKeepsItsRepresentativeAndDropsItsOtherFiles)
{
    const std::wstring strBody = L"C:\\P\\Char_Std_Skin_Body_01.GoZ", strArm = L"C:\\P\\Char_Std_Skin_Arm.GoZ";
    // The arm file is listed twice and the key again under another spelling of its folder.
    const std::wstring strBodyAgain = L"c:/p/Char_Std_Skin_Body_01.GoZ";
    KT::CArrayList<std::wstring> kReturned =
        Names({strBody.c_str(), strArm.c_str(), L"C:\\P\\Hat.GoZ", strArm.c_str(), strBodyAgain.c_str()});
    // Build edits kReturned in place: grouped files leave it so that they are not imported a
    // second time as meshes of their own, and the representative stays as the group's key.
    ASSERT_EQ(m_kTable.Build(L"CC_Base_Body", m_pAvatar, Names({L"Std_Skin_Body", L"Std_Skin_Arm"}),
                             CGoZNameTable::kBodyGroup, kReturned, L"C:\\split.ini"),
              KTS_OK);
    // Both arm entries go; the key's duplicate is never taken for a member.
    EXPECT_EQ(Values(kReturned), (std::vector<std::wstring>{strBody, L"C:\\P\\Hat.GoZ", strBodyAgain}));
    // ContainsSecond answers for the body groups. ContainsFirst stays false below, because nothing
    // was built as a teeth group.
    EXPECT_TRUE(m_kTable.ContainsSecond(strBody));
    // A key read under another spelling of the folder names the same group.
    EXPECT_TRUE(m_kTable.ContainsSecond(L"c:/p/CHAR_Std_Skin_Body_01.GoZ"));
    EXPECT_FALSE(m_kTable.ContainsFirst(strBody));
    // The suffix "_01" of the representative's title is carried over to the mesh name.
    EXPECT_EQ(m_kTable.LookupName(strBody), L"CC_Base_Body_01");
    KT::CArrayList<std::wstring> kFiles;
    ASSERT_EQ(m_kTable.GetEntry(kFiles, strBody), KTS_OK);
    // The group keeps all four matching files in returned order, duplicates included, even though
    // the arm entries have left kReturned.
    EXPECT_EQ(Values(kFiles), (std::vector<std::wstring>{strBody, strArm, strArm, strBodyAgain}));
    // kFiles still holds the four files from the call before, so the empty result shows that a
    // missing entry clears the list and still answers KTS_OK.
    ASSERT_EQ(m_kTable.GetEntryFirst(kFiles, strBody), KTS_OK);
    EXPECT_TRUE(kFiles.IsEmpty());
    EXPECT_EQ(CallsOf("Avatar()->GetGoZNameMap56")[0].last(), "C:\\split.ini");
}

TEST_F(GoZNameTableTest, NoMatchingFileOrNoConfirmationEntersNothing)
{
    struct CCase
    {
        const char* pszName;
        const wchar_t* pszFile;
        bool bConfirmed;
        int nHostCalls;
    };
    const CCase kCases[] = {
        {"no part file", L"C:\\P\\Hat.GoZ", true, 1},
        {"host does not confirm", L"C:\\P\\Char_Std_Skin_Arm.GoZ", false, 1},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Decides whether the simulated host confirms the group; the second case has a matching
        // file and fails on this alone.
        Scene().m_kImport.m_bBodyGroupFound = kCase.bConfirmed;
        KT::CArrayList<std::wstring> kReturned = Names({kCase.pszFile});
        ASSERT_EQ(m_kTable.Build(L"CC_Base_Body", m_pAvatar, Names({L"Std_Skin_Arm"}), CGoZNameTable::kBodyGroup,
                                 kReturned, L""),
                  KTS_OK);
        EXPECT_TRUE(m_kTable.GetBodyMap().IsEmpty());
        // A group that is not entered must take nothing out either, or the file would be lost to
        // the import.
        EXPECT_EQ(kReturned.GetCount(), 1u);
    }
    // 7 is neither the body nor the teeth group: Build answers KTS_OK and does nothing.
    KT::CArrayList<std::wstring> kReturned = Names({L"x"});
    EXPECT_EQ(m_kTable.Build(L"CC", m_pAvatar, Names({L"x"}), 7, kReturned, L""), KTS_OK);
    // The two calls belong to the two cases above, so the unknown group never reached the host.
    EXPECT_EQ(CountOf("Avatar()->GetGoZNameMap56") + CountOf("Avatar()->GetGoZNameMap57"), 2);
}

// The title "Upper_Std_Skin" holds a part of both groups. As the body group's representative the
// file stays in kReturned, so the second Build finds it again and both maps get the same key.
TEST_F(GoZNameTableTest, TheTeethEntryWinsALookupOfAKeyInBothMaps)
{
    const std::wstring strFile = L"C:\\P\\Upper_Std_Skin.GoZ";
    KT::CArrayList<std::wstring> kReturned = Names({strFile.c_str()});
    ASSERT_EQ(m_kTable.Build(L"Body", m_pAvatar, Names({L"Std_Skin"}), CGoZNameTable::kBodyGroup, kReturned, L""),
              KTS_OK);
    ASSERT_EQ(m_kTable.Build(L"Teeth", m_pAvatar, Names({L"Upper"}), CGoZNameTable::kTeethGroup, kReturned, L""),
              KTS_OK);
    // The body entry would give "Body", as nothing follows "Std_Skin"; the teeth entry appends
    // what follows "Upper".
    EXPECT_EQ(m_kTable.LookupName(strFile), L"Teeth_Std_Skin");
    EXPECT_EQ(CallsOf("Avatar()->GetGoZNameMap57")[0].last(), "2");
    m_kTable.Clear();
    // A key that no map holds gives an empty name.
    EXPECT_EQ(m_kTable.LookupName(strFile), L"");
}

// The folder mixes both kinds of slash on purpose: an entry is compared without regard to slash
// style or letter case, and what follows the folder must be a plain path below it.
TEST(ReturnedNames, OnlyEntriesInsideTheProjectFolderAreAccepted)
{
    const std::wstring strFolder = L"C:\\users\\public/Pixologic/GoZProjects/Default/";
    struct CCase
    {
        const wchar_t* pszEntry;
        bool bInside;
    };
    // Refused are the bare folder, parent steps even behind a subfolder, an empty path part, a
    // colon after the folder, and "DefaultX", which merely begins with the same letters. Relative
    // names are not completed with the folder, so "Chair.GoZ" alone is refused too.
    const CCase kCases[] = {
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\Chair.GoZ", true},
        {L"c:/USERS/public/pixologic/gozprojects/default/Chair.GoZ", true},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\sub\\Chair.GoZ", true},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\", false},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\..\\x.GoZ", false},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\a\\..\\..\\x.GoZ", false},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\\\x.GoZ", false},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\a:b.GoZ", false},
        {L"C:\\users\\public\\Pixologic\\GoZProjects\\DefaultX\\x.GoZ", false},
        {L"..\\..\\x.GoZ", false},
        {L"Chair.GoZ", false},
        {L"D:\\users\\public\\Pixologic\\GoZProjects\\Default\\x.GoZ", false},
        {L"\\\\server\\share\\x.GoZ", false},
    };
    for (const CCase& kCase : kCases)
        EXPECT_EQ(IsInProjectFolder(strFolder, kCase.pszEntry), kCase.bInside)
            << QString::fromWCharArray(kCase.pszEntry).toStdString();
}

} // namespace
