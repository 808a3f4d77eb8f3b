/*
 * Checks the split and pose area of the export dialog. A test loads a scene from JSON, sets the
 * widgets or the selection, and then calls PrepareSplitAndPose, which stores the split mask,
 * avatar, part names and pose for the export, or Show, which applies the rules for the picked
 * object. The results are read back from the dialog's getters and its widgets. Dialog and host are
 * shared by all cases of one test, so each case sets again whatever an earlier one may have
 * changed.
 */
#include "ExportDialogFixture.h"

#include "export/GozSplit.h"

#include <vector>

namespace {

class SplitAndPose : public ExportDialogTest
{
protected:
    // The position in the list is the bit number in the split mask: the first box is bit 0, the
    // last one bit 9. A changed order would tie the named masks in the tests to the wrong boxes.
    std::vector<QCheckBox*> SplitBoxes()
    {
        return {Ui().qtEyewinkerCheckBox,   Ui().qtEyeSockerCheckBox, Ui().qtTearDuctsCheckBox, Ui().qtMouthCheckBox,
                Ui().qtFingerNailsCheckBox, Ui().qtToeNailsCheckBox,  Ui().qtSkinHeadCheckBox,  Ui().qtSkinBodyCheckBox,
                Ui().qtSkinArmCheckBox,     Ui().qtSkinLegCheckBox};
    }

    // Checks the boxes whose bit is in nChecked and enables those not in nDisabled.
    void SetBoxes(int32_t nChecked, int32_t nDisabled)
    {
        std::vector<QCheckBox*> kBoxes = SplitBoxes();
        for (size_t i = 0; i < kBoxes.size(); ++i) {
            // Bit i drives box i, so 1023, which has its ten lowest bits set, checks all ten
            // boxes.
            kBoxes[i]->setChecked((nChecked >> i) & 1);
            kBoxes[i]->setEnabled(!((nDisabled >> i) & 1));
        }
    }
};

TEST_F(SplitAndPose, SplitMaskFromCheckedAndEnabledBoxes)
{
    using namespace EGozSplit;
    struct CCase
    {
        const char* pszName;
        int32_t nChecked;
        int32_t nDisabled;
        bool bGroupEnabled;
        // The mask as the boxes give it. A skin box counts if it is checked and enabled, any other
        // box if it is checked. RestOfBody joins unless all four skins count: three skins still
        // leave it in, all ten boxes drop it.
        int32_t nMask;
        // Whether a split is asked for at all. A checked box is enough even when it is disabled,
        // but a disabled group turns the answer to false.
        bool bChecked;
        // The mask that the preparation stores: nMask if a split is asked for, otherwise 0, even
        // where nMask itself still holds RestOfBody.
        int32_t nExportMask;
    };
    const CCase kCases[] = {
        {"nothing checked", 0, 0, true, RestOfBody, false, 0},
        {"all ten checked and enabled", 1023, 0, true, 1023, true, 1023},
        {"skins checked but disabled", AllSkins, AllSkins, true, RestOfBody, true, RestOfBody},
        {"one disabled skin checked", SkinArm, SkinArm, true, RestOfBody, true, RestOfBody},
        {"three skins leave the rest of the body", SkinHead | SkinBody | SkinArm, 0, true,
         SkinHead | SkinBody | SkinArm | RestOfBody, true, SkinHead | SkinBody | SkinArm | RestOfBody},
        {"disabled non-skin boxes still count", EyeWinker | Mouth, EyeWinker | Mouth, true,
         EyeWinker | Mouth | RestOfBody, true, EyeWinker | Mouth | RestOfBody},
        {"group disabled: its skin boxes are disabled too, the export takes nothing", EyeSocket | ToeNails | SkinLeg, 0,
         false, EyeSocket | ToeNails | RestOfBody, false, 0},
    };
    LoadScene(R"({"currentAvatar": "Kaylee", "objects": [{"name": "Kaylee", "nodeType": 4}],
                  "splitPartNames": {"1023": ["FG_Base_SkinHead"], "1024": ["FG_Base_Body"]},
                  "teethMeshNames": ["FG_Base_Upper_Teeth"]})");
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        SetBoxes(kCase.nChecked, kCase.nDisabled);
        Ui().qtSplitBodyPartGroupBox->setEnabled(kCase.bGroupEnabled);
        EXPECT_EQ(Dialog().GetGozSplitState(), kCase.nMask);
        EXPECT_EQ(Dialog().IsCheckSplitBodyMesh(), kCase.bChecked);
        ASSERT_EQ(Dialog().PrepareSplitAndPose(), KTS_OK);
        EXPECT_EQ(Dialog().GetSplit().nSplitState, kCase.nExportMask);
        EXPECT_EQ(Dialog().IsSplitAvatar(Object(L"Kaylee")), kCase.nExportMask != 0);
        // The part names are requested with the stored mask, also when that is 0. The last logged
        // call is taken because earlier cases have logged theirs.
        EXPECT_EQ(m_kHost.GetLog().GetCalls("Avatar()->GetSplitPartNames").last().kArguments,
                  QStringList({QString::number(kCase.nExportMask)}));
    }
    // The last case left the group disabled. The scene lists one part name under the mask 1023 and
    // one teeth name, so this state must bring back one of each.
    SetBoxes(1023, 0);
    Ui().qtSplitBodyPartGroupBox->setEnabled(true);
    ASSERT_EQ(Dialog().PrepareSplitAndPose(), KTS_OK);
    EXPECT_EQ(Dialog().GetSplit().kSplitPartNames.GetCount(), 1u);
    EXPECT_EQ(Dialog().GetSplit().kTeethMeshNames.GetCount(), 1u);
    // A null object is never the split avatar, even while a split is stored.
    EXPECT_FALSE(Dialog().IsSplitAvatar(nullptr));
}

