/*
 * Checks how host objects become the export dialog's records and which GoZ actions each record
 * offers. Three routes are taken: BuildMeshInfo called directly, the action and name derivation on
 * hand-made records, and the complete Show on a selection. Most expectations are lines from
 * Describe, one per record, so a single comparison covers names, types, actions and options. Many
 * tests run several cases on one host and dialog, so they change the selection, object names or
 * warnings between cases to keep the results apart.
 */
#include "ExportDialogFixture.h"

#include <vector>

namespace {

class ExportRecords : public ExportDialogTest
{
protected:
    // BuildMeshInfo on the scene's selection.
    KT::Result Build(CGozExportMeshInfoList& kRecords)
    {
        // Hands over the selection in its order. The dialog appends to kRecords and its result is
        // passed on, so a test can look at both after a failure.
        KT::CArrayList<KT::CHandle*> kObjects;
        for (standin::CHostObject* pObject : m_kHost.GetScene().m_kSelection)
            (void)kObjects.Add(pObject);
        return Dialog().BuildMeshInfo(kObjects, kRecords);
    }

    // Records with the given mesh names per record, for the action derivation.
    CGozExportMeshInfoList RecordsNamed(const std::vector<std::vector<const wchar_t*>>& kNames)
    {
        // Each inner list becomes one record. An object is created only if the scene has none of
        // that name: for aa, bb and dd, bb the second record gets the same bb object as the first,
        // which is how duplicates are made.
        CGozExportMeshInfoList kRecords;
        for (const auto& kRecordNames : kNames) {
            CGozExportMeshInfo kRecord;
            kRecord.m_eNodeType = QV::ENodeType(3);
            for (const wchar_t* pszName : kRecordNames) {
                standin::CHostObject* pObject = m_kHost.GetScene().FindObject(pszName);
                if (!pObject)
                    pObject = m_kHost.GetScene().CreateObject(pszName, 3, QV::ENodeType(3));
                (void)kRecord.m_kObjectList.Add(pObject);
            }
            // A record is called after its first mesh; an empty list gives an empty name. Each
            // record starts with Create alone, as the built ones do, and SetGozActionInfo derives
            // the rest.
            kRecord.m_strObjectName = kRecordNames.empty() ? L"" : kRecordNames[0];
            (void)kRecord.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
            (void)kRecords.Add(kRecord);
        }
        return kRecords;
    }
};

struct CBuildCase
{
    const char* pszName;
    const char* pszScene;
    // One line of Describe per record: the name, t with the node type, o with the owner's node
    // type or 0 without an owner, the base model or a dash, the actions with a star at the active
    // one, then the level and the options. Shirt, of type 52 and owned by Base of type 1, reads
    // t52 o1.
    QStringList kRecords;
};

TEST_F(ExportRecords, PresetsByKindOfObject)
{
    // Some cases let the host fail a query, yet each build must answer KTS_OK. A failing base
    // model query leaves a dash and the default options, while a failing node type query drops
    // just that object: of Empty, Broken and Stool only Stool remains.
    const CBuildCase kCases[] = {
        {"plus character",
         R"({"objects": [{"name": "Kaylee", "nodeType": 4, "baseModel": ["KT_FG3_Plus"], "owner": "Kaylee"}],
             "selection": ["Kaylee"]})",
         {"Kaylee t4 o4 KT_FG3_Plus [Create/None*] L5 DN"}},
        {"older character",
         R"({"objects": [{"name": "Old", "nodeType": 4, "baseModel": ["KT_W6_Standard_Series"], "owner": "Old"}],
             "selection": ["Old"]})",
         {"Old t4 o4 KT_W6_Standard_Series [Create/None*] L0 dn noD noN locked unsupported"}},
        {"character of another base model keeps the defaults",
         R"({"objects": [{"name": "Custom", "nodeType": 4, "baseModel": ["KT_Custom"], "owner": "Custom"}],
             "selection": ["Custom"]})",
         {"Custom t4 o4 KT_Custom [Create/None*] L0 DN"}},
        {"character whose base model the host does not give",
         R"({"objects": [{"name": "Anon", "nodeType": 4, "owner": "Anon", "failures": {"GetBaseModelName": -2147483648}}],
             "selection": ["Anon"]})",
         {"Anon t4 o4 - [Create/None*] L0 DN"}},
        {"prop",
         R"({"objects": [{"name": "Chair", "nodeType": 3}], "selection": ["Chair"]})",
         {"Chair t3 o0 - [Create/None*] L3 DN"}},
        {"node type 1 and the eye elements are fixed",
         R"({"objects": [{"name": "Hair", "nodeType": 1}, {"name": "Occlusion", "nodeType": 50},
                         {"name": "Tearline", "nodeType": 51}],
             "selection": ["Hair", "Occlusion", "Tearline"]})",
         {"Hair t1 o0 - [Create/None*] L0 dn noD noN locked unsupported",
          "Occlusion t50 o0 - [Create/None*] L0 dn noD noN locked unsupported",
          "Tearline t51 o0 - [Create/None*] L0 dn noD noN locked unsupported"}},
        {"eyes of a plus character are open at level 0",
         R"({"objects": [{"name": "Plus", "nodeType": 4, "baseModel": ["KT_FG3_Plus"],
                          "children": [{"name": "Eyes", "nodeType": 36, "owner": "Plus"}]}],
             "selection": ["Eyes"]})",
         {"Eyes t36 o4 KT_FG3_Plus [Create/None*] L0 DN"}},
        {"eyes of an older character are fixed",
         R"({"objects": [{"name": "Elder", "nodeType": 4, "baseModel": ["KT_W6_Standard_Series"],
                          "children": [{"name": "Teeth", "nodeType": 37, "owner": "Elder"}]}],
             "selection": ["Teeth"]})",
         {"Teeth t37 o4 KT_W6_Standard_Series [Create/None*] L0 dn noD noN locked unsupported"}},
        {"cloth owned by a node type 1 object is fixed",
         R"({"objects": [{"name": "Base", "nodeType": 1, "baseModel": ["KT_FG3_Plus"]},
                         {"name": "Shirt", "nodeType": 52, "owner": "Base"}],
             "selection": ["Shirt"]})",
         {"Shirt t52 o1 KT_FG3_Plus [Create/None*] L0 dn noD noN locked unsupported"}},
        {"accessory lists its parts",
         R"({"objects": [{"name": "Bag", "nodeType": 6, "units": ["Strap", "Buckle"]},
                         {"name": "Strap", "nodeType": 0}, {"name": "Buckle", "nodeType": 0}],
             "selection": ["Bag"]})",
         {"Strap t6 o0 - [Create/None*] L3 DN", "Buckle t6 o0 - [Create/None*] L3 DN"}},
        {"an object without units or with an unreadable node type yields nothing",
         R"({"objects": [{"name": "Empty", "nodeType": 3, "noUnits": true},
                         {"name": "Broken", "nodeType": 3, "failures": {"GetNodeType": -2147483643}},
                         {"name": "Stool", "nodeType": 3}],
             "selection": ["Empty", "Broken", "Stool"]})",
         {"Stool t3 o0 - [Create/None*] L3 DN"}},
    };
    for (const CBuildCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        standin::CHostScene& kScene = m_kHost.GetScene();
        // The host is kept over all cases, so the old selection is emptied before the next scene
        // brings its own. Object names differ from case to case, so that a lookup by name does not
        // meet an earlier object.
        kScene.m_kSelection.clear();
        LoadScene(kCase.pszScene);
        CGozExportMeshInfoList kRecords;
        EXPECT_EQ(Build(kRecords), KTS_OK);
        EXPECT_EQ(Describe(kRecords), kCase.kRecords);
        for (const CGozExportMeshInfo& kRecord : kRecords) {
            // A record holds one mesh even when the object has several: Bag with Strap and Buckle
            // gives two records, both with Bag's node type 6.
            ASSERT_EQ(kRecord.m_kObjectList.GetCount(), 1u);
            EXPECT_FALSE(kRecord.m_bTeethMesh);
        }
    }
}

