/*
 * Checks how the dialog's global option boxes and its rows act on each other. In one direction a
 * change of a global box is applied to the records; in the other the boxes are set from what the
 * records have in common. GlobalOptionsOnRows shows a fixed scene of three rows and condenses the
 * records into short state texts, while the GlobalOptions tests load scenes of their own. The
 * dialog keeps its state within a test, so the order of the steps matters.
 */
#include "ExportDialogFixture.h"

namespace {

using GlobalOptions = ExportDialogTest;

// Three props, one of them without textures to offer (node type 1), and a prop whose
// GoZ file exists, so it offers Relink.
const char* const OPTIONS_SCENE = R"({
    "objects": [
        {"name": "Chair", "nodeType": 3, "faces": 10},
        {"name": "Hair", "nodeType": 1, "faces": 10},
        {"name": "Table", "nodeType": 3, "faces": 10}
    ],
    "selection": ["Chair", "Hair", "Table"]})";

class GlobalOptionsOnRows : public ExportDialogTest
{
protected:
    // The base class sets up the host first, since loading the scene and making files need it.
    // Show comes last, because the rows take their actions from the files that exist by then.
    void SetUp() override
    {
        ExportDialogTest::SetUp();
        LoadScene(OPTIONS_SCENE);
        MakeFolder(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default");
        MakeFile(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Table.GoZ");
        Show();
    }

    // Per record: active action, level, diffuse and displacement export, locked.
    QStringList States()
    {
        QStringList kStates;
        for (const CGozExportMeshInfo& kRecord : Dialog().GetMeshInfos())
            kStates.append(QString("%1 %2 L%3 %4%5%6")
                               .arg(QString::fromStdWString(kRecord.m_strObjectName))
                               .arg(kRecord.GetActiveAction() == EGozExportAction::Relink ? "Relink" : "Create")
                               .arg(kRecord.m_nSubdivLevel)
                               .arg(kRecord.m_bExportDiffuse ? "D" : "d")
                               .arg(kRecord.m_bExportDisplacement ? "N" : "n")
                               .arg(kRecord.m_bSubdivLocked ? " locked" : ""));
        return kStates;
    }
};

TEST_F(GlobalOptionsOnRows, EachOptionActsOnEveryRow)
{
    // Hair starts locked at level 0 with nothing to export, and Table is locked because it
    // relinks.
    EXPECT_EQ(States(), QStringList({"Chair Create L3 DN", "Hair Create L0 dn locked", "Table Relink L3 DN locked"}));
    EXPECT_EQ(Ui().qtTemplateComboBox->currentIndex(), 2);
    // Index 7 is automatic. Hair's level 0 beside the 3 of the others does not turn the box to
    // mixed, which would be 8.
    EXPECT_EQ(Ui().qtSubdivComboBox->currentIndex(), 7);

    struct CCase
    {
        const char* pszName;
        // Each change runs on the dialog as the case before left it, so the cases cannot be
        // reordered or run alone. "template create again", for one, undoes the relink of the step
        // before it.
        std::function<void()> fnChange;
        QStringList kStates;
    };
    // A fixed row (Hair) is locked and never subdivided: the export sends level 0 for
    // it whatever level the automatic choice gives it.
    // clang-format off
    const CCase kCases[] = {
        {"template create", [&] { Ui().qtTemplateComboBox->setCurrentIndex(0); },
         {"Chair Create L3 DN", "Hair Create L3 dn locked", "Table Create L3 DN"}},
        {"template relink relinks the rows that offer it", [&] { Ui().qtTemplateComboBox->setCurrentIndex(1); },
         {"Chair Create L3 DN", "Hair Create L3 dn locked", "Table Relink L3 DN locked"}},
        {"template create again", [&] { Ui().qtTemplateComboBox->setCurrentIndex(0); },
         {"Chair Create L3 DN", "Hair Create L3 dn locked", "Table Create L3 DN"}},
        {"no polypaint", [&] { Ui().qtPolypaintComboBox->setCurrentIndex(1); },
         {"Chair Create L3 dN", "Hair Create L3 dn locked", "Table Create L3 dN"}},
        {"all polypaint takes only what is offered", [&] { Ui().qtPolypaintComboBox->setCurrentIndex(0); },
         {"Chair Create L3 DN", "Hair Create L3 dn locked", "Table Create L3 DN"}},
        {"no displacement", [&] { Ui().qtNormalComboBox->setCurrentIndex(1); },
         {"Chair Create L3 Dn", "Hair Create L3 dn locked", "Table Create L3 Dn"}},
        {"mixed displacement changes nothing", [&] { Ui().qtNormalComboBox->setCurrentIndex(2); },
         {"Chair Create L3 Dn", "Hair Create L3 dn locked", "Table Create L3 Dn"}},
        {"level 6 for the unlocked rows", [&] { Ui().qtSubdivComboBox->setCurrentIndex(6); },
         {"Chair Create L6 Dn", "Hair Create L3 dn locked", "Table Create L6 Dn"}},
        {"automatic levels", [&] { Ui().qtSubdivComboBox->setCurrentIndex(7); },
         {"Chair Create L3 Dn", "Hair Create L3 dn locked", "Table Create L3 Dn"}},
        {"Vellux off", [&] { Ui().qtVelluxCheckBox->click(); },
         {"Chair Create L0 dn", "Hair Create L3 dn locked", "Table Create L0 dn"}},
        {"Vellux on", [&] { Ui().qtVelluxCheckBox->click(); },
         {"Chair Create L3 DN", "Hair Create L3 dn locked", "Table Create L3 DN"}},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Setting a combo to the index it already has emits no change signal in Qt, so each step
        // has to move its box to another entry.
        kCase.fnChange();
        EXPECT_EQ(States(), kCase.kStates);
        // A global change must not add rows to the table or drop any.
        EXPECT_EQ(Table().rowCount(), 3);
    }
    // Turning Vellux on again selects all textures, it does not bring back the earlier choice:
    // displacement was off before Vellux was turned off, yet both boxes end at index 0.
    EXPECT_EQ(Ui().qtPolypaintComboBox->currentIndex(), 0);
    EXPECT_EQ(Ui().qtNormalComboBox->currentIndex(), 0);
    EXPECT_TRUE(Ui().qtSubdivComboBox->isEnabled());
}

TEST_F(GlobalOptionsOnRows, VelluxOffDisablesTheGlobalTextureAndLevelOptions)
{
    // Enabled and checked by hand first, so that the two checks at the end see Vellux change the
    // box.
    Ui().qtConvertWrinkleDetailCheckBox->setEnabled(true);
    Ui().qtConvertWrinkleDetailCheckBox->setChecked(true);
    Ui().qtVelluxCheckBox->click();
    // Index 1 exports no texture. The boxes show the values in force as well as being disabled,
    // and the level box likewise goes to index 0, level 0.
    EXPECT_EQ(Ui().qtPolypaintComboBox->currentIndex(), 1);
    EXPECT_FALSE(Ui().qtPolypaintComboBox->isEnabled());
    EXPECT_EQ(Ui().qtNormalComboBox->currentIndex(), 1);
    EXPECT_FALSE(Ui().qtNormalComboBox->isEnabled());
    EXPECT_EQ(Ui().qtSubdivComboBox->currentIndex(), 0);
    EXPECT_FALSE(Ui().qtSubdivComboBox->isEnabled());
    EXPECT_FALSE(Ui().qtConvertWrinkleDetailCheckBox->isEnabled());
    EXPECT_FALSE(Ui().qtConvertWrinkleDetailCheckBox->isChecked());
}

TEST_F(GlobalOptionsOnRows, CreateInNewLayerFollowsTheTemplate)
{
    // The handler is called directly with the template still at mixed. Choosing Relink must then
    // show the box enabled and checked, and Create must take both away.
    Dialog().OnCreateInNewLayerToggled(true);
    Ui().qtTemplateComboBox->setCurrentIndex(1);
    EXPECT_TRUE(Ui().qtCreateinNewLayerCheckBox->isEnabled());
    EXPECT_TRUE(Ui().qtCreateinNewLayerCheckBox->isChecked());
    Ui().qtTemplateComboBox->setCurrentIndex(0);
    EXPECT_FALSE(Ui().qtCreateinNewLayerCheckBox->isEnabled());
    EXPECT_FALSE(Ui().qtCreateinNewLayerCheckBox->isChecked());
}

TEST_F(GlobalOptions, GlobalWidgetsFromTheRows)
{
    // Nothing is selected and the dialog is not shown, so the records set below are the only ones
    // the boxes can be derived from.
    LoadScene(R"({"objects": [{"name": "A", "nodeType": 9}, {"name": "B", "nodeType": 9}]})");
    // Builds a record with just what the global boxes are derived from: node type, level, an
    // object and the active action.
    const auto fnRecord = [&](const wchar_t* pszName, int nLevel, EGozExportAction eAction) {
        CGozExportMeshInfo kRecord;
        kRecord.m_eNodeType = QV::ENodeType(9);
        kRecord.m_nSubdivLevel = nLevel;
        (void)kRecord.m_kObjectList.Add(Object(pszName));
        (void)kRecord.SetActiveAction(eAction, EGozExportActionInfo::None);
        return kRecord;
    };
    struct CCase
    {
        const char* pszName;
        std::vector<CGozExportMeshInfo> kRecords;
        // The template index is 0 when the rows create, 1 when they relink and 2 when they differ.
        // Without records it is 1.
        int nTemplate;
        // A shared level is its own index, and differing levels give 8. The automatic entry takes
        // precedence: two relinking rows at level 0 give 7 and not 0, because that is their
        // automatic level.
        int nSubdiv;
    };
    // clang-format off
    const CCase kCases[] = {
        {"no records", {}, 1, 7},
        {"two rows at level 2", {fnRecord(L"A", 2, EGozExportAction::Create), fnRecord(L"B", 2, EGozExportAction::Create)}, 0, 2},
        {"rows at 2 and 3", {fnRecord(L"A", 2, EGozExportAction::Create), fnRecord(L"B", 3, EGozExportAction::Create)}, 0, 8},
        {"rows at their automatic level", {fnRecord(L"A", 0, EGozExportAction::Relink), fnRecord(L"B", 0, EGozExportAction::Relink)}, 1, 7},
        {"create and relink", {fnRecord(L"A", 1, EGozExportAction::Create), fnRecord(L"B", 1, EGozExportAction::Relink)}, 2, 1},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CGozExportMeshInfoList kRecords;
        for (const CGozExportMeshInfo& kRecord : kCase.kRecords)
            (void)kRecords.Add(kRecord);
        Dialog().SetMeshInfos(kRecords);
        // SetMeshInfos supplies the records and this call derives the boxes from them, so it has
        // to come before the checks.
        Dialog().UpdateGlobalOptionUi();
        EXPECT_EQ(Ui().qtTemplateComboBox->currentIndex(), kCase.nTemplate);
        // All textures stay selected in each case, also with an empty list.
        EXPECT_EQ(Ui().qtPolypaintComboBox->currentIndex(), 0);
        EXPECT_EQ(Ui().qtNormalComboBox->currentIndex(), 0);
        EXPECT_EQ(Ui().qtSubdivComboBox->currentIndex(), kCase.nSubdiv);
    }
}

// A plus character picked beside the current character's own object, and split boxes
// that lock its subdivision while something is split.
TEST_F(GlobalOptions, SplitLocksThePickedCharacterRow)
{
    // The row belongs to the current character, but the avatar object has another name. The
    // automatic level is therefore 5, as for any plus character that is not the current object,
    // and not 3.
    LoadScene(R"({"currentAvatar": "Kaylee", "avatarObjectName": "Kaylee_Avatar",
                  "baseNames": {"6": "G3Plus"}, "objectTypeOfNodeType": {"4": 1},
                  "objects": [{"name": "Kaylee", "nodeType": 4, "generation": "G3Plus", "baseModel": ["KT_FG3_Plus"],
                               "owner": "Kaylee", "faces": 10}],
                  "selection": ["Kaylee"]})");
    Show();
    ASSERT_EQ(Dialog().GetMeshInfos().GetCount(), 1u);
    // Used only before the clicks. The checks after them fetch the record from the list again.
    const CGozExportMeshInfo& kRecord = Dialog().GetMeshInfos()[0];
    EXPECT_EQ(kRecord.m_nSubdivLevel, 5);
    EXPECT_FALSE(kRecord.m_bSubdivLocked);
    // A created character: the relink-default-polygroup box is checked but disabled.
    EXPECT_FALSE(Ui().qtRelinkDefaultPolygroupCheckBox->isEnabled());
    EXPECT_TRUE(Ui().qtRelinkDefaultPolygroupCheckBox->isChecked());

    // A click on a disabled check box does nothing in Qt, so without this assertion the checks
    // below would fail for a misleading reason.
    ASSERT_TRUE(Ui().qtSkinHeadCheckBox->isEnabled());
    Ui().qtSkinHeadCheckBox->click();
    // Splitting forces level 0 and locks the row, and the level combo shows that as 1.
    EXPECT_EQ(Dialog().GetMeshInfos()[0].m_nSubdivLevel, 0);
    EXPECT_TRUE(Dialog().GetMeshInfos()[0].m_bSubdivLocked);
    EXPECT_EQ(RowCombo(0, 4)->currentText(), "1");
    EXPECT_FALSE(RowCombo(0, 4)->isEnabled());
    Ui().qtSkinHeadCheckBox->click();
    // Taking the split back only unlocks the row. The level stays at 0 and does not return to the
    // 5 it had before.
    EXPECT_EQ(Dialog().GetMeshInfos()[0].m_nSubdivLevel, 0);
    EXPECT_FALSE(Dialog().GetMeshInfos()[0].m_bSubdivLocked);
}

TEST_F(GlobalOptions, WithoutACurrentCharacterTheBaseModelRulesRefuse)
{
    LoadScene(R"({"objects": [{"name": "Chair", "nodeType": 3}], "selection": ["Chair"]})");
    Show();
    // The scene names no current character, so there is no base model to take a rule from.
    EXPECT_EQ(Dialog().UpdateSubdivFromBaseModel(), KTE_INVALIDDATA);
    // Enabled and checked by hand, so that the checks below can see the refused call change the
    // box.
    Ui().qtRelinkDefaultPolygroupCheckBox->setEnabled(true);
    Ui().qtRelinkDefaultPolygroupCheckBox->setChecked(true);
    EXPECT_EQ(Dialog().UpdateRelinkDefaultPolygroupCheckBox(), KTE_INVALIDDATA);
    // The call returns an error and still resets the box, so a choice that cannot apply does not
    // stay checked.
    EXPECT_FALSE(Ui().qtRelinkDefaultPolygroupCheckBox->isEnabled());
    EXPECT_FALSE(Ui().qtRelinkDefaultPolygroupCheckBox->isChecked());
}

} // namespace
