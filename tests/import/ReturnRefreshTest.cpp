// The base refresh: rows, default actions, targets, duplicates, confinement of the
// object list and the split settings choice.
#include "import/ReturnFixture.h"

#include "import/GozReturnRefresh.h"

namespace {

// Runs the refresh that turns the object list into rows and checks the rows, the chosen split
// settings file and the host calls. A test fills the scene, writes returned meshes and the list,
// and calls GoZDataUpdated. With an editable character the split settings are settled before the
// rows are built. The rows stay on the base between refreshes, so several tests refresh repeatedly
// to show that a failure keeps the last ones. One test drives CGozReturnRefresh directly to reach
// its input checks.
class ReturnRefreshTest : public ReturnTest
{
protected:
    // m_kTargetIndices holds positions in m_kTargets, the list of all candidates. The names come
    // out in match order, which the tests compare too.
    std::vector<std::wstring> TargetNames(const CZBrushToFGMeshInfo& kRow)
    {
        std::vector<std::wstring> kNames;
        for (uint32_t nIndex : kRow.m_kTargetIndices)
            kNames.push_back(kRow.m_kTargets[nIndex].m_strName);
        return kNames;
    }
};

// Targets match by count. Chair and Table both have 4 vertices, so both rows match both objects
// and the name decides between them.
TEST_F(ReturnRefreshTest, EachReturnedMeshGetsItsActionAndTarget)
{
    // Candidates come by object type 1, 14, 3, 2: Table (type 1) before Chair.
    AddObject(L"Table", 1, 6, 4);
    AddObject(L"Chair", 3, 3, 4);
    // Flat is a candidate but its zero count can never match. Sun has a type outside the four and
    // is no candidate, which leaves three.
    AddObject(L"Flat", 3, 3, 0);
    AddObject(L"Sun", 5, 7, 4);
    WriteObjectList(
        {ReturnMesh(L"Chair", 4), ReturnMesh(L"Table", 4), ReturnMesh(L"Ghost", 7), ReturnMesh(L"Empty", 0)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);

    struct CCase
    {
        const wchar_t* pszName;
        EActionOption eAction;
        std::vector<std::wstring> kMatches;
        const wchar_t* pszTarget;
        int32_t nNodeType;
    };
    const CCase kCases[] = {
        // The later match named inside the row name wins; the node type is the last match's.
        {L"Chair", EActionOption::Update, {L"Table", L"Chair"}, L"Chair", 3},
        {L"Table", EActionOption::Update, {L"Table", L"Chair"}, L"Table", 3},
        // No match: the default without a character; zero counts never match.
        {L"Ghost", EActionOption::CreateProp, {}, L"", 0},
        {L"Empty", EActionOption::CreateProp, {}, L"", 0},
    };
    // This is an ASSERT because the loop reads the rows by index and would run past the end of a
    // short list.
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const CCase& kCase = kCases[i];
        SCOPED_TRACE(QString::fromWCharArray(kCase.pszName).toStdString());
        const CZBrushToFGMeshInfo& kRow = Row(i);
        EXPECT_EQ(kRow.m_strName, kCase.pszName);
        EXPECT_EQ(kRow.m_strFileTitle, kCase.pszName);
        EXPECT_EQ(kRow.m_eAction, kCase.eAction);
        EXPECT_EQ(TargetNames(kRow), kCase.kMatches);
        EXPECT_EQ(kRow.GetTargetName(), kCase.pszTarget);
        EXPECT_EQ(static_cast<int32_t>(kRow.m_eTargetNodeType), kCase.nNodeType);
        // Every scene mesh of the four types is a candidate of every row.
        EXPECT_EQ(kRow.m_kTargets.GetCount(), 3u);
        EXPECT_EQ(kRow.m_kActionTexts.GetCount(), 5u);
    }
    // MeshOf makes one face for each full three vertices, so the 4 vertices of Chair give 1 face.
    EXPECT_EQ(Row(0).m_nSourceCount, 4u);
    EXPECT_EQ(Row(0).m_nMeshDataCount, 1u);
}

// The default applies to a row without a match. An unreadable node type of the character gives
// None and the refresh still succeeds, whereas that of a target ends the refresh.
TEST_F(ReturnRefreshTest, TheDefaultActionFollowsTheCurrentCharacter)
{
    struct CCase
    {
        const char* pszName;
        int32_t nNodeType;
        KT::Result rNodeType;
        EActionOption eAction;
    };
    const CCase kCases[] = {
        {"accessory base 2", 2, KTS_OK, EActionOption::CreateAcc},
        {"accessory base 3", 3, KTS_OK, EActionOption::CreateAcc},
        {"character", 4, KTS_OK, EActionOption::CreateCloth},
        {"unreadable node type", 4, KTE_FAIL, EActionOption::None},
    };
    WriteObjectList({ReturnMesh(L"Ghost", 5)});
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        standin::CHostObject* pAvatar = Scene().CreateObject(L"Avatar", 0, QV::ENodeType(kCase.nNodeType));
        // An editable character would start the split settings check, which has no part in this
        // test.
        pAvatar->m_kImport.m_bAvatarEditable = false;
        pAvatar->m_rNodeTypeResult = kCase.rNodeType;
        Scene().m_pCurrentAvatar = pAvatar;
        ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
        ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
        EXPECT_EQ(Row(0).m_eAction, kCase.eAction);
    }
}