TEST_F(ExportRecords, RecordStandsForTheRelatedObjectAndAppends)
{
    LoadScene(R"({"objects": [{"name": "Kaylee", "nodeType": 4, "baseModel": ["KT_FG3_Plus"], "owner": "Kaylee"},
                              {"name": "Pin", "nodeType": 3, "represents": "Kaylee"}],
                  "selection": ["Kaylee", "Pin"]})");
    // The blank record put in first shows that the build appends: 1 + 2 picks make 3, and the
    // built records start at index 1.
    CGozExportMeshInfoList kRecords;
    (void)kRecords.Add(CGozExportMeshInfo());
    ASSERT_EQ(Build(kRecords), KTS_OK);
    ASSERT_EQ(kRecords.GetCount(), 3u);
    EXPECT_EQ(kRecords[1].m_pObject, Object(L"Kaylee"));
    EXPECT_EQ(kRecords[1].m_kObjectList[0], Object(L"Kaylee"));
    // Pin represents Kaylee, so the record points to Kaylee while its mesh list still holds Pin
    // itself.
    EXPECT_EQ(kRecords[2].m_pObject, Object(L"Kaylee"));
    EXPECT_EQ(kRecords[2].m_kObjectList[0], Object(L"Pin"));
}

TEST_F(ExportRecords, DisplacementStrengthsAndTheDiffuseWarning)
{
    struct CCase
    {
        const char* pszName;
        const char* pszMaterials;
        // One value for each material visited: 0.1 for Std_Nails and 0.3 for any other name. The
        // walk stops at a material without diffuse, which adds no value, so the third case yields
        // 0.1 alone although Std_Nails comes twice.
        std::vector<float> kStrengths;
        bool bWithoutDiffuse;
    };
    const CCase kCases[] = {
        {"nails and another material", R"([{"name": "Std_Nails"}, {"name": "Std_Skin_Head"}])", {0.1f, 0.3f}, false},
        {"the name compares in its case", R"([{"name": "std_nails"}])", {0.3f}, false},
        {"a second material without diffuse stops the walk",
         R"([{"name": "Std_Nails"}, {"name": "Bare", "diffuse": false}, {"name": "Std_Nails"}])",
         {0.1f},
         true},
        {"no materials", "[]", {}, false},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // The running number gives each case an object of its own: Unit1, Unit2 and so on.
        m_kHost.GetScene().m_kSelection.clear();
        LoadScene(
            QString(R"({"objects": [{"name": "Unit%1", "nodeType": 1, "materials": %2}], "selection": ["Unit%1"]})")
                .arg(++nCase)
                .arg(kCase.pszMaterials)
                .toUtf8()
                .constData());
        CGozExportMeshInfoList kRecords;
        ASSERT_EQ(Build(kRecords), KTS_OK);
        ASSERT_EQ(kRecords.GetCount(), 1u);
        // Kept in a variable so that begin and end below belong to the same list.
        const KT::CArrayList<float> kStrengths = kRecords[0].GetDisplacementStrengths();
        EXPECT_EQ(std::vector<float>(kStrengths.begin(), kStrengths.end()), kCase.kStrengths);
        // Nothing in this loop resets the flag by hand. The last case expects false right after
        // one that expects true, so the warning must not carry over from one build to the next.
        EXPECT_EQ(Dialog().IsMaterialWithoutDiffuse(), kCase.bWithoutDiffuse);
    }
}