TEST_F(SplitAndPose, PreparationFailuresStoreNothing)
{
    LoadScene(R"({"currentAvatar": "Kaylee", "objects": [{"name": "Kaylee", "nodeType": 4}]})");
    SetBoxes(1023, 0);
    Ui().qtSplitBodyPartGroupBox->setEnabled(true);
    ASSERT_EQ(Dialog().PrepareSplitAndPose(), KTS_OK);
    ASSERT_EQ(Dialog().GetSplit().nSplitState, 1023);
    // With no box checked, a successful preparation would store 0. The value 1023 still found at
    // the end therefore proves that neither failed call wrote its result.
    SetBoxes(0, 0);
    m_kHost.GetScene().m_kExport.m_rSplitPartNames = KTE_IOFAIL;
    EXPECT_EQ(Dialog().PrepareSplitAndPose(), KTE_IOFAIL);
    // The first failure is lifted so that the next call gets its part names and fails at the teeth
    // names instead, after part of its work is done.
    m_kHost.GetScene().m_kExport.m_rSplitPartNames = KTS_OK;
    m_kHost.GetScene().m_kExport.m_rTeethMeshNames = KTE_INVALIDDATA;
    EXPECT_EQ(Dialog().PrepareSplitAndPose(), KTE_INVALIDDATA);
    EXPECT_EQ(Dialog().GetSplit().nSplitState, 1023);
    EXPECT_EQ(Dialog().GetSplit().pSplitAvatar, Object(L"Kaylee"));
}

// Without a current character the pose is NoPose, whichever button is checked. With one, the
// checked button decides, and BindPose is taken if none is checked.
TEST_F(SplitAndPose, PoseOfTheExport)
{
    LoadScene(R"({"objects": [{"name": "Kaylee", "nodeType": 4, "body": "KayleeBody"}, {"name": "KayleeBody"}]})");
    struct CCase
    {
        const char* pszName;
        bool bCurrentCharacter;
        QRadioButton* pChecked;
        int32_t ePose;
    };
    const CCase kCases[] = {
        {"no current character", false, Ui().qtTPoseRadioButton, EGozPoseOption::NoPose},
        {"T-pose", true, Ui().qtTPoseRadioButton, EGozPoseOption::TPose},
        {"bind pose", true, Ui().qtBindPoseRadioButton, EGozPoseOption::BindPose},
        {"current pose", true, Ui().qtCurrentPoseRadioButton, EGozPoseOption::CurrentPose},
        {"no button checked", true, nullptr, EGozPoseOption::BindPose},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        m_kHost.GetScene().m_pCurrentAvatar = kCase.bCurrentCharacter ? Object(L"Kaylee") : nullptr;
        for (QRadioButton* pButton :
             {Ui().qtTPoseRadioButton, Ui().qtBindPoseRadioButton, Ui().qtCurrentPoseRadioButton}) {
            // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity
            // is switched off for the change, or the case with no checked button could not be set
            // up.
            pButton->setAutoExclusive(false);
            pButton->setChecked(pButton == kCase.pChecked);
            pButton->setAutoExclusive(true);
        }
        ASSERT_EQ(Dialog().PrepareSplitAndPose(), KTS_OK);
        EXPECT_EQ(Dialog().GetPoseOption(), kCase.ePose);
        // The character names a separate body object here, and that body is stored as the split
        // avatar. In a scene without such a link the character itself is stored.
        EXPECT_EQ(Dialog().GetSplit().pSplitAvatar, kCase.bCurrentCharacter ? Object(L"KayleeBody") : nullptr);
    }
}

