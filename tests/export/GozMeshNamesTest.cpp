/*
 * Checks how export records turn into the file names used for GoZ. CollectGoZNames first gathers
 * the names in use from project files and records; GetGozNamesOfHandle then names one handle at a
 * time against that same list. The active action decides the way: Create makes a unique name and
 * may rename the host object, Relink looks for a matching entry in the object list, and Skip gives
 * no name. The split data goes into both calls and replaces an object's own name by the names of
 * its parts.
 */
#include "ExportFixture.h"

#include "export/GozMeshNames.h"

#include <vector>

namespace {

// Copies into a standard vector so that results can be compared with a braced list and printed by
// GoogleTest on failure.
std::vector<std::wstring> ToVector(const KT::CArrayList<std::wstring>& kList)
{
    return std::vector<std::wstring>(kList.begin(), kList.end());
}

class GozMeshNamesTest : public ExportHostTest
{
protected:
    // A record of one object, with the action given.
    CGozExportMeshInfo MakeRecord(standin::CHostObject* pObject, EGozExportAction eAction)
    {
        CGozExportMeshInfo kRecord;
        kRecord.m_pObject = pObject;
        kRecord.m_eNodeType = pObject->m_eNodeType;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and do
        // not compile in a function that returns a record.
        EXPECT_EQ(kRecord.m_kObjectList.Add(pObject), KTS_OK);
        EXPECT_EQ(kRecord.SetActiveAction(eAction, EGozExportActionInfo::None), KTS_OK);
        // SetActiveAction only stores the pair; selecting it makes sure the record acts on this
        // action.
        kRecord.SelectAction(static_cast<int>(eAction));
        return kRecord;
    }

    // The GoZ names of every record in turn, after collecting the taken names.
    std::vector<std::vector<std::wstring>> NamesOf(const CGozExportMeshInfoList& kRecords,
                                                   const QStringList& kProjectFiles = {},
                                                   const KT::CArrayList<std::wstring>& kObjectList = {})
    {
        // Filled once and then passed to each record in turn, so that a name given to one record
        // is known to the next. Collecting anew per record would lose that link.
        KT::CArrayList<std::wstring> kTaken;
        EXPECT_EQ(CollectGoZNames(&m_kHost, kProjectFiles, kRecords, m_kSplit, kTaken), KTS_OK);
        std::vector<std::vector<std::wstring>> kResult;
        for (const CGozExportMeshInfo& kRecord : kRecords) {
            KT::CArrayList<std::wstring> kNames;
            // Takes the place of reading the object list from disk and passes on the code of the
            // append. Only relinking depends on its entries.
            const auto fnRead = [&](KT::CArrayList<std::wstring>& kList) { return kList.Append(kObjectList); };
            // Names the first object of the record only, which is enough because MakeRecord puts
            // in a single one.
            EXPECT_EQ(
                GetGozNamesOfHandle(&m_kHost, kRecord, kRecord.m_kObjectList[0], m_kSplit, fnRead, kTaken, kNames),
                KTS_OK);
            kResult.push_back(ToVector(kNames));
        }
        return kResult;
    }

    // Left as constructed, it names no split character and objects go by their own names. It lives
    // as long as the test, so rows of a table share it.
    CGozSplitNames m_kSplit;
};

TEST(StripNumericSuffixTest, CutsOnlyADigitSuffixAfterTheFirstCharacter)
{
    // The suffix is an underscore followed by digits up to the end. Body_1a ends in a letter and
    // Body_ has no digits, so both stay. _12 stays because cutting it would leave an empty name.
    // Arm_L_3 loses only the part from its last underscore.
    const struct
    {
        const wchar_t* pszName;
        const wchar_t* pszExpected;
    } kCases[] = {
        {L"Body_12", L"Body"}, {L"Body_1a", L"Body_1a"}, {L"Body_", L"Body_"},
        {L"_12", L"_12"},      {L"Body", L"Body"},       {L"Arm_L_3", L"Arm_L"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << std::string(kCase.pszName, kCase.pszName + wcslen(kCase.pszName)));
        std::wstring strName = kCase.pszName;
        StripNumericSuffix(strName);
        EXPECT_EQ(strName, kCase.pszExpected);
    }
}

TEST_F(GozMeshNamesTest, CollectTakesGoZFileTitlesAndTheNamesOfEveryHandle)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pChair, EGozExportAction::Create)), KTS_OK);
    KT::CArrayList<std::wstring> kTaken;
    // The extension is matched without regard to case, so Hat.goz counts. Files with other
    // extensions are passed over, which is why Body appears once. Names from files come before
    // those from records.
    ASSERT_EQ(
        CollectGoZNames(&m_kHost, {"Body.GoZ", "Hat.goz", "Body.ktMotion", "notes.txt"}, kRecords, m_kSplit, kTaken),
        KTS_OK);
    EXPECT_EQ(ToVector(kTaken), (std::vector<std::wstring>{L"Body", L"Hat", L"Chair"}));
}

