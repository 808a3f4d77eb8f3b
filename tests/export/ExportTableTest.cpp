/*
 * Checks the export dialog's table, where a row shows one record of the dialog's record list and
 * edits that record through its combos and check boxes. Most tests load a scene, put GoZ files on
 * the fixture's drive where Relink should be offered, call Show and then compare row texts,
 * records and the global boxes. Scene and files have to be in place before Show, because the rows
 * it builds already reflect them. DetectedLevelsByNodeType does without Show and hands the dialog
 * its records directly.
 */
#include "ExportDialogFixture.h"

#include "export/GozPoseReceiver.h"

namespace {

using ExportTable = ExportDialogTest;

// A prop, a plus character (the current one's avatar object is named apart, so the
// character row is not "the current character" for the automatic level), a prop whose
// GoZ file exists and a prop with faces of more than four sides.
const char* const TABLE_SCENE = R"({
    "currentAvatar": "Kaylee", "avatarObjectName": "Kaylee_Avatar",
    "objects": [
        {"name": "Chair", "nodeType": 3, "faces": 1000},
        {"name": "Kaylee", "nodeType": 4, "baseModel": ["KT_FG3_Plus"], "owner": "Kaylee", "faces": 2000},
        {"name": "Table", "nodeType": 3, "faces": 10},
        {"name": "Star", "nodeType": 3, "faces": 7, "goZCompatible": false}
    ],
    "selection": ["Chair", "Kaylee", "Table", "Star"]})";

// In a row text the cells are joined by " | ": name, action, diffuse, displacement, level, face
// count, smoothing and remark, columns 0 to 7. A check box reads x when checked and o when not, a
// trailing - marks a disabled cell, and brackets mark the current choice of the action combo. The
// level cell shows the record's level plus one, and the count is the faces times 4 to the power of
// the level: Chair is at level 3, shown as 4, with 1000 * 64 = 64000 faces.
TEST_F(ExportTable, RowsShowEachRecord)
{
    LoadScene(TABLE_SCENE);
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Table.GoZ");
    Show();
    // Table offers Relink and starts with it; the character's level is automatic (5);
    // Star cannot go and says why.
    EXPECT_EQ(Rows(), QStringList({
                          "Chair | [Create]- | x | x | 4 | 64000 | x | ",
                          "Kaylee | [Create]- | x | x | 6 | 2048000 | x | ",
                          "Table | Create,[Relink] | x | x | Current- |  | o- | ",
                          "Star | Create- | x | x | 4 |  | x | Mesh contain polygon that side of numbers more than "
                          "4, goz does not support.",
                      }));
    EXPECT_FALSE(Table().isColumnHidden(2));
    // The remark can be longer than its cell, so the tooltip has to carry the full text.
    EXPECT_EQ(Table().item(3, 7)->toolTip(), Table().item(3, 7)->text());
    // One row that cannot go does not block the export of the others.
    EXPECT_TRUE(Ui().qtGoZButton->isEnabled());
}

TEST_F(ExportTable, ChoosingRelinkAndCreateInARow)
{
    LoadScene(TABLE_SCENE);
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Table.GoZ");
    Show();
    // Row 2 is Table and column 1 its action combo, with Create at index 0 and Relink at index 1.
    // The combo starts at Relink because the file exists.
    QComboBox* pAction = RowCombo(2, 1);
    ASSERT_NE(pAction, nullptr);
    pAction->setCurrentIndex(0);
    // Leaving Relink unlocks the level and smoothing cells and brings back the automatic level 3,
    // so the count is 10 * 64 = 640.
    EXPECT_EQ(Row(2), "Table | [Create],Relink | x | x | 4 | 640 | x | ");
    EXPECT_EQ(Dialog().GetMeshInfos()[2].GetActiveAction(), EGozExportAction::Create);
    EXPECT_TRUE(Dialog().GetMeshInfos()[2].m_bSmooth);
    // Index 2 is the mixed entry of the template box. It stays there after this edit although no
    // row relinks at this point.
    EXPECT_EQ(Ui().qtTemplateComboBox->currentIndex(), 2);
    pAction->setCurrentIndex(1);
    EXPECT_EQ(Row(2), "Table | Create,[Relink] | x | x | Current- |  | o- | ");
    // Relink keeps the mesh as it is, so going back to it has to clear the smoothing and lock the
    // level in the record too, not just in the cells.
    EXPECT_FALSE(Dialog().GetMeshInfos()[2].m_bSmooth);
    EXPECT_TRUE(Dialog().GetMeshInfos()[2].m_bSubdivLocked);
    EXPECT_EQ(Ui().qtTemplateComboBox->currentIndex(), 2);
}