TEST_F(ExportRecords, UvsBeyondOneAreListed)
{
    struct CCase
    {
        const char* pszName;
        const char* pszUnit;
        bool bListed;
    };
    // The limit itself is allowed: 1.0 passes and 1.0001 is listed. In the second case the first
    // UV list is inside and the second is not, so one list beyond the limit is enough.
    const CCase kCases[] = {
        {"exactly one is inside", R"("materials": [{"name": "M"}], "uvs": [[[1.0, 1.0, 0], [0.5, 0.5, 0]]])", false},
        {"u beyond one", R"("materials": [{"name": "M"}], "uvs": [[[0.5, 0.5, 0]], [[1.0001, 0.2, 0]]])", true},
        {"v beyond one", R"("materials": [{"name": "M"}], "uvs": [[[0.5, 1.5, 0]]])", true},
        {"negative coordinates and w do not count", R"("materials": [{"name": "M"}], "uvs": [[[-3.0, -1.0, 7.0]]])",
         false},
        {"two materials are never tested", R"("materials": [{"name": "M"}, {"name": "N"}], "uvs": [[[2.0, 2.0, 0]]])",
         false},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        m_kHost.GetScene().m_kSelection.clear();
        // Empties the list of UV meshes and hands the material warning back unchanged, so the
        // count below covers this case's mesh alone.
        Dialog().SetExportWarnings(Dialog().IsMaterialWithoutDiffuse(), {});
        const QString strName = QString("Cup%1").arg(++nCase);
        LoadScene(QString(R"({"objects": [{"name": "%1", "nodeType": 3, %2}], "selection": ["%1"]})")
                      .arg(strName, kCase.pszUnit)
                      .toUtf8()
                      .constData());
        CGozExportMeshInfoList kRecords;
        ASSERT_EQ(Build(kRecords), KTS_OK);
        EXPECT_EQ(Dialog().GetUvOutOfRangeMeshes().GetCount(), kCase.bListed ? 1u : 0u);
        if (kCase.bListed) {
            EXPECT_EQ(Dialog().GetUvOutOfRangeMeshes()[0], strName);
        }
    }
}