TEST_F(GozMeshNamesTest, CreateAvoidsProjectFilesAndRenamesTheHostObject)
{
    standin::CHostObject* pBody = m_kHost.GetScene().CreateObject(L"Body", 3, QV::ENodeType(3));
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pBody, EGozExportAction::Create)), KTS_OK);
    // Body is taken twice, by the project file and by the object itself, so the next free number
    // is used. The host object gets the same name, which keeps it in step with its file.
    EXPECT_EQ(NamesOf(kRecords, {"Body.GoZ"}), (std::vector<std::vector<std::wstring>>{{L"Body_1"}}));
    EXPECT_EQ(CallsOf("Edit()->RenameObject"), (QList<QStringList>{{"Body", "Body_1", "true", "true"}}));
    EXPECT_EQ(pBody->m_strName, L"Body_1");
}

TEST_F(GozMeshNamesTest, TwoObjectsOfOneNameGetTwoDifferentNames)
{
    standin::CHostScene& kScene = m_kHost.GetScene();
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(kScene.CreateObject(L"Chair", 3, QV::ENodeType(3)), EGozExportAction::Create)),
              KTS_OK);
    ASSERT_EQ(kRecords.Add(MakeRecord(kScene.CreateObject(L"Chair", 3, QV::ENodeType(3)), EGozExportAction::Create)),
              KTS_OK);
    // Both records are collected before the first is named, so each Chair already clashes with the
    // other. Neither keeps the plain name, and the second moves on to _2 because _1 has been given
    // away.
    EXPECT_EQ(NamesOf(kRecords), (std::vector<std::vector<std::wstring>>{{L"Chair_1"}, {L"Chair_2"}}));
    EXPECT_EQ(CountOf("Edit()->RenameObject"), 2);
}

TEST_F(GozMeshNamesTest, AFreeValidNameIsKeptWithoutRenaming)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pChair, EGozExportAction::Create)), KTS_OK);
    // The object's own name is in the taken list too. Found there just once, it is no clash and
    // needs no rename.
    EXPECT_EQ(NamesOf(kRecords), (std::vector<std::vector<std::wstring>>{{L"Chair"}}));
    EXPECT_EQ(CountOf("Edit()->RenameObject"), 0);
}

TEST_F(GozMeshNamesTest, ANameWithBlanksBecomesAnIdentifier)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Old Chair (2)", 3, QV::ENodeType(3));
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pChair, EGozExportAction::Create)), KTS_OK);
    const std::wstring strName = NamesOf(kRecords)[0][0];
    // Checks the kind of characters, ASCII letters, digits and underscore, and leaves the exact
    // spelling open. The host object must then carry that same name.
    EXPECT_EQ(strName.find_first_not_of(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
              std::wstring::npos);
    EXPECT_EQ(pChair->m_strName, strName);
}

TEST_F(GozMeshNamesTest, EyesAndObjectsOfType1KeepTheirHostNames)
{
    const struct
    {
        const char* pszCase;
        int32_t nObjectType;
        int32_t nNodeType;
    } kCases[] = {{"eye", 3, 36}, {"eye occlusion", 3, 50}, {"tearline", 3, 51}, {"object type 1", 1, 3}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        // The log is cleared per row so that a rename in one row cannot hide behind or add to the
        // count of another.
        Log().Clear();
        standin::CHostObject* pObject =
            m_kHost.GetScene().CreateObject(L"Kaylee Eyes", kCase.nObjectType, QV::ENodeType(kCase.nNodeType));
        CGozExportMeshInfoList kRecords;
        ASSERT_EQ(kRecords.Add(MakeRecord(pObject, EGozExportAction::Create)), KTS_OK);
        // Two changes apply: the blank becomes an underscore, and Kaylee_Eyes then clashes with
        // the project file and gets _1. The result is used for GoZ alone, and the object in the
        // scene keeps its blank.
        EXPECT_EQ(NamesOf(kRecords, {"Kaylee_Eyes.GoZ"}), (std::vector<std::vector<std::wstring>>{{L"Kaylee_Eyes_1"}}));
        EXPECT_EQ(CountOf("Edit()->RenameObject"), 0);
        EXPECT_EQ(pObject->m_strName, L"Kaylee Eyes");
    }
}