// All three rows match both X and Y. A1 takes X, A2 takes Y, and A3 finds none free but keeps its
// Update action, so an Update row may have no target.
TEST_F(ReturnRefreshTest, UpdateRowsNeverShareATarget)
{
    AddObject(L"X", 3, 3, 4);
    AddObject(L"Y", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"A1", 4), ReturnMesh(L"A2", 4), ReturnMesh(L"A3", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 3u);
    EXPECT_EQ(Row(0).GetTargetName(), L"X");
    EXPECT_EQ(Row(1).GetTargetName(), L"Y");
    EXPECT_FALSE(Row(2).HasTarget());
    EXPECT_EQ(Row(2).m_eAction, EActionOption::Update);
}

TEST_F(ReturnRefreshTest, ObjectListEntriesOutsideTheProjectFolderAreSkippedAndLeftAlone)
{
    AddObject(L"Chair", 3, 3, 4);
    const std::wstring kPlanted[] = {L"C:\\Users\\Public\\x.GoZ", L"D:\\elsewhere\\y.GoZ",
                                     L"C:\\Users\\Public\\Pixologic\\z.GoZ",
                                     L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\sub\\..\\..\\v.GoZ"};
    for (const std::wstring& strFile : kPlanted)
        Write(strFile, standin::GozMeshToText(MeshOf(L"planted", 4)));
    // Refused are a relative path, another drive, parent steps with and without a subfolder, a
    // network share and a colon in the name. Chair comes last, so a refused entry must not end the
    // walk through the list.
    WriteObjectList({L"..\\..\\x", L"D:\\elsewhere\\y", std::wstring(kListedProject) + L"..\\z",
                     std::wstring(kListedProject) + L"sub\\..\\..\\v", L"\\\\server\\share\\w",
                     std::wstring(kListedProject) + L"a:b", ReturnMesh(L"Chair", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
    EXPECT_EQ(Row(0).m_strName, L"Chair");
    // The host is asked for Chair alone, so the other entries are dropped before their paths reach
    // it.
    EXPECT_EQ(CallsOf("File()->LoadGoZFile"), QList<QStringList>{{QString::fromStdWString(Returned(L"Chair"))}});
    for (const std::wstring& strFile : kPlanted)
        EXPECT_TRUE(Exists(strFile));
}

// A missing list is a failure and keeps the old rows. An empty list is a valid return of nothing
// and clears them.
TEST_F(ReturnRefreshTest, AnEmptyListGivesNoRowsAndAMissingListKeepsTheLastRows)
{
    AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);

    Remove(std::wstring(kApplicationFolder) + L"GoZ_ObjectList.txt");
    EXPECT_EQ(m_kBase.GoZDataUpdated(), KTE_FAIL);
    EXPECT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);

    WriteObjectList({});
    EXPECT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    EXPECT_EQ(m_kBase.m_kMeshInfos.GetCount(), 0u);
}

TEST_F(ReturnRefreshTest, AReturnedFileThatCannotBeLoadedFailsTheRefresh)
{
    // This entry passes the folder check but has no file, so the refresh fails instead of skipping
    // it.
    WriteObjectList({std::wstring(kListedProject) + L"Missing"});
    EXPECT_EQ(m_kBase.GoZDataUpdated(), KTE_FILENOTFOUND);
}

// The face counts of the part files are compared with the counts resolved from a settings file,
// first v2 and then v1. If neither fits, v1 stays. A comparison ends at the first part that
// differs or has no count.
TEST_F(ReturnRefreshTest, TheSplitSettingsFileIsTheOneWhosePartCountsMatch)
{
    // The spelling must equal what Initialize builds, since these paths are keys for the counts
    // and are compared as text with the chosen path.
    const std::wstring strV1 = Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZSplit_v1.ini";
    const std::wstring strV2 = Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZSplit_v2.ini";
    using CCounts = std::map<std::wstring, uint64_t>;
    struct CCase
    {
        const char* pszName;
        bool bEditable;
        CCounts kV2;
        CCounts kV1;
        std::wstring strChosen;
        // The loads add up over the settings files tried. In the third case v2 wants 4 faces for
        // Body, finds 3 and stops after one load; v1 fits Body but lacks Arm, which takes two
        // more, so 3 in all. Nose is not loaded for this check.
        int nLoads; // returned files loaded for the count check
    };
    // Body: 10 vertices, 3 faces; Arm: 7 vertices, 2 faces; Nose holds no part name.
    const CCase kCases[] = {
        {"v2 matches", true, {{L"Body", 3}, {L"Arm", 2}}, {}, strV2, 2},
        {"v1 matches", true, {{L"Body", 3}, {L"Arm", 5}}, {{L"Body", 3}, {L"Arm", 2}}, strV1, 4},
        {"neither: v1 stays", true, {{L"Body", 4}}, {{L"Body", 3}}, strV1, 3},
        {"a part the counts lack", true, {{L"Body", 3}}, {{L"Body", 3}}, strV1, 4},
        {"not editable", false, {}, {}, strV2, 0},
    };
    standin::CHostObject* pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
    Scene().m_pCurrentAvatar = pAvatar;
    Scene().m_kExport.m_kSplitPartNames[2047] = {L"Body", L"Arm"};
    Scene().m_kImport.m_bBodyGroupFound = false;
    m_kHost.GetFile().m_kGoZObjectInfo = {{L"Body", 1}, {L"Arm", 2}};
    WriteObjectList({ReturnMesh(L"Char_Body", 10), ReturnMesh(L"Char_Arm", 7), ReturnMesh(L"Nose", 3)});
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        pAvatar->m_kImport.m_bAvatarEditable = kCase.bEditable;
        Scene().m_kImport.m_kSplitCounts = {{strV2, kCase.kV2}, {strV1, kCase.kV1}};
        Log().Clear();
        ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
        EXPECT_EQ(m_kBase.m_strSplitIniPath, kCase.strChosen);
        // The rows load each returned file once more.
        EXPECT_EQ(CountOf("File()->LoadGoZFile"), kCase.nLoads + 3);
        // With an editable character v2 is resolved first. Without one the host is not asked and
        // v2 stays in use unchecked.
        if (kCase.bEditable)
            EXPECT_EQ(CallsOf("Query()->ResolveGoZSplitNames")[0],
                      (QStringList{"Char", "3", QString::fromStdWString(strV2)}));
        else
            EXPECT_EQ(CountOf("Query()->ResolveGoZSplitNames"), 0);
    }
}

// When the host's count query fails for a part file, a plain count takes its place and the refresh
// goes on. A missing accessor ends it with KTE_OUTOFMEMORY.
TEST_F(ReturnRefreshTest, APartFileIsCountedPlainlyWhenTheHostCannotMeasureItAndAMissingAccessorFails)
{
    const std::wstring strV2 = Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZSplit_v2.ini";
    standin::CHostObject* pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
    Scene().m_pCurrentAvatar = pAvatar;
    Scene().m_kExport.m_kSplitPartNames[2047] = {L"Body", L"Arm"};
    Scene().m_kImport.m_bBodyGroupFound = false;
    Scene().m_kImport.m_kSplitCounts = {{strV2, {{L"Body", 3}, {L"Arm", 2}}}};
    m_kHost.GetFile().m_kGoZObjectInfo = {{L"Body", 1}, {L"Arm", 2}};
    // Body: 3 faces, Arm: 2 faces; Hat holds no part name.
    WriteObjectList({ReturnMesh(L"Char_Body", 10), ReturnMesh(L"Char_Arm", 7), ReturnMesh(L"Hat", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 3u);
    struct CCase
    {
        const char* pszName;
        const wchar_t* pszFile;
        bool bNoAccess;
        KT::Result rQuery;
        KT::Result rExpected;
        int nResolves; // settings files tried
    };
    // Char_Arm meets its missing accessor during the settings check. Hat holds no part name, so it
    // passes that check and fails later, when the rows are built.
    const CCase kCases[] = {
        // The plain count still matches v2, so v1 is never tried.
        {"part file not measurable", L"Char_Arm", false, KTE_FAIL, KTS_OK, 1},
        {"part file without accessor", L"Char_Arm", true, KTS_OK, KTE_OUTOFMEMORY, 1},
        {"row file without accessor", L"Hat", true, KTS_OK, KTE_OUTOFMEMORY, 1},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        standin::CHostImportFacts& kFacts = m_kHost.GetFile().m_kLoadedImport[kCase.pszFile];
        kFacts.m_bNoMeshDataAccess = kCase.bNoAccess;
        kFacts.m_rQueryCount = kCase.rQuery;
        Log().Clear();
        EXPECT_EQ(m_kBase.GoZDataUpdated(), kCase.rExpected);
        EXPECT_EQ(m_kBase.m_strSplitIniPath, strV2);
        EXPECT_EQ(CountOf("Query()->ResolveGoZSplitNames"), kCase.nResolves);
        // A failed refresh keeps the rows of the last one.
        EXPECT_EQ(m_kBase.m_kMeshInfos.GetCount(), 3u);
        // Without this the faults of one case would carry over into the next and into the final
        // refresh, which has to succeed.
        m_kHost.GetFile().m_kLoadedImport.clear();
    }
    EXPECT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
}

// Char_Body holds a part name, but without a character there is no body group, so the row keeps
// the file's own title and its count of 10.
TEST_F(ReturnRefreshTest, WithoutACharacterTheV2PathIsUsedAndRowsCountTheirOwnFiles)
{
    WriteObjectList({ReturnMesh(L"Char_Body", 10)});
    Scene().m_kExport.m_kSplitPartNames[2047] = {L"Body"};
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    EXPECT_EQ(m_kBase.m_strSplitIniPath, m_kBase.GetSplitIniPath());
    EXPECT_TRUE(m_kBase.m_kNameTable.GetBodyMap().IsEmpty());
    EXPECT_EQ(CountOf("Avatar()->GetGoZNameMap56"), 0);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
    EXPECT_EQ(Row(0).m_strName, L"Char_Body");
    EXPECT_EQ(Row(0).m_nSourceCount, 10u);
}

// Five files give three rows: body and arm share one, the two teeth files share one, and Hat
// stands alone. The object name replaces Char_Std_Skin_Body in the row name, and the ending _01
// stays.
TEST_F(ReturnRefreshTest, ABodyGroupGivesOneRowNamedByTheBodyAndCountedFromIt)
{
    standin::CHostObject* pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
    standin::CHostObject* pBody = AddObject(L"CC_Base_Body", 1, 4, 10);
    pAvatar->m_kExport.m_pBody = pBody;
    pAvatar->m_kImport.m_bAvatarEditable = false;
    standin::CHostObject* pTeeth = Scene().CreateObject(L"Teeth", 2, QV::ENodeType::Teeth37, pAvatar);
    pTeeth->m_kExport.m_kUnits = {AddObject(L"CC_Base_Teeth", 2, 37, 6)};
    Scene().m_pCurrentAvatar = pAvatar;
    Scene().m_kExport.m_kSplitPartNames[2047] = {L"Std_Skin_Body", L"Std_Skin_Arm"};
    Scene().m_kExport.m_kTeethMeshNames = {L"Upper_Teeth", L"Lower_Teeth"};
    // The body part files have 5 vertices and the body object 10, so the row finds its target
    // through the body's count and would miss it with the file's.
    WriteObjectList({ReturnMesh(L"Char_Std_Skin_Body_01", 5), ReturnMesh(L"Char_Std_Skin_Arm", 5),
                     ReturnMesh(L"Char_Upper_Teeth", 3), ReturnMesh(L"Char_Lower_Teeth", 3), ReturnMesh(L"Hat", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 3u);
    EXPECT_EQ(Row(0).m_strName, L"CC_Base_Body_01");
    EXPECT_EQ(Row(0).m_strFileTitle, L"Char_Std_Skin_Body_01");
    EXPECT_EQ(Row(0).m_nSourceCount, 10u); // the body's count, not the part file's
    EXPECT_EQ(Row(0).m_eAction, EActionOption::Update);
    EXPECT_EQ(Row(0).GetTargetName(), L"CC_Base_Body");
    EXPECT_EQ(Row(1).m_strName, L"CC_Base_Teeth");
    EXPECT_EQ(Row(1).m_nSourceCount, 0u); // the teeth object has no mesh of its own
    EXPECT_EQ(Row(2).m_strName, L"Hat");
    EXPECT_EQ(CallsOf("Avatar()->GetGoZNameMap57")[0],
              (QStringList{
                  "Teeth",
                  QString::fromStdWString(Returned(L"Char_Upper_Teeth") + L"," + Returned(L"Char_Lower_Teeth")), "2"}));
}

// Validate accepts a refresh whose host data and return folders are left unset. The three bad
// folders all lack a closing separator, and Run must refuse them before its first host call.
TEST_F(ReturnRefreshTest, ABadFolderIsRefusedBeforeAnythingIsRead)
{
    CGoZNameTable kTable;
    struct CCase
    {
        const char* pszName;
        std::function<void(CGozReturnRefresh&)> fnBreak;
    };
    const CCase kCases[] = {
        {"no host", [](CGozReturnRefresh& k) { k.m_pApp = nullptr; }},
        {"no table", [](CGozReturnRefresh& k) { k.m_pNameTable = nullptr; }},
        {"Pixologic folder", [](CGozReturnRefresh& k) { k.m_strPixologicFolder = "C:/Users/Public/Pixologic"; }},
        {"host data folder", [](CGozReturnRefresh& k) { k.m_strHostDataFolder = L"C:\\Data"; }},
        {"return folder", [](CGozReturnRefresh& k) { k.m_strReturnFolder = L"C:\\Return"; }},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CGozReturnRefresh kRefresh;
        kRefresh.m_pApp = &m_kHost;
        kRefresh.m_pNameTable = &kTable;
        kRefresh.m_strPixologicFolder = kPixologic;
        // The set-up passes before it is broken, so the refusal below comes from the one thing the
        // case changes.
        EXPECT_EQ(kRefresh.Validate(), KTS_OK);
        kCase.fnBreak(kRefresh);
        Log().Clear();
        EXPECT_EQ(kRefresh.Run(), KTE_INVALIDARG);
        EXPECT_TRUE(Log().GetCalls().isEmpty());
    }
}

} // namespace

namespace {

// The expected codes all differ, so a returned code points to the step that failed. Wherever the
// failure strikes, the rows must not have been replaced yet.
TEST_F(ReturnRefreshTest, AFailingHostStepEndsTheRefreshWithItsCodeAndKeepsTheRows)
{
    standin::CHostObject* pChair = AddObject(L"Chair", 3, 3, 4);
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
    struct CCase
    {
        const char* pszName;
        std::function<void()> fnBreak;
        KT::Result r;
    };
    // The lambdas run inside the loop, not here, so a fault is in place for its own case alone.
    const CCase kCases[] = {
        {"scene objects", [&] { Scene().m_kImport.m_kFailures["GetObjectsByType"] = KTE_IOFAIL; }, KTE_IOFAIL},
        {"child meshes", [&] { pChair->m_kExport.m_kFailures["GetChildMeshes"] = KTE_ACCESSDENIED; }, KTE_ACCESSDENIED},
        {"candidate count", [&] { pChair->m_kExport.m_kFailures["GetGeometryCount"] = KTE_INVALIDDATA; },
         KTE_INVALIDDATA},
        {"split part names", [&] { Scene().m_kExport.m_rSplitPartNames = KTE_FAIL; }, KTE_FAIL},
        {"target's node type", [&] { pChair->m_rNodeTypeResult = KTE_OUTOFRANGE; }, KTE_OUTOFRANGE},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        kCase.fnBreak();
        EXPECT_EQ(m_kBase.GoZDataUpdated(), kCase.r);
        EXPECT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
        // Every place a case can touch is reset, or the next refresh would stop at the earlier
        // fault.
        Scene().m_kImport.m_kFailures.clear();
        pChair->m_kExport.m_kFailures.clear();
        pChair->m_rNodeTypeResult = KTS_OK;
        Scene().m_kExport.m_rSplitPartNames = KTS_OK;
    }
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
}

} // namespace