// Unlike an unreadable node type, these failures end the whole build. The host's code comes back
// as the result, and the caller keeps the records finished before it.
TEST_F(ExportRecords, HostFailuresEndTheBuildAndKeepWhatWasBuilt)
{
    struct CCase
    {
        const char* pszName;
        const char* pszFailure;
        KT::Result rExpected;
    };
    const CCase kCases[] = {
        {"unit materials", R"("failures": {"GetUnitMaterials": -2147483642})", KTE_IOFAIL},
        {"material channels", R"("materials": [{"name": "M", "failures": {"GetMaterialChannels": -2147483643}}])",
         KTE_INVALIDDATA},
        {"UV range", R"("materials": [{"name": "M"}], "failures": {"GetMeshUvRange": -2147483646})", KTE_OUTOFMEMORY},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        m_kHost.GetScene().m_kSelection.clear();
        const QString strFirst = QString("First%1").arg(++nCase);
        // Each arg call fills the lowest marker left: the first name, then the number, then the
        // failure. The failing object stands between two good ones, so the single record found
        // afterwards shows both that First was kept and that Last was not reached.
        LoadScene(QString(R"({"objects": [{"name": "%1", "nodeType": 3}, {"name": "Bad%2", "nodeType": 3, %3},
                                          {"name": "Last%2", "nodeType": 3}],
                              "selection": ["%1", "Bad%2", "Last%2"]})")
                      .arg(strFirst)
                      .arg(nCase)
                      .arg(kCase.pszFailure)
                      .toUtf8()
                      .constData());
        CGozExportMeshInfoList kRecords;
        EXPECT_EQ(Build(kRecords), kCase.rExpected);
        ASSERT_EQ(kRecords.GetCount(), 1u);
        EXPECT_EQ(kRecords[0].m_strObjectName, strFirst.toStdWString());
    }
}