TEST_F(GozMeshNamesTest, NodeType5TakesItsHostNameAfterTheRename)
{
    standin::CHostObject* pObject = m_kHost.GetScene().CreateObject(L"Cloth", 3, QV::ENodeType(5));
    standin::CHostObject* pOwner = m_kHost.GetScene().CreateObject(L"Cloth Owner", 3, QV::ENodeType(5));
    // The rename goes to the owner object when there is one. It receives Cloth_1, worked out from
    // the handle's name Cloth, while the handle stays as it was.
    pObject->m_pOwnerObject = pOwner;
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pObject, EGozExportAction::Create)), KTS_OK);
    // The owner takes the unique name; the handle's own name is what travels.
    EXPECT_EQ(NamesOf(kRecords, {"Cloth.GoZ"}), (std::vector<std::vector<std::wstring>>{{L"Cloth"}}));
    EXPECT_EQ(pOwner->m_strName, L"Cloth_1");
}

TEST_F(GozMeshNamesTest, SplitAndTeethNamesAreMadeUniqueWithoutRenaming)
{
    standin::CHostScene& kScene = m_kHost.GetScene();
    standin::CHostObject* pCharacter = kScene.CreateCharacter(L"Kaylee", L"G3");
    standin::CHostObject* pTeeth = kScene.CreateObject(L"Kaylee_Teeth", 3, QV::ENodeType::Teeth37);
    // Marks the character as the split one, so its record yields one name per part instead of
    // Kaylee. The teeth record takes its names from kTeethMeshNames by its m_bTeethMesh flag.
    m_kSplit.pSplitAvatar = pCharacter;
    m_kSplit.nSplitState = 64;
    m_kSplit.kSplitPartNames = Names({L"FG_Base_Body", L"FG_Base_SkinHead"});
    m_kSplit.kTeethMeshNames = Names({L"Upper", L"Lower"});
    CGozExportMeshInfoList kRecords;
    ASSERT_EQ(kRecords.Add(MakeRecord(pCharacter, EGozExportAction::Create)), KTS_OK);
    CGozExportMeshInfo kTeeth = MakeRecord(pTeeth, EGozExportAction::Create);
    kTeeth.m_bTeethMesh = true;
    ASSERT_EQ(kRecords.Add(kTeeth), KTS_OK);
    // Only Upper meets a project file and becomes Upper_1; the other three are free. One record
    // can thus give several names, and they come back in the order of the part lists.
    EXPECT_EQ(NamesOf(kRecords, {"Upper.GoZ"}),
              (std::vector<std::vector<std::wstring>>{{L"FG_Base_Body", L"FG_Base_SkinHead"}, {L"Upper_1", L"Lower"}}));
    // Part names are not names of host objects, so making them unique must leave the character and
    // the teeth object alone.
    EXPECT_EQ(CountOf("Edit()->RenameObject"), 0);
}