// The run works on a copy: after a run that removed the Skip row and then failed (the
// exchange's parent folder is missing), each row still edits its own record.
TEST_F(ExportTable, AFailedRunLeavesEachRowItsRecord)
{
    struct CReceiver : QV::IGozPoseReceiver
    {
        std::wstring GetSplitIniPath() const override { return {}; }
        QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
        void SetUiPoseOption(int32_t) override {}
    } kReceiver;
    LoadScene(R"({"objects": [{"name": "Star", "nodeType": 3, "faces": 7, "goZCompatible": false},
                              {"name": "Chair", "nodeType": 3, "faces": 10}],
                  "selection": ["Star", "Chair"]})");
    // The receiver is handed over by address, so it has to live until OnGoZ has returned.
    Dialog().SetHandOver({false, &kReceiver, L"C:\\ZBrush2023", L"2023"});
    Show();
    // Star has to be the Skip row and come first: if its removal reached the dialog's own list,
    // Chair would move from index 0 + 1 to index 0 and row 1 would no longer match its record.
    ASSERT_EQ(Dialog().GetMeshInfos()[0].GetActiveAction(), EGozExportAction::Skip);
    EXPECT_EQ(Dialog().OnGoZ(), KTE_IOFAIL);
    // An assertion, because the checks below index both records.
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 2u);
    // Column 2 is the diffuse box. The click in row 1 must clear the flag of record 1 and leave
    // record 0 as it was.
    RowCheckBox(1, 2)->click();
    EXPECT_FALSE(Dialog().GetMeshInfos()[1].m_bExportDiffuse);
    EXPECT_TRUE(Dialog().GetMeshInfos()[0].m_bExportDiffuse);
}

// A later row of a name that an earlier row relinks cannot relink too: it is created
// under a unique name and says so.
TEST_F(ExportTable, OnlyTheFirstRowOfANameRelinks)
{
    LoadScene(R"({"objects": [{"name": "Box", "nodeType": 3, "faces": 10}], "selection": ["Box"]})");
    // The second Box is created directly and its pointer kept, because a lookup by name could not
    // tell the two objects apart.
    standin::CHostObject* pSecond = m_kHost.GetScene().CreateObject(L"Box", 3, QV::ENodeType(3));
    // The order of the selection decides which row counts as the earlier one.
    m_kHost.Select({Object(L"Box"), pSecond});
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Box.GoZ");
    Show();
    ASSERT_EQ(Table().rowCount(), 2);
    // Only the start of the row matters here, so the level and count cells are left out of the
    // comparison.
    EXPECT_TRUE(Row(0).startsWith("Box | Create,[Relink] | ")) << Row(0).toStdString();
    EXPECT_TRUE(Row(1).startsWith("Box | [Create]- | ")) << Row(1).toStdString();
    EXPECT_TRUE(Row(1).endsWith(" | This content has some name mesh. It will auto rename.")) << Row(1).toStdString();
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 2u);
    // HasAction looks at what a record offers, not at what is chosen. The second record must not
    // even offer Relink, or a later choice could send two meshes to the same file.
    EXPECT_TRUE(Dialog().GetMeshInfos()[0].HasAction(EGozExportAction::Relink));
    EXPECT_FALSE(Dialog().GetMeshInfos()[1].HasAction(EGozExportAction::Relink));
}