// A name used twice gives both records the same-name remark; a later record of a name
// that an earlier one may relink loses Relink, so two rows never go to one GoZ file.
TEST_F(ExportRecords, ActionsFromGoZFilesDuplicatesInvalidNamesAndPolygons)
{
    CGozExportMeshInfoList kRecords =
        RecordsNamed({{L"aa", L"bb"}, {L"dd", L"bb"}, {L"K"}, {L"k", L"ab"}, {L"aa", L"b"}});
    // A file counts by its name without the folder, so C:/x/k.GoZ serves k, and case matters, so K
    // gets nothing from it. The record of k and ab offers Relink although ab has no file. The last
    // record shares aa with the first, which can already relink it, and is left with Create.
    ASSERT_EQ(Dialog().SetGozActionInfo(kRecords, {"C:/x/k.GoZ", "aa.GoZ", "bb.GoZ"}), KTS_OK);
    EXPECT_EQ(
        Describe(kRecords),
        QStringList({"aa t3 o0 - [Create/SameNameMesh*,Relink/None] L0 DN", "dd t3 o0 - [Create/SameNameMesh*] L0 DN",
                     "K t3 o0 - [Create/None*] L0 DN", "k t3 o0 - [Create/AutoRename*,Relink/None] L0 DN",
                     "aa t3 o0 - [Create/SameNameMesh*] L0 DN"}));

    CGozExportMeshInfoList kOthers = RecordsNamed({{L"Good_1"}, {L"bad name"}, {L"2nd"}, {L"Ngon"}});
    // Set after RecordsNamed, which creates the object. With a mesh GoZ cannot take, Skip joins
    // Create and becomes the active action.
    Object(L"Ngon")->m_kExport.m_bGoZCompatibleMesh = false;
    // No project files are passed, so Relink cannot appear. A space or a leading digit makes a
    // name invalid, while an underscore and a later digit, as in Good_1, are accepted.
    ASSERT_EQ(Dialog().SetGozActionInfo(kOthers, {}), KTS_OK);
    EXPECT_EQ(Describe(kOthers),
              QStringList({"Good_1 t3 o0 - [Create/None*] L0 DN", "bad name t3 o0 - [Create/InvalidName*] L0 DN",
                           "2nd t3 o0 - [Create/InvalidName*] L0 DN",
                           "Ngon t3 o0 - [Create/None,Skip/PolygonOverFourSides*] L0 DN"}));
}

TEST_F(ExportRecords, TeethRecordsUseTheHostsTeethNames)
{
    m_kHost.GetScene().m_kExport.m_kTeethMeshNames = {L"FG_Base_Upper_Teeth", L"FG_Base_Lower_Teeth"};
    CGozExportMeshInfoList kRecords = RecordsNamed({{L"Teeth"}, {L"Cup", L"Lid"}});
    // With this flag the record's own mesh name Teeth is replaced by the two names the host gives;
    // the second record still lists its own meshes.
    kRecords[0].m_bTeethMesh = true;
    KT::CArrayList<KT::CArrayList<std::wstring>> kNames;
    ASSERT_EQ(Dialog().GetGozAllMeshNameUnderObject(kRecords, kNames), KTS_OK);
    ASSERT_EQ(kNames.GetCount(), 2u);
    EXPECT_EQ(std::vector<std::wstring>(kNames[0].begin(), kNames[0].end()),
              (std::vector<std::wstring>{L"FG_Base_Upper_Teeth", L"FG_Base_Lower_Teeth"}));
    EXPECT_EQ(std::vector<std::wstring>(kNames[1].begin(), kNames[1].end()),
              (std::vector<std::wstring>{L"Cup", L"Lid"}));

    // The first record still needs the host's names, so their failure has to fail the whole call,
    // even though the second record could do without them.
    m_kHost.GetScene().m_kExport.m_rTeethMeshNames = KTE_IOFAIL;
    KT::CArrayList<KT::CArrayList<std::wstring>> kFailed;
    EXPECT_EQ(Dialog().GetGozAllMeshNameUnderObject(kRecords, kFailed), KTE_IOFAIL);
}

// The scene of the show-time cases: a plus character with eyes, teeth, tongue, eye
// elements and a ring it covers, a second character with eyes, and two props in
// another group.
const char* const SHOW_SCENE = R"({
    "supportedGenerations": ["G3Plus"],
    "currentAvatar": "Kaylee", "avatarObjectName": "Kaylee_Avatar",
    "objects": [
        {"name": "Kaylee", "nodeType": 4, "generation": "G3Plus", "baseModel": ["KT_FG3_Plus"], "owner": "Kaylee",
         "groupKey": 1, "covers": ["Ring"], "faces": 1000,
         "children": [
            {"name": "Kaylee_Eyes", "nodeType": 36, "owner": "Kaylee", "faces": 100},
            {"name": "Kaylee_TeethSet", "nodeType": 37, "owner": "Kaylee", "units": ["Kaylee_Teeth"],
             "children": [{"name": "Kaylee_Teeth", "nodeType": 0, "faces": 10}]},
            {"name": "Kaylee_EyeOcclusion", "nodeType": 50, "owner": "Kaylee"},
            {"name": "Kaylee_Tearline", "nodeType": 51, "owner": "Kaylee"},
            {"name": "Ring", "nodeType": 3, "groupKey": 1}]},
        {"name": "Bob", "nodeType": 4, "generation": "G3Plus", "baseModel": ["KT_FG3_Plus"], "owner": "Bob",
         "groupKey": 1, "children": [{"name": "Bob_Eyes", "nodeType": 36, "owner": "Bob"}]},
        {"name": "Chair", "nodeType": 3, "groupKey": 0, "faces": 1000},
        {"name": "Lamp", "nodeType": 5, "groupKey": 0,
         "children": [{"name": "Bulb", "nodeType": 5}]}
    ]})";

