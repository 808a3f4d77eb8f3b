// The controls around the import table: templates, pose section, eye elements,
// auto-rig and the Import check.
#include "import/ImportDialogFixture.h"

namespace {

// Adds scene and return helpers to the dialog fixture. A test places objects in the scene, opens
// the dialog on a written return, then works the widgets and checks the rows or the other widgets.
class ImportControlsTest : public ImportDialogTest
{
protected:
    // Each pair is a returned title with its vertex count. The titles are bare pointers, so the
    // caller's strings must live until the call ends.
    void Open(const std::vector<std::pair<const wchar_t*, size_t>>& kReturned)
    {
        std::vector<std::wstring> kEntries;
        for (const auto& [pszTitle, nVertices] : kReturned)
            kEntries.push_back(ReturnMesh(pszTitle, nVertices));
        // The object list and the marker must be on disk before GoZDataUpdated is called, since
        // that call is what opens the return.
        WriteObjectList(kEntries);
        WriteMarker();
        ASSERT_EQ(m_pDialog->GoZDataUpdated(), KTS_OK);
    }
    // The current character strName (6 vertices) of the generation, with her eye
    // occlusion and tearline.
    standin::CHostObject* AddCharacter(const std::wstring& strGeneration, const std::wstring& strName = L"Kaylee")
    {
        // The counts 6, 3 and 5 differ within one character, so a returned mesh can be matched to
        // a single part of it. Tests that add several characters give the later ones other counts.
        standin::CHostObject* pCharacter = Scene().CreateCharacter(strName, strGeneration);
        pCharacter->m_kMesh = MeshOf(strName, 6);
        Scene().CreateObject(strName + L"_EyeOcclusion", 1, QV::ENodeType::EyeElement50, pCharacter)->m_kMesh =
            MeshOf(strName + L"_EyeOcclusion", 3);
        Scene().CreateObject(strName + L"_Tearline", 1, QV::ENodeType::EyeElement51, pCharacter)->m_kMesh =
            MeshOf(strName + L"_Tearline", 5);
        // Each call replaces the current character; earlier characters stay in the scene.
        Scene().m_pCurrentAvatar = pCharacter;
        // The tests pass G1, G3 or G6, which equal one of these names, or G8, which equals none of
        // them.
        Scene().m_kExport.m_strBaseName0 = L"G1";
        Scene().m_kExport.m_strBaseName3 = L"G3";
        Scene().m_kExport.m_strBaseName6 = L"G6";
        return pCharacter;
    }
    const CZBrushToFGDlgUiComponent& Ui() { return m_pDialog->m_kUi; }
};

TEST_F(ImportControlsTest, TheTemplatesShowWhatTheRowsShare)
{
    AddObject(L"Chair", 3, 3, 4);
    AddObject(L"Stool", 3, 3, 5);
    Open({{L"Chair", 4}, {L"Stool", 5}});
    // The written return holds meshes only, so the texture state is put into the records by hand.
    for (size_t i : {0, 1}) {
        (void)Record(i).m_kTextureSizes.Add(0);
        Record(i).m_nTextureSizeIndex = 0;
        Record(i).m_bTexture = true;
    }
    // Changing a record does not touch the widgets. The table and both templates are rebuilt here
    // so that they show the new state.
    m_pDialog->CreateTable(m_pDialog->m_kMeshInfos);
    m_pDialog->UpdateTemplateUI();
    m_pDialog->UpdateActionTemplateUI();
    EXPECT_EQ(Ui().qtActionTemplateComboBox->currentIndex(), 0);
    // In this template 1 means mesh and texture, 2 mesh only and 3 texture only. It falls back to
    // 0 when no row takes either.
    EXPECT_EQ(Ui().qtMeshAndTextureTemplateComboBox->currentIndex(), 1);

    // Texture only: the Update rows lose their mesh.
    Ui().qtMeshAndTextureTemplateComboBox->setCurrentIndex(3);
    EXPECT_FALSE(Record(0).m_bMesh);
    EXPECT_FALSE(Record(1).m_bMesh);
    EXPECT_TRUE(Record(0).m_bTexture);
    EXPECT_EQ(Ui().qtMeshAndTextureTemplateComboBox->currentIndex(), 3);
    // Mesh only.
    Ui().qtMeshAndTextureTemplateComboBox->setCurrentIndex(2);
    EXPECT_TRUE(Record(0).m_bMesh && Record(1).m_bMesh);
    EXPECT_FALSE(Record(0).m_bTexture || Record(1).m_bTexture);
    // Nothing to take: Import is disabled.
    MeshBox(0)->setChecked(false);
    MeshBox(1)->setChecked(false);
    // The texture flags went off with the mesh-only choice, so clearing both mesh boxes leaves
    // nothing to import. One mesh box checked again is enough to enable the button.
    EXPECT_FALSE(Ui().qtImportButton->isEnabled());
    EXPECT_EQ(Ui().qtMeshAndTextureTemplateComboBox->currentIndex(), 0);
    MeshBox(1)->setChecked(true);
    EXPECT_TRUE(Ui().qtImportButton->isEnabled());

    // One Create Prop row: the action template shows the rows differ; choosing Create
    // Prop there moves every row that offers it.
    Action(1)->setCurrentIndex(Action(1)->findText("Create Prop"));
    // Entry 4 stands for rows that differ: row 0 is still on Update, row 1 on Create Prop.
    EXPECT_EQ(Ui().qtActionTemplateComboBox->currentIndex(), 4);
    Ui().qtActionTemplateComboBox->setCurrentIndex(3);
    EXPECT_EQ(Record(0).m_eAction, EActionOption::CreateProp);
    EXPECT_EQ(Record(1).m_eAction, EActionOption::CreateProp);
    // Texture only leaves Create rows alone.
    Ui().qtMeshAndTextureTemplateComboBox->setCurrentIndex(3);
    // Row 0 had lost its mesh further up, so this also shows that the move to Create Prop gave it
    // back.
    EXPECT_TRUE(Record(0).m_bMesh && Record(1).m_bMesh);
}

TEST_F(ImportControlsTest, TheActionTemplateHidesWhatNoRowOffers)
{
    AddObject(L"Chair", 3, 3, 4);
    // Ghost with 7 vertices matches Chair with 4 neither by title nor by count. The row has no
    // target to update, so entry 0, Update, is hidden and the row starts on Create Prop, entry 3.
    Open({{L"Ghost", 7}});
    QComboBox* pTemplate = Ui().qtActionTemplateComboBox;
    EXPECT_TRUE(IsEntryHidden(pTemplate, 0));
    for (int i : {1, 2, 3, 4})
        EXPECT_FALSE(IsEntryHidden(pTemplate, i)) << i;
    EXPECT_EQ(pTemplate->currentIndex(), 3);
}

TEST_F(ImportControlsTest, ThePoseSectionOffersTheBindPoseOnlyWhereItApplies)
{
    struct CCase
    {
        const char* pszName;
        const wchar_t* pszGeneration;
        int nTargetNodeType; // 0: the character itself
        // Pose values: 2 is the bind pose, 3 the current pose, and 1 is what remains when the bind
        // pose is not offered.
        int32_t eExported;
        bool bPoseShown;
        bool bBindShown;
        int32_t ePose;
    };
    // The prop ends on 3 although 1 was exported, with the whole section hidden. The G8 character
    // keeps its exported 2. In the last three cases the section is shown without the bind pose, so
    // the exported 2 falls back to 1.
    const CCase kCases[] = {
        {"a prop of node type 3: current pose", L"G8", 3, 1, false, true, 3},
        {"a G8 character exported in bind pose", L"G8", 0, 2, true, true, 2},
        {"a G3 character: no bind pose", L"G3", 0, 2, true, false, 1},
        {"a G1 character: no bind pose", L"G1", 0, 2, true, false, 1},
        {"node type 1: no bind pose", L"G8", 1, 2, true, false, 1},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Each case has a scene of its own names and counts.
        const std::wstring strName = L"Char" + std::to_wstring(++nCase);
        // Counts run from 11 to 15, so they never meet the 6, 3 and 5 of AddCharacter or the count
        // of another case.
        const size_t nVertices = 10 + nCase;
        standin::CHostObject* pCharacter = AddCharacter(kCase.pszGeneration, strName);
        pCharacter->m_kMesh = MeshOf(strName, nVertices);
        if (kCase.nTargetNodeType != 0) {
            // The character goes back to 6 vertices, leaving the part as this case's only object
            // with the returned count.
            pCharacter->m_kMesh = MeshOf(strName, 6);
            Scene().CreateObject(strName + L"Part", 1, QV::ENodeType(kCase.nTargetNodeType), pCharacter)->m_kMesh =
                MeshOf(strName + L"Part", nVertices);
        }
        // The exported pose has to be set before the dialog opens, because opening corrects it to
        // what the targets allow.
        m_pDialog->SetUiPoseOption(kCase.eExported);
        Open({{(kCase.nTargetNodeType ? strName + L"Part" : strName).c_str(), nVertices}});
        // isHidden reports the state of the widget itself; isVisible would also depend on its
        // parents being shown.
        EXPECT_EQ(!Ui().qtPoseGroupBox->isHidden(), kCase.bPoseShown);
        EXPECT_EQ(!Ui().qtBindPoseRadioButton->isHidden(), kCase.bBindShown);
        EXPECT_EQ(Ui().qtBindPoseRadioButton->isEnabled(), kCase.bBindShown);
        EXPECT_EQ(m_pDialog->GetPoseOption(), kCase.ePose);
    }
}

TEST_F(ImportControlsTest, ThePoseOptionNeedsACharacter)
{
    m_pDialog->SetUiPoseOption(2);
    // Without a current character the option reads 0, but the choice is kept: once a character
    // exists, the same widgets give 2.
    EXPECT_EQ(m_pDialog->GetPoseOption(), 0);
    AddCharacter(L"G8");
    EXPECT_EQ(m_pDialog->GetPoseOption(), 2);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusiveness is
    // switched off first. With no button checked the option reads 1.
    for (QRadioButton* pButton : {Ui().qtTPoseRadioButton, Ui().qtBindPoseRadioButton, Ui().qtCurrentPoseRadioButton})
        pButton->setAutoExclusive(false), pButton->setChecked(false);
    EXPECT_EQ(m_pDialog->GetPoseOption(), 1);
    // Other values change nothing.
    m_pDialog->SetUiPoseOption(3);
    // 3 was accepted just before; 7 is no known pose and leaves it in place.
    m_pDialog->SetUiPoseOption(7);
    EXPECT_EQ(m_pDialog->GetPoseOption(), 3);
}

TEST_F(ImportControlsTest, TheEyeElementBoxesBelongToTheLatestGeneration)
{
    struct CCase
    {
        const char* pszName;
        const wchar_t* pszGeneration;
        bool bWithTearline;
        bool bShown;
        bool bTearlineEnabled;
    };
    const CCase kCases[] = {
        {"G6 character", L"G6", false, true, true},
        {"G6 character whose tearline came back", L"G6", true, true, false},
        {"older character", L"G3", false, false, false},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        const std::wstring strName = L"Char" + std::to_wstring(++nCase);
        standin::CHostObject* pCharacter = AddCharacter(kCase.pszGeneration, strName);
        pCharacter->m_kMesh = MeshOf(strName, 10 + nCase);
        // Only this case's tearline is in the scene.
        for (const CRefPtr<standin::CHostObject>& pObject : Scene().GetObjects()) {
            // Tearlines of earlier cases also have 5 vertices, so a returned tearline could match
            // them. Giving them another node type takes them out of the search.
            if (pObject->m_eNodeType == QV::ENodeType::EyeElement51 && pObject->m_strName != strName + L"_Tearline")
                pObject->m_eNodeType = QV::ENodeType(99);
        }
        if (kCase.bWithTearline)
            Open({{strName.c_str(), 10u + nCase}, {(strName + L"_Tearline").c_str(), 5}});
        else
            Open({{strName.c_str(), 10u + nCase}});
        EXPECT_EQ(!Ui().qtAdjustTearlineCheckBox->isHidden(), kCase.bShown);
        EXPECT_EQ(!Ui().qtAdjustEyeOcclusionCheckBox->isHidden(), kCase.bShown);
        if (kCase.bShown) {
            // A tearline that came back is updated by its own row, so its box is disabled. The eye
            // occlusion is not returned in any case and stays enabled.
            EXPECT_EQ(Ui().qtAdjustTearlineCheckBox->isEnabled(), kCase.bTearlineEnabled);
            EXPECT_TRUE(Ui().qtAdjustEyeOcclusionCheckBox->isEnabled());
        }
    }
}

TEST_F(ImportControlsTest, AutoRigNeedsAStandardCharacterAnUpdatedTargetOfItAndNoCurrentPose)
{
    standin::CHostObject* pCharacter = AddCharacter(L"G8");
    m_pDialog->SetUiPoseOption(1);
    Open({{L"Kaylee", 6}});
    QCheckBox* pAutoRig = Ui().qtDoAutoRigBox;
    EXPECT_FALSE(pAutoRig->isHidden());
    EXPECT_TRUE(pAutoRig->isEnabled());
    pAutoRig->setChecked(true);
    // The current pose both clears the check and disables the box. Going back to the T-pose
    // enables it again.
    Ui().qtCurrentPoseRadioButton->click();
    EXPECT_FALSE(pAutoRig->isChecked());
    EXPECT_FALSE(pAutoRig->isEnabled());
    Ui().qtTPoseRadioButton->click();
    EXPECT_TRUE(pAutoRig->isEnabled());
    // The row taken off Update leaves no listed target.
    Action(0)->setCurrentIndex(Action(0)->findText("Create Cloth"));
    EXPECT_FALSE(pAutoRig->isEnabled());

    // A return that comes back in the current pose (a prop target selects it) opens
    // with auto-rig disabled.
    AddObject(L"Chair", 3, 3, 4);
    Open({{L"Chair", 4}, {L"Kaylee", 6}});
    EXPECT_TRUE(Ui().qtCurrentPoseRadioButton->isChecked());
    EXPECT_FALSE(pAutoRig->isEnabled());

    // A character of another node type hides the box; a failing rig query fails.
    pCharacter->m_kExport.m_kFailures["CanAutoRig"] = KTE_IOFAIL;
    // The error of the rig query is passed on to the caller. It is cleared before the next call,
    // which expects success.
    EXPECT_EQ(m_pDialog->IsAutoRigCheckBoxEnable(m_pDialog->m_kMeshInfos), KTE_IOFAIL);
    pCharacter->m_kExport.m_kFailures.clear();
    pCharacter->m_eNodeType = QV::ENodeType(2);
    EXPECT_EQ(m_pDialog->IsAutoRigCheckBoxEnable(m_pDialog->m_kMeshInfos), KTS_OK);
    EXPECT_TRUE(pAutoRig->isHidden());
    // Having no current character counts as success too, and the box stays hidden.
    Scene().m_pCurrentAvatar = nullptr;
    EXPECT_EQ(m_pDialog->IsAutoRigCheckBoxEnable(m_pDialog->m_kMeshInfos), KTS_OK);
    EXPECT_TRUE(pAutoRig->isHidden());
}

TEST_F(ImportControlsTest, TheChoicesAreReadOnceFromTheWidgets)
{
    AddCharacter(L"G6");
    m_pDialog->SetUiPoseOption(2);
    Open({{L"Kaylee", 6}});
    Ui().qtAdjustEyeOcclusionCheckBox->setChecked(true);
    Ui().qtScaleRatioCheckBox->setChecked(true);
    // The choices are returned as one value. Merging all props is on without being touched, while
    // the tearline and auto-rig boxes, left unchecked, read false.
    const CGozImportChoices kChoices = m_pDialog->ReadImportChoices();
    EXPECT_EQ(kChoices.m_ePose, 2);
    EXPECT_TRUE(kChoices.m_bKeepScaleRatio);
    EXPECT_TRUE(kChoices.m_bMergeAllProps);
    EXPECT_TRUE(kChoices.m_bAdjustEyeOcclusion);
    EXPECT_FALSE(kChoices.m_bAdjustTearline);
    EXPECT_FALSE(kChoices.m_bAutoRig);
}

} // namespace