TEST_F(ExportTable, RowCellsEditTheirRecord)
{
    LoadScene(TABLE_SCENE);
    Show();
    // Columns 2, 3 and 6 are the check boxes for diffuse, displacement and smoothing. All three
    // start checked, so one click clears each.
    RowCheckBox(0, 2)->click();
    RowCheckBox(0, 3)->click();
    RowCheckBox(0, 6)->click();
    // A reference into the dialog's list, not a copy, so the checks further down see the edits
    // made after this line.
    const CGozExportMeshInfo& kChair = Dialog().GetMeshInfos()[0];
    EXPECT_FALSE(kChair.m_bExportDiffuse);
    EXPECT_FALSE(kChair.m_bExportDisplacement);
    EXPECT_FALSE(kChair.m_bSmooth);
    // The other rows still export their textures, so both global boxes move to the mixed entry at
    // index 2.
    EXPECT_EQ(Ui().qtPolypaintComboBox->currentIndex(), 2);
    EXPECT_EQ(Ui().qtNormalComboBox->currentIndex(), 2);

    // Level 0: no smoothing offered, the face count as is; 7 picks the automatic level.
    RowCombo(0, 4)->setCurrentIndex(0);
    EXPECT_EQ(Row(0), "Chair | [Create]- | o | o | 1 | 1000 | o- | ");
    EXPECT_EQ(kChair.m_nSubdivLevel, 0);
    // Index 8 of the global level box means that the rows differ in level. Indexes 0 to 6 are
    // levels and 7 is automatic.
    EXPECT_EQ(Ui().qtSubdivComboBox->currentIndex(), 8);
    // Index 2 is level 2, shown as 3, with 1000 * 16 = 16000 faces. Smoothing can be chosen again
    // but stays unchecked, since the earlier click cleared it.
    RowCombo(0, 4)->setCurrentIndex(2);
    EXPECT_EQ(Row(0), "Chair | [Create]- | o | o | 3 | 16000 | o | ");
}

TEST_F(ExportTable, VelluxOffDisablesEveryRowOption)
{
    LoadScene(TABLE_SCENE);
    Show();
    // The box starts checked, so this click turns it off. No GoZ file exists in this test, which
    // is why Table offers Create alone.
    Ui().qtVelluxCheckBox->click();
    EXPECT_EQ(Rows(), QStringList({
                          "Chair | [Create]- | o- | o- | 1- | 1000 | o- | ",
                          "Kaylee | [Create]- | o- | o- | 1- | 2000 | o- | ",
                          "Table | [Create]- | o- | o- | 1- | 10 | o- | ",
                          "Star | Create- | o- | o- | 1- |  | o- | Mesh contain polygon that side of numbers more "
                          "than 4, goz does not support.",
                      }));
    // The export reads the records, so the level must be 0 there as well and not only in the
    // cells, for Star too.
    for (const CGozExportMeshInfo& kRecord : Dialog().GetMeshInfos())
        EXPECT_EQ(kRecord.m_nSubdivLevel, 0);
}

TEST_F(ExportTable, ExpressionModeShowsNameActionAndRemarkOnly)
{
    LoadScene(TABLE_SCENE);
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Table.GoZ");
    // The first member switches to expression mode. The rows need neither a receiver nor a ZBrush
    // folder to be shown.
    Dialog().SetHandOver({true, nullptr, {}, {}});
    Show();
    // Rows() leaves hidden columns out, so the texts below have three parts instead of eight.
    for (int nColumn = 2; nColumn <= 6; ++nColumn)
        EXPECT_TRUE(Table().isColumnHidden(nColumn)) << nColumn;
    // The action combo cannot change what the export uses, so it is disabled and
    // shows the action that will be used.
    EXPECT_EQ(Rows(), QStringList({"Chair | [Create]- | ", "Kaylee | [Create]- | ", "Table | Create,[Relink]- | ",
                                   "Star | Create- | Mesh contain polygon that side of numbers more than 4, goz "
                                   "does not support."}));
    // A widget in a window that is not shown is never visible, so these checks mean something only
    // after Show.
    EXPECT_FALSE(Ui().qtSubdivComboBox->isVisible());
    EXPECT_FALSE(Ui().qtPolypaintComboBox->isVisible());
    EXPECT_FALSE(Ui().qtVelluxCheckBox->isVisible());
}

