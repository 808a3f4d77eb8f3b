// The import dialog's table: what each row shows, and how each cell handler writes
// the record and refreshes the rows.
#include "import/ImportDialogFixture.h"

namespace {

class ImportTableTest : public ImportDialogTest
{
protected:
    // Two tables and a chair of 4 vertices (all three match a 4-vertex return), a
    // lamp of 9 and a scene object of another type.
    void SetUp() override
    {
        ImportDialogTest::SetUp();
        AddObject(L"TableA", 1, 6, 4);
        AddObject(L"TableB", 1, 6, 4);
        AddObject(L"Chair", 3, 3, 4);
        AddObject(L"Lamp", 3, 3, 9);
    }
    // Refreshes with the returned meshes and builds the table.
    void Open(const std::vector<std::pair<const wchar_t*, size_t>>& kReturned)
    {
        std::vector<std::wstring> kEntries;
        for (const auto& [pszTitle, nVertices] : kReturned)
            kEntries.push_back(ReturnMesh(pszTitle, nVertices));
        WriteObjectList(kEntries);
        WriteMarker();
        ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
    }
    // Gives record nIndex texture options and rebuilds the table.
    void GiveTextures(std::initializer_list<size_t> kRows, int32_t nGroup, bool bTexture = true)
    {
        for (size_t nIndex : kRows) {
            CZBrushToFGMeshInfo& kRow = Record(nIndex);
            (void)kRow.m_kTextureSizes.RemoveAll();
            for (int32_t nSize : {0, 1024, 2048})
                (void)kRow.m_kTextureSizes.Add(nSize);
            kRow.m_nTextureSizeIndex = 0;
            kRow.m_bTexture = bTexture;
            kRow.m_nMaterialGroup = nGroup;
        }
        m_pDialog->CreateTable(m_pDialog->m_kMeshInfos);
    }
};

TEST_F(ImportTableTest, EachRowShowsItsRecord)
{
    // "Chair" matches the three 4-vertex meshes and names the chair; "Ghost" matches
    // nothing.
    Open({{L"Chair", 4}, {L"Ghost", 7}, {L"Lamp", 9}});
    ASSERT_EQ(Table().rowCount(), 3);
    EXPECT_EQ(Table().item(0, 0)->text(), "Chair");
    EXPECT_EQ(Table().item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(Entries(Action(0)), QStringList({"Update", "Create Acc", "Create Cloth", "Create Prop", "None"}));
    EXPECT_EQ(Action(0)->currentText(), "Update");
    EXPECT_EQ(Entries(Target(0)), QStringList({"TableA", "TableB", "Chair"}));
    EXPECT_EQ(Target(0)->currentText(), "Chair");
    EXPECT_TRUE(Target(0)->isEnabled());
    EXPECT_TRUE(MeshBox(0)->isChecked());
    auto* pCount = Cell<QLabel>(0, 4);
    ASSERT_NE(pCount, nullptr);
    EXPECT_EQ(pCount->text(), QString::number(Record(0).m_nMeshDataCount));
    EXPECT_EQ(pCount->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // A row without texture options has no texture cells.
    EXPECT_EQ(TextureBox(0), nullptr);
    EXPECT_EQ(Cell<QComboBox>(0, 6), nullptr);

    // No count matches: no "Update", an empty disabled target cell.
    EXPECT_EQ(Entries(Action(1)), QStringList({"Create Acc", "Create Cloth", "Create Prop", "None"}));
    EXPECT_EQ(Action(1)->currentText(), "Create Prop");
    EXPECT_EQ(Target(1)->count(), 0);
    EXPECT_FALSE(Target(1)->isEnabled());
    EXPECT_EQ(Target(2)->currentText(), "Lamp");
}

TEST_F(ImportTableTest, TheTargetComboKeepsTwoUpdateRowsOffOneTarget)
{
    Open({{L"TableA", 4}, {L"TableB", 4}});
    EXPECT_EQ(Target(0)->currentText(), "TableA");
    EXPECT_EQ(Target(1)->currentText(), "TableB");
    // Row 1 takes TableA: row 0 moves to the first free candidate.
    Target(1)->setCurrentIndex(Target(1)->findText("TableA"));
    EXPECT_EQ(Record(1).GetTargetName(), L"TableA");
    EXPECT_EQ(Record(0).GetTargetName(), L"TableB");
    EXPECT_EQ(Target(0)->currentText(), "TableB");
    // "Please Select" leaves the row without a target and the import refuses.
    EXPECT_TRUE(m_pDialog->CheckUiStateCanGoz());
    Record(1).m_nSelectedTarget = -1;
    m_pDialog->UpdateTableWidgetUI(0, 1);
    EXPECT_EQ(Target(1)->currentText(), kPleaseSelect);
    Target(1)->setCurrentIndex(Target(1)->findText(kPleaseSelect));
    EXPECT_FALSE(Record(1).HasTarget());
    EXPECT_FALSE(m_pDialog->CheckUiStateCanGoz());
}

TEST_F(ImportTableTest, ATargetChosenAmongAllCandidatesIsThatCandidate)
{
    Open({{L"Chair", 4}});
    // A record without matching candidates whose count still matches lists every
    // candidate; the chosen entry maps to its candidate, not to a position.
    CZBrushToFGMeshInfo& kRow = Record(0);
    (void)kRow.m_kTargetIndices.RemoveAll();
    kRow.m_nSelectedTarget = -1;
    m_pDialog->CreateTable(m_pDialog->m_kMeshInfos);
    EXPECT_EQ(Entries(Target(0)), QStringList({"TableA", "TableB", "Chair", "Lamp", kPleaseSelect}));
    EXPECT_EQ(Target(0)->currentText(), kPleaseSelect);
    Target(0)->setCurrentIndex(Target(0)->findText("Lamp"));
    EXPECT_EQ(kRow.GetTargetName(), L"Lamp");
    EXPECT_EQ(kRow.GetTargetHandle(), Scene().FindObject(L"Lamp"));
}

TEST_F(ImportTableTest, EveryBoxTheRefreshForcesTakesItsRecordAlong)
{
    Open({{L"Chair", 4}});
    GiveTextures({0}, -1);
    ASSERT_NE(TextureBox(0), nullptr);
    EXPECT_EQ(Entries(Cell<QComboBox>(0, 6)), QStringList({"Original", "1024 x 1024", "2048 x 2048"}));
    EXPECT_EQ(TextureBox(0)->property("MaterialGroup").toInt(), -1);

    MeshBox(0)->setChecked(false);
    EXPECT_FALSE(Record(0).m_bMesh);
    // A Create row shows its mesh checked and disabled: the record says so too.
    Action(0)->setCurrentIndex(Action(0)->findText("Create Prop"));
    EXPECT_EQ(Record(0).m_eAction, EActionOption::CreateProp);
    EXPECT_TRUE(MeshBox(0)->isChecked());
    EXPECT_FALSE(MeshBox(0)->isEnabled());
    EXPECT_TRUE(Record(0).m_bMesh);
    EXPECT_FALSE(Target(0)->isEnabled());
    // The texture box comes back as remembered, and its record follows.
    EXPECT_TRUE(TextureBox(0)->isChecked());
    EXPECT_TRUE(Record(0).m_bTexture);
    // "None" unchecks and disables both boxes, and the record follows.
    Action(0)->setCurrentIndex(Action(0)->findText("None"));
    EXPECT_FALSE(MeshBox(0)->isChecked());
    EXPECT_FALSE(MeshBox(0)->isEnabled());
    EXPECT_FALSE(TextureBox(0)->isChecked());
    EXPECT_FALSE(TextureBox(0)->isEnabled());
    EXPECT_FALSE(Record(0).m_bMesh);
    EXPECT_FALSE(Record(0).m_bTexture);
    // Back to Update: the target returns.
    Action(0)->setCurrentIndex(Action(0)->findText("Update"));
    EXPECT_EQ(Target(0)->currentText(), "Chair");
    EXPECT_TRUE(MeshBox(0)->isEnabled());
}

TEST_F(ImportTableTest, ACreateRowKeepsItsMeshAndItsRememberedTexture)
{
    Open({{L"Ghost", 7}});
    GiveTextures({0}, -1);
    // Right after the build the mesh box of a Create row is enabled; unchecking it
    // refreshes the row, which checks and disables it again, and gives the texture
    // box its remembered state.
    EXPECT_TRUE(MeshBox(0)->isEnabled());
    MeshBox(0)->setChecked(false);
    EXPECT_TRUE(MeshBox(0)->isChecked());
    EXPECT_FALSE(MeshBox(0)->isEnabled());
    EXPECT_TRUE(Record(0).m_bMesh);
    EXPECT_TRUE(Record(0).m_bTexture);
    // The texture size choice is written back.
    Cell<QComboBox>(0, 6)->setCurrentIndex(2);
    EXPECT_EQ(Record(0).m_nTextureSizeIndex, 2);
}

TEST_F(ImportTableTest, UncheckingATextureClearsItsMaterialGroup)
{
    Open({{L"TableA", 4}, {L"TableB", 4}, {L"Chair", 4}});
    GiveTextures({0, 1}, 3);
    GiveTextures({2}, 5);
    TextureBox(0)->setChecked(false);
    EXPECT_FALSE(Record(0).m_bTexture);
    EXPECT_FALSE(Record(1).m_bTexture);
    EXPECT_TRUE(Record(2).m_bTexture);
    EXPECT_FALSE(TextureBox(1)->isChecked());
    EXPECT_TRUE(TextureBox(2)->isChecked());
}

TEST(ImportTableTexts, ActionsAndTextureSizesHaveTheirTexts)
{
    const std::pair<int, const wchar_t*> kSizes[] = {
        {0, L"Original"}, {-5, L"Original"}, {0x7FFFFFFF, L"Custom"}, {1024, L"1024 x 1024"}, {2048, L"2048 x 2048"}};
    for (const auto& [nValue, pszText] : kSizes)
        EXPECT_EQ(QV::ZBrushToFGDlg::GetTextureOptionName(nValue), pszText) << nValue;
    const wchar_t* const kActions[] = {L"Update", L"Create Acc", L"Create Cloth", L"Create Prop", L"None"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(QV::ZBrushToFGDlg::GetActionOption(kActions[i]), i);
        EXPECT_EQ(QV::ZBrushToFGDlg::GetStringByActionOption(static_cast<EActionOption>(i)), kActions[i]);
    }
    EXPECT_EQ(QV::ZBrushToFGDlg::GetActionOption(L"update"), -1);
    EXPECT_EQ(QV::ZBrushToFGDlg::GetStringByActionOption(static_cast<EActionOption>(7)), L"");
}

} // namespace