// The pose and split area after a show, for the current character's node type and
// generation: split group visible / enabled, skin boxes enabled, pose group visible,
// bind pose button visible / enabled, the checked pose button.
struct CPoseCase
{
    const char* pszName;
    int nNodeType;
    const char* pszGeneration;
    bool bExpression;
    const char* pszExpected;
};

TEST_F(SplitAndPose, PoseRulesAtShow)
{
    // In these cases the bind pose stays checked just for node type 4 of the plus generation
    // outside expression mode. Expression mode leaves the bind button shown and enabled but checks
    // the current pose and hides the pose group.
    const CPoseCase kCases[] = {
        {"plus generation keeps the bind pose", 4, "G3Plus", false,
         "split shown enabled, skins on, pose shown, bind shown enabled, checked bind"},
        {"base generation 3 turns the bind pose into the T-pose", 4, "G3", false,
         "split shown enabled, skins off, pose shown, bind hidden disabled, checked T"},
        {"base generation 0 too", 4, "G1", false,
         "split shown enabled, skins off, pose shown, bind hidden disabled, checked T"},
        {"node type 1", 1, "G3Plus", false,
         "split hidden enabled, skins on, pose shown, bind hidden disabled, checked T"},
        {"node type 3 takes the current pose", 3, "G3Plus", false,
         "split hidden enabled, skins on, pose hidden, bind hidden disabled, checked current"},
        {"expression mode forces the current pose", 4, "G3Plus", true,
         "split shown enabled, skins on, pose hidden, bind shown enabled, checked current"},
    };
    int nCase = 0;
    for (const CPoseCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // A new name for each case lets Object find this case's avatar even if objects of earlier
        // scenes are still there.
        const QString strName = QString("Avatar%1").arg(++nCase);
        // The marker %2 is used twice: as the object's node type and as the key that maps this
        // node type to object type 1.
        LoadScene(QString(R"({"baseNames": {"0": "G1", "3": "G3", "6": "G3Plus"},
                              "objectTypeOfNodeType": {"%2": 1},
                              "objects": [{"name": "%1", "nodeType": %2, "generation": "%3"}]})")
                      .arg(strName)
                      .arg(kCase.nNodeType)
                      .arg(kCase.pszGeneration)
                      .toUtf8()
                      .constData());
        standin::CHostObject* pAvatar = Object(strName.toStdWString().c_str());
        m_kHost.GetScene().m_pCurrentAvatar = pAvatar;
        m_kHost.Select({pAvatar});
        // The Show of an earlier case may have hidden, disabled or unchecked the bind button.
        // Starting from shown, enabled and checked means that any other result comes from this
        // Show.
        Ui().qtBindPoseRadioButton->setVisible(true);
        Ui().qtBindPoseRadioButton->setEnabled(true);
        Ui().qtBindPoseRadioButton->setChecked(true);
        // The hand-over carries the expression flag and must be set before Show, which applies the
        // pose rules.
        Dialog().SetHandOver({kCase.bExpression, nullptr, {}, {}});
        Show();
        // Asks whether the widget would be visible if its parent were, so a hidden ancestor
        // further up does not change the answer.
        const auto fnShown = [](QWidget* p) { return QString(p->isVisibleTo(p->parentWidget()) ? "shown" : "hidden"); };
        const QString strChecked = Ui().qtTPoseRadioButton->isChecked()         ? "T"
                                   : Ui().qtBindPoseRadioButton->isChecked()    ? "bind"
                                   : Ui().qtCurrentPoseRadioButton->isChecked() ? "current"
                                                                                : "none";
        // The whole state goes into one sentence, so a mismatch shows every part at once. The head
        // box is read in place of all four skin boxes.
        const QString strState = QString("split %1 %2, skins %3, pose %4, bind %5 %6, checked %7")
                                     .arg(fnShown(Ui().qtSplitBodyPartGroupBox),
                                          Ui().qtSplitBodyPartGroupBox->isEnabled() ? "enabled" : "disabled",
                                          Ui().qtSkinHeadCheckBox->isEnabled() ? "on" : "off",
                                          fnShown(Ui().qtPoseGroupBox), fnShown(Ui().qtBindPoseRadioButton),
                                          Ui().qtBindPoseRadioButton->isEnabled() ? "enabled" : "disabled", strChecked);
        EXPECT_EQ(strState, kCase.pszExpected);
    }
}