TEST_F(ExportRecords, ShowGroupsCoveredObjectsAndExpandsTheFirstCharacter)
{
    LoadScene(SHOW_SCENE);
    struct CCase
    {
        const char* pszName;
        std::vector<const wchar_t*> kSelection;
        QStringList kNames;
    };
    // Kaylee covers Ring, so whichever is picked first, Ring drops out. Groups come in key order,
    // which puts Chair with key 0 before Bob and Kaylee with key 1 despite the pick order.
    // Children of the one expanded object go to the end, so Bob_Eyes follows Kaylee.
    // Kaylee_TeethSet appears under the name of its unit, Kaylee_Teeth.
    const CCase kCases[] = {
        {"a covered object is left out",
         {L"Kaylee", L"Ring"},
         {"Kaylee", "Kaylee_Eyes", "Kaylee_Teeth", "Kaylee_EyeOcclusion", "Kaylee_Tearline"}},
        {"a covering object picked later replaces the covered one",
         {L"Ring", L"Kaylee"},
         {"Kaylee", "Kaylee_Eyes", "Kaylee_Teeth", "Kaylee_EyeOcclusion", "Kaylee_Tearline"}},
        {"groups in key order, only the first character expanded",
         {L"Bob", L"Chair", L"Kaylee"},
         {"Chair", "Bob", "Kaylee", "Bob_Eyes"}},
        {"the first node type 5 object takes its children", {L"Lamp"}, {"Lamp", "Bulb"}},
        {"children already picked are not repeated",
         {L"Kaylee_Eyes", L"Kaylee"},
         {"Kaylee_Eyes", "Kaylee", "Kaylee_Teeth", "Kaylee_EyeOcclusion", "Kaylee_Tearline"}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // One loaded scene serves all cases; each picks its objects anew and shows the same dialog
        // again.
        std::vector<standin::CHostObject*> kSelection;
        for (const wchar_t* pszName : kCase.kSelection)
            kSelection.push_back(Object(pszName));
        m_kHost.Select(kSelection);
        Show();
        QStringList kNames;
        for (const CGozExportMeshInfo& kRecord : Dialog().GetMeshInfos())
            kNames.append(QString::fromStdWString(kRecord.m_strObjectName));
        EXPECT_EQ(kNames, kCase.kNames);
        // Holds for each record: the flag must be set for Kaylee_Teeth and stay clear for all
        // others, also in cases without teeth.
        for (const CGozExportMeshInfo& kRecord : Dialog().GetMeshInfos())
            EXPECT_EQ(kRecord.m_bTeethMesh, kRecord.m_strObjectName == L"Kaylee_Teeth");
    }
}

TEST_F(ExportRecords, ShowOffersRelinkForFilesOfTheGoZProject)
{
    LoadScene(SHOW_SCENE);
    // A folder with a fitting name, which must not be taken for a project file. Creating it also
    // creates the project folder the two files below go into.
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair.GoZ");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Kaylee.GoZ");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair.ztl");
    m_kHost.Select({Object(L"Chair"), Object(L"Kaylee")});
    Show();
    QStringList kFiles = Dialog().GetGozProjectFiles();
    // The order of a folder listing is not fixed, so the names are sorted before the comparison.
    kFiles.sort();
    EXPECT_EQ(kFiles, QStringList({"Chair.ztl", "Kaylee.GoZ"}));
    QStringList kRecords = Describe(Dialog().GetMeshInfos());
    // Chair, Kaylee and her four added parts: eyes, teeth, eye occlusion and tearline.
    ASSERT_EQ(kRecords.size(), 6);
    // Both offer Relink; the show makes Relink active for every record that offers it.
    EXPECT_TRUE(kRecords[0].startsWith("Chair t3 o0 - [Create/AutoRename,Relink/None*]")) << kRecords[0].toStdString();
    EXPECT_TRUE(kRecords[1].startsWith("Kaylee t4 o4 KT_FG3_Plus [Create/AutoRename,Relink/None*]"))
        << kRecords[1].toStdString();
    // No project file bears this name, so Create stays the only action even though its parent can
    // be relinked.
    EXPECT_TRUE(kRecords[2].startsWith("Kaylee_Eyes t36 o4 KT_FG3_Plus [Create/None*]")) << kRecords[2].toStdString();
}