TEST_F(ExportTable, RemarksOfCharacterLikeRows)
{
    // AutoRename is not shown for node types 1 to 4, 36, 37, 50 and 51.
    LoadScene(R"({"objects": [{"name": "Shoe", "nodeType": 2}, {"name": "Hat", "nodeType": 9}],
                  "selection": ["Shoe", "Hat"]})");
    MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Shoe.GoZ");
    MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Hat.GoZ");
    Show();
    // Both files exist, so both rows start at Relink. Choosing Create beside an existing file is
    // what calls for a rename, and only Hat, of node type 9, shows that remark.
    RowCombo(0, 1)->setCurrentIndex(0);
    RowCombo(1, 1)->setCurrentIndex(0);
    EXPECT_EQ(RowText(0, 7), "");
    EXPECT_EQ(RowText(1, 7), "[QVGoZBursh] It will auto rename.");
}

// Kaylee is the current character's own object and gets level 3, while Bob, with the same base
// model, gets 5. Elder shows that the base model counts as well: level 0 for the same node type 4.
TEST_F(ExportTable, DetectedLevelsByNodeType)
{
    LoadScene(R"({"currentAvatar": "Kaylee", "avatarObjectName": "Kaylee",
                  "objects": [{"name": "Kaylee", "nodeType": 4, "baseModel": ["KT_FG3_Plus"], "owner": "Kaylee"},
                              {"name": "Bob", "nodeType": 4, "baseModel": ["KT_FG3_Plus"], "owner": "Bob"},
                              {"name": "Elder", "nodeType": 4, "baseModel": ["KT_W6_Standard_Series"], "owner": "Elder"},
                              {"name": "Eyes", "nodeType": 36}, {"name": "Teeth", "nodeType": 37},
                              {"name": "Shirt", "nodeType": 52}, {"name": "Lamp", "nodeType": 5}]})");
    struct CCase
    {
        const wchar_t* pszObject;
        // The start level differs from the expected one in each case, so a call that changes
        // nothing fails.
        int nStart;
        int nExpected;
    };
    const CCase kCases[] = {{L"Kaylee", 1, 3}, {L"Bob", 1, 5},   {L"Elder", 2, 0}, {L"Eyes", 0, 4},
                            {L"Teeth", 0, 2},  {L"Shirt", 5, 0}, {L"Lamp", 0, 3}};
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(QString::fromWCharArray(kCase.pszObject).toStdString());
        CGozExportMeshInfo kRecord;
        // The record is built by hand, so it needs its object both in the pointer and in the
        // object list, and the node type copied from that object.
        kRecord.m_pObject = Object(kCase.pszObject);
        (void)kRecord.m_kObjectList.Add(kRecord.m_pObject);
        // The static cast is not checked at run time. It holds because the fixture's scene creates
        // its objects as CHostObject.
        kRecord.m_eNodeType = static_cast<standin::CHostObject*>(kRecord.m_pObject)->m_eNodeType;
        kRecord.m_nSubdivLevel = kCase.nStart;
        CGozExportMeshInfoList kRecords;
        (void)kRecords.Add(kRecord);
        Dialog().SetMeshInfos(kRecords);
        // The index is the record's place in the list just set. The result goes into the dialog's
        // list, so it is read from there and not from kRecord.
        Dialog().DetectMeshSubdivLevel(0);
        EXPECT_EQ(Dialog().GetMeshInfos()[0].m_nSubdivLevel, kCase.nExpected);
    }
}

} // namespace