// One record that can be sent is enough to enable the GoZ button: Chair and Star together enable
// it, while Star alone, marked as not compatible, or an empty selection disables it.
TEST_F(SplitAndPose, AreaHiddenWithoutACharacterKindAndGoZNeedsASendableRecord)
{
    LoadScene(R"({"objectTypeOfNodeType": {"3": 7},
                  "objects": [{"name": "Chair", "nodeType": 3}, {"name": "Star", "nodeType": 3, "goZCompatible": false}],
                  "selection": ["Chair", "Star"]})");
    Show();
    EXPECT_FALSE(Ui().qtSplitBodyPartGroupBox->isVisibleTo(&Dialog()));
    EXPECT_FALSE(Ui().qtSplitBodyPartGroupBox->isEnabled());
    EXPECT_FALSE(Ui().qtPoseGroupBox->isVisibleTo(&Dialog()));
    EXPECT_TRUE(Ui().qtGoZButton->isEnabled());
    EXPECT_FALSE(Ui().qtScaleRatioCheckBox->isChecked());
    // Relink is hidden from the template combo when no record offers it.
    auto* pView = qobject_cast<QListView*>(Ui().qtTemplateComboBox->view());
    // Must end the test on null, as the next line uses the view.
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->isRowHidden(1));

    m_kHost.Select({Object(L"Star")});
    Show();
    EXPECT_FALSE(Ui().qtGoZButton->isEnabled());
    m_kHost.Select({});
    Show();
    EXPECT_FALSE(Ui().qtGoZButton->isEnabled());
    // With no records at all, none offers relink, so the entry counts as hidden.
    EXPECT_TRUE(QV::FGToZBrushDlg::IsHideRelinkTemplateComboBox(Dialog().GetMeshInfos()));
}

// The detail is available when the character has a state object whose material image is attached
// and has its flag set. Each later case takes away one link of that chain.
TEST_F(SplitAndPose, WrinkleDetailOfAPickedPlusCharacter)
{
    struct CCase
    {
        const char* pszName;
        const char* pszState;
        bool bAvailable;
    };
    const CCase kCases[] = {
        {"flag set", R"("state": ["S1"], "materialImage": {"attached": true, "flag": true})", true},
        {"flag clear", R"("state": ["S2"], "materialImage": {"attached": true, "flag": false})", false},
        {"no attached object", R"("state": ["S3"], "materialImage": {"attached": false, "flag": true})", false},
        {"no material image", R"("state": ["S4"])", false},
        {"no state objects", R"("noUnits": false)", false},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        ++nCase;
        // The material image belongs to the state object, which the case names S<n>.
        QString strState = kCase.pszState;
        // Case 4 has no material image, so its state object consists of the name alone. Case 5
        // gets an object S5 as well, but nothing in the character refers to it.
        QString strStateObject = QString(R"({"name": "S%1"})").arg(nCase);
        if (strState.contains("materialImage")) {
            // Splits the case text in two. For case 1 the part from "materialImage" on moves into
            // the object S1, and the character keeps "state": ["S1"] once the trailing comma is
            // cut off, which would otherwise break the JSON.
            const int nAt = strState.indexOf("\"materialImage\"");
            strStateObject = QString(R"({"name": "S%1", %2})").arg(nCase).arg(strState.mid(nAt));
            strState = strState.left(nAt).trimmed();
            strState.chop(1);
        }
        // The case number fills every %1 first. The two JSON pieces then go in with a single call,
        // so text inserted for %2 is not searched again for markers.
        LoadScene(QString(R"({"currentAvatar": "P%1", "objectTypeOfNodeType": {"4": 1},
                              "objects": [{"name": "P%1", "nodeType": 4, "baseModel": ["KT_FG3_Plus"],
                                           "owner": "P%1", %2}, %3],
                              "selection": ["P%1"]})")
                      .arg(nCase)
                      .arg(strState, strStateObject)
                      .toUtf8()
                      .constData());
        m_kHost.Select(m_kHost.GetScene().m_kSelection);
        Ui().qtCurrentPoseRadioButton->setChecked(true);
        Show();
        // Holds in every case, so the differing availability comes from the state data and not
        // from the character picked.
        EXPECT_TRUE(Dialog().IsPlusCharacterPicked());
        EXPECT_EQ(Dialog().IsWrinkleDetailAvailable(), kCase.bAvailable);
        EXPECT_EQ(Ui().qtConvertWrinkleDetailCheckBox->isEnabled(), kCase.bAvailable);
    }
}

} // namespace