TEST_F(ExportRecords, ASecondShowKeepsTheOptionsAndRederivesTheActions)
{
    LoadScene(SHOW_SCENE);
    m_kHost.Select({Object(L"Chair")});
    Show();
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 1u);
    // The options are changed in a copy, which SetMeshInfos then puts in place of the dialog's
    // records.
    CGozExportMeshInfoList kChanged = Dialog().GetMeshInfos();
    kChanged[0].m_bSmooth = false;
    kChanged[0].m_bExportDiffuse = false;
    Dialog().SetMeshInfos(kChanged);
    // The file appears between the two shows, so Relink can only come from actions derived anew,
    // while the cleared smooth option can only come from the records kept.
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Chair.GoZ");
    Show();
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 1u);
    const CGozExportMeshInfo& kRecord = Dialog().GetMeshInfos()[0];
    EXPECT_FALSE(kRecord.m_bSmooth);
    // Create and Relink; the second show also makes Relink the active one.
    EXPECT_EQ(kRecord.m_kActionMap.GetCount(), 2u);
    EXPECT_EQ(kRecord.GetActiveAction(), EGozExportAction::Relink);
}

// Options changed through the table survive a second show without a host event; the
// global combos then show the rows' options.
TEST_F(ExportRecords, ASecondShowKeepsTheOptionsSetInTheTable)
{
    LoadScene(SHOW_SCENE);
    m_kHost.Select({Object(L"Chair")});
    Show();
    ASSERT_EQ(Table().rowCount(), 1);
    // Columns 2, 4 and 6 hold the diffuse option, the subdivision level and smoothing. A prop
    // starts with both boxes ticked, so one click turns each off.
    RowCheckBox(0, 2)->click();
    RowCombo(0, 4)->setCurrentIndex(2);
    RowCheckBox(0, 6)->click();
    // These checks come before the second show to make sure the table wrote each change into the
    // record at once; otherwise a later failure could not be blamed on the show.
    ASSERT_FALSE(Dialog().GetMeshInfos()[0].m_bExportDiffuse);
    ASSERT_EQ(Dialog().GetMeshInfos()[0].m_nSubdivLevel, 2);
    ASSERT_FALSE(Dialog().GetMeshInfos()[0].m_bSmooth);
    Show();
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 1u);
    const CGozExportMeshInfo& kRecord = Dialog().GetMeshInfos()[0];
    EXPECT_FALSE(kRecord.m_bExportDiffuse);
    EXPECT_TRUE(kRecord.m_bExportDisplacement);
    EXPECT_EQ(kRecord.m_nSubdivLevel, 2);
    EXPECT_FALSE(kRecord.m_bSmooth);
    // In the row text o stands for an option that is off and x for one that is on, here diffuse
    // and displacement. Level 2 reads 3, since the combo's entries count from one and its index
    // from zero.
    EXPECT_TRUE(Row(0).startsWith("Chair | [Create]- | o | x | 3 | ")) << Row(0).toStdString();
    // With a single row the global combos take over its values: index 1 for diffuse turned off,
    // and index 2 for level 2.
    EXPECT_EQ(Ui().qtPolypaintComboBox->currentIndex(), 1);
    EXPECT_EQ(Ui().qtSubdivComboBox->currentIndex(), 2);
}

} // namespace