// An entry matches when its title, without folder, extension and number, equals the whole name:
// Body_2 matches Body, Bodysuit does not. With no match the name stays. In the last row Body_2
// replaces the first Body and leaves Body_2, Body; Body_3 then replaces the one Body left.
TEST_F(GozMeshNamesTest, RelinkResolvesNamesAgainstTheObjectList)
{
    const struct
    {
        const char* pszCase;
        std::vector<const wchar_t*> kParts;
        std::vector<const wchar_t*> kEntries;
        std::vector<std::wstring> kExpected;
    } kCases[] = {
        {"suffix found", {L"Body"}, {L"C:\\P\\Body_2.GoZ"}, {L"Body_2"}},
        {"no matching entry", {L"Body"}, {L"C:\\P\\Hat_2.GoZ", L"C:\\P\\Bodysuit.GoZ"}, {L"Body"}},
        {"each entry replaces the first equal name",
         {L"Body", L"Body"},
         {L"C:\\P\\Body_2.GoZ", L"C:\\P\\Body_3.GoZ"},
         {L"Body_2", L"Body_3"}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        standin::CHostObject* pCharacter = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
        m_kSplit.pSplitAvatar = pCharacter;
        m_kSplit.nSplitState = 128;
        // The split data is shared by the rows, so parts of the row before would otherwise be
        // named again.
        ASSERT_EQ(m_kSplit.kSplitPartNames.RemoveAll(), KTS_OK);
        for (const wchar_t* pszPart : kCase.kParts)
            ASSERT_EQ(m_kSplit.kSplitPartNames.Add(pszPart), KTS_OK);
        KT::CArrayList<std::wstring> kObjectList;
        for (const wchar_t* pszEntry : kCase.kEntries)
            ASSERT_EQ(kObjectList.Add(pszEntry), KTS_OK);
        CGozExportMeshInfoList kRecords;
        ASSERT_EQ(kRecords.Add(MakeRecord(pCharacter, EGozExportAction::Relink)), KTS_OK);
        EXPECT_EQ(NamesOf(kRecords, {}, kObjectList)[0], kCase.kExpected);
    }
}

TEST_F(GozMeshNamesTest, HostNamesThatLeaveTheProjectFolderAreRefused)
{
    // Relink names and the names of node type 5 are host names that become file names
    // in the project and exchange folders; none may name another folder.
    const struct
    {
        const char* pszCase;
        const wchar_t* pszHostName;
        EGozExportAction eAction;
        int32_t nObjectType;
        int32_t nNodeType;
    } kCases[] = {
        {"relink, parent folder by backslash", L"..\\..\\Windows\\Evil", EGozExportAction::Relink, 3, 3},
        {"relink, subfolder by slash", L"Sub/Evil", EGozExportAction::Relink, 3, 3},
        {"relink, drive", L"C:Evil", EGozExportAction::Relink, 3, 3},
        {"relink, parent folder alone", L"..", EGozExportAction::Relink, 3, 3},
        {"create, node type 5 keeping its host name", L"..\\Evil", EGozExportAction::Create, 1, 5},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        standin::CHostObject* pObject =
            m_kHost.GetScene().CreateObject(kCase.pszHostName, kCase.nObjectType, QV::ENodeType(kCase.nNodeType));
        KT::CArrayList<std::wstring> kTaken, kNames;
        // The read succeeds but its entry matches none of the names, so relinking falls back on
        // the host name, and it is this name that gets refused.
        const auto fnRead = [](KT::CArrayList<std::wstring>& kList) { return kList.Add(L"C:\\P\\Hat.GoZ"); };
        EXPECT_EQ(GetGozNamesOfHandle(&m_kHost, MakeRecord(pObject, kCase.eAction), pObject, m_kSplit, fnRead, kTaken,
                                      kNames),
                  KTE_INVALIDARG);
        // A refused name must not reach the output, where a caller could build a path from it.
        EXPECT_TRUE(kNames.IsEmpty());
    }
}

TEST_F(GozMeshNamesTest, SkipGivesNoNamesAndAFailingListReadStopsRelink)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    KT::CArrayList<std::wstring> kTaken, kNames;
    // The same failing reader serves both actions. Skip succeeds in spite of it, so skipping does
    // not depend on the list, whereas Relink hands the reader's code back unchanged.
    const auto fnFail = [](KT::CArrayList<std::wstring>&) { return KTE_FAIL; };
    EXPECT_EQ(GetGozNamesOfHandle(&m_kHost, MakeRecord(pChair, EGozExportAction::Skip), pChair, m_kSplit, fnFail,
                                  kTaken, kNames),
              KTS_OK);
    EXPECT_TRUE(kNames.IsEmpty());
    EXPECT_EQ(GetGozNamesOfHandle(&m_kHost, MakeRecord(pChair, EGozExportAction::Relink), pChair, m_kSplit, fnFail,
                                  kTaken, kNames),
              KTE_FAIL);
    EXPECT_TRUE(kNames.IsEmpty());
}

TEST_F(GozMeshNamesTest, RenameFailuresStopTheNaming)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    KT::CArrayList<std::wstring> kTaken = Names({L"Chair"}), kNames;
    const auto fnFail = [](std::wstring) { return KTE_ACCESSDENIED; };
    // The code of the rename callback comes back as it is and ends the naming. The output keeps
    // what was finished by then, Chair but not Table, so on failure it may be partly filled.
    EXPECT_EQ(MakeUniqueGoZNames(kTaken, &m_kHost, kNames, Names({L"Chair", L"Table"}), fnFail), KTE_ACCESSDENIED);
    EXPECT_EQ(ToVector(kNames), std::vector<std::wstring>{L"Chair"});

    // A handle the host does not know has no owner object.
    const RenameHostObjectCallback kUnknown(&m_kHost, nullptr, L"Chair");
    EXPECT_EQ(kUnknown(L"Chair_1"), KTE_INVALIDARG);
    // With a known handle the callback renames the object in the scene, which the unknown handle
    // above could not do.
    const RenameHostObjectCallback kRename(&m_kHost, pChair, L"Chair");
    EXPECT_EQ(kRename(L"Chair_1"), KTS_OK);
    EXPECT_EQ(pChair->m_strName, L"Chair_1");
}

} // namespace
