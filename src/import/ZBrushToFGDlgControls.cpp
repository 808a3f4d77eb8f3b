// The controls around the import table: the two templates, the pose section, the
// eye-element and auto-rig boxes, and the scene lookups the import uses.
#include "import/ZBrushToFGDlg.h"

#include "export/GozNodeTypes.h"
#include "export/WidgetSignalBlocker.h"

#include "QVPluginQt/NodeType.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/RefPtr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

namespace QV {

namespace {

// These numbers repeat the column positions of the enumeration in ZBrushToFGDlgTable.cpp and must
// change together with it. CellOf casts the widget it finds, so a wrong column gives null or
// another box of the same type.
enum EColumn
{
    kActionColumn = 1,
    kMeshColumn = 3,
    kTextureColumn = 5,
};

// An Update row may still have no target chosen, so both halves are tested before a target's base
// name or handle is asked for.
bool IsTargetedUpdate(const CZBrushToFGMeshInfo& kRow)
{
    return kRow.IsUpdateAction() && kRow.HasTarget();
}

// Same test as GetTextureEnable, which takes the record by value; the reference saves copying a
// record for each row.
bool IsTextured(const CZBrushToFGMeshInfo& kRow)
{
    return kRow.m_nTextureSizeIndex != -1;
}

} // namespace

// The entry number doubles as the action code, so the combo's first four entries must keep the
// order of EActionOption.
std::wstring ZBrushToFGDlg::TemplateActionText(int nIndex)
{
    return nIndex >= 0 && nIndex <= 3 ? GetActionText(static_cast<EActionOption>(nIndex)) : std::wstring();
}

// Works through the boxes rather than the records: each setChecked that changes a box runs its
// toggle handler, which writes the record and refreshes the row. A row showing "None" is therefore
// switched off again by its own refresh.
KT::Result ZBrushToFGDlg::ResetTemplateCheckBox(int nIndex)
{
    const int nRows = m_kUi.qtFGGoZBackFromZBrushTableWidget ? m_kUi.qtFGGoZBackFromZBrushTableWidget->rowCount() : 0;
    if (nIndex < 1 || nIndex > 3)
        return KTS_OK;
    for (int r = 0; r < nRows; ++r) {
        const CZBrushToFGMeshInfo* pRecord = RecordOfRow(r);
        if (!pRecord)
            continue;
        auto* pMesh = CellOf<QCheckBox>(r, kMeshColumn);
        auto* pTexture = CellOf<QCheckBox>(r, kTextureColumn);
        // Rows with another action are left alone by "texture only", because the row refresh
        // forces their mesh box on.
        if (nIndex == 3 && !pRecord->IsUpdateAction())
            continue;
        // The mesh box goes first. Its handler may restore the remembered texture state, so the
        // texture box set after it has the last word.
        if (pMesh)
            pMesh->setChecked(nIndex != 3);
        if (pTexture)
            pTexture->setChecked(nIndex != 2);
    }
    return KTS_OK;
}

void ZBrushToFGDlg::UpdateTemplateUI()
{
    // Without the blocker, setting the entry would run ResetTemplateCheckBox and overwrite the
    // very boxes it was derived from.
    CWidgetSignalBlocker kBlocker;
    (void)kBlocker.Add(m_kUi.qtMeshAndTextureTemplateComboBox);
    (void)kBlocker.Add(m_kUi.qtImportButton);
    if (m_kUi.qtImportButton)
        m_kUi.qtImportButton->setEnabled(true);
    // Each pair starts true and every row clears one of the two. Rows without texture options
    // leave the texture pair alone. Example: two rows with mesh on, one of them textured but
    // unchecked, leave bAllMesh and bNoTexture true, which selects entry 2.
    bool bAllMesh = true, bNoMesh = true, bAllTexture = true, bNoTexture = true;
    for (const CZBrushToFGMeshInfo& kRow : m_kMeshInfos) {
        (kRow.m_bMesh ? bNoMesh : bAllMesh) = false;
        if (IsTextured(kRow))
            (kRow.m_bTexture ? bNoTexture : bAllTexture) = false;
    }
    int nEntry = 0;
    // The order of the tests matters: with no textured row both texture flags are still true, and
    // all meshes checked then gives entry 1, not 2. A mixed selection that fits no test stays at
    // 0.
    if (m_kMeshInfos.IsEmpty() || (bAllMesh && bAllTexture))
        nEntry = 1;
    else if (bAllMesh && bNoTexture)
        nEntry = 2;
    else if (bNoMesh && bAllTexture)
        nEntry = 3;
    if (m_kUi.qtMeshAndTextureTemplateComboBox)
        m_kUi.qtMeshAndTextureTemplateComboBox->setCurrentIndex(nEntry);
    // Nothing is left to import. This also holds for an empty record list, where entry 1 is shown
    // but the button is off.
    if (m_kUi.qtImportButton && bNoMesh && bNoTexture)
        m_kUi.qtImportButton->setEnabled(false);
}

KT::Result ZBrushToFGDlg::OnActionTemplateChanged(int nIndex)
{
    if (nIndex == 4)
        return KTS_OK;
    // The text is fetched before the loop because each changed row runs UpdateActionTemplateUI,
    // which may set the template to entry 4 while the rows still differ. Its signals are blocked
    // there, so this handler is not entered again.
    const QString strText = QString::fromStdWString(TemplateActionText(nIndex));
    const int nRows = m_kUi.qtFGGoZBackFromZBrushTableWidget ? m_kUi.qtFGGoZBackFromZBrushTableWidget->rowCount() : 0;
    for (int r = 0; r < nRows; ++r) {
        auto* pAction = CellOf<QComboBox>(r, kActionColumn);
        // The entry is looked up by text because a row's combo may lack some actions, so its
        // positions need not equal the action codes.
        const int nEntry = pAction ? pAction->findText(strText, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
        if (nEntry >= 0)
            pAction->setCurrentIndex(nEntry);
    }
    // Asked once more at the end because a row already showing the action emits no signal, and the
    // row handler drops the result code that this function returns.
    return IsAutoRigCheckBoxEnable(m_kMeshInfos);
}

void ZBrushToFGDlg::SetActionTemplateOptionVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    // Entries are hidden in the popup's list view, not removed from the combo, so the remaining
    // indexes still equal the action codes.
    auto* pView =
        m_kUi.qtActionTemplateComboBox ? qobject_cast<QListView*>(m_kUi.qtActionTemplateComboBox->view()) : nullptr;
    if (!pView)
        return;
    QStringList kOffered;
    const int nRows = m_kUi.qtFGGoZBackFromZBrushTableWidget ? m_kUi.qtFGGoZBackFromZBrushTableWidget->rowCount() : 0;
    for (int r = 0; r < nRows && static_cast<size_t>(r) < kRows.GetCount(); ++r) {
        if (auto* pAction = CellOf<QComboBox>(r, kActionColumn)) {
            for (int n = 0; n < pAction->count(); ++n)
                kOffered << pAction->itemText(n);
        }
    }
    // Entry 4, the one for mixed actions, is not touched here.
    for (int nEntry = 0; nEntry <= 3; ++nEntry)
        pView->setRowHidden(nEntry, !kOffered.contains(QString::fromStdWString(TemplateActionText(nEntry))));
}

void ZBrushToFGDlg::UpdateActionTemplateUI()
{
    CWidgetSignalBlocker kBlocker;
    (void)kBlocker.Add(m_kUi.qtActionTemplateComboBox);
    int nEntry = 4;
    // With at least one record no more than one action can be shared, so the order is free. With
    // no records all_of is true at once and the first action listed, CreateAcc, is selected. Rows
    // that all have the action None end at 4 as well.
    for (EActionOption eAction :
         {EActionOption::CreateAcc, EActionOption::CreateCloth, EActionOption::CreateProp, EActionOption::Update}) {
        const bool bShared =
            std::all_of(m_kMeshInfos.begin(), m_kMeshInfos.end(),
                        [eAction](const CZBrushToFGMeshInfo& kRow) { return kRow.m_eAction == eAction; });
        if (bShared) {
            nEntry = static_cast<int>(eAction);
            break;
        }
    }
    if (m_kUi.qtActionTemplateComboBox)
        m_kUi.qtActionTemplateComboBox->setCurrentIndex(nEntry);
}

KT::Result ZBrushToFGDlg::CheckPoseSectionVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    const auto IsCharacterPart = [](ENodeType eType) {
        return eType == ENodeType(GozNodeType::Character1) || eType == ENodeType(GozNodeType::Character2) ||
               eType == ENodeType::CHARACTER_STANDARD_SERIES;
    };
    // Visibility depends on the target node type of every record, whatever its action; the
    // bind-pose decision below looks at targeted Update rows only.
    if (m_kUi.qtPoseGroupBox)
        m_kUi.qtPoseGroupBox->setVisible(std::any_of(kRows.begin(), kRows.end(), [&](const CZBrushToFGMeshInfo& kRow) {
            return IsCharacterPart(kRow.m_eTargetNodeType);
        }));
    // The first row with a deciding target ends the loop, so row order matters: a type 3 target
    // ahead of a character part selects the current pose and leaves the bind-pose button as it
    // was.
    for (const CZBrushToFGMeshInfo& kRow : kRows) {
        if (!IsTargetedUpdate(kRow))
            continue;
        const ENodeType eType = kRow.m_eTargetNodeType;
        if (eType == ENodeType(3)) {
            SetUiPoseOption(3);
            return KTS_OK;
        }
        if (!IsCharacterPart(eType))
            continue;
        std::wstring strBaseName, strName0, strName3;
        KT_RETURN_IF_FAILED(GetTargetBaseName(kRow, strBaseName));
        ZBrushToFG::m_pApp->Character()->GetBaseName3(strName3);
        ZBrushToFG::m_pApp->Character()->GetBaseName0(strName0);
        // What keeps the bind pose is a target of type CHARACTER_STANDARD_SERIES whose base name
        // is neither BaseName0 nor BaseName3.
        const bool bNoBindPose = strBaseName == strName3 || strBaseName == strName0 ||
                                 eType == ENodeType(GozNodeType::Character1) ||
                                 eType == ENodeType(GozNodeType::Character2);
        if (QRadioButton* pBind = m_kUi.qtBindPoseRadioButton) {
            if (bNoBindPose) {
                // The check has to move to the T-pose before the button is hidden. GetPoseOption
                // tests only whether the button is checked, so a hidden one would still yield 2.
                if (pBind->isChecked() && m_kUi.qtTPoseRadioButton)
                    m_kUi.qtTPoseRadioButton->setChecked(true);
                pBind->setEnabled(false);
                pBind->setVisible(false);
            } else {
                pBind->setEnabled(true);
                pBind->setVisible(true);
            }
        }
        return KTS_OK;
    }
    return KTS_OK;
}

void ZBrushToFGDlg::UpdatePoseOptionUI()
{
    if (!m_kUi.qtPoseGroupBox)
        return;
    const int nRows = m_kUi.qtFGGoZBackFromZBrushTableWidget ? m_kUi.qtFGGoZBackFromZBrushTableWidget->rowCount() : 0;
    // Starts true, so an empty table disables the section. A row without an action combo yields an
    // empty text and counts as not created. Example: "Create Acc" beside "Create Cloth" keeps the
    // section enabled.
    bool bAllCreated = true;
    for (int r = 0; r < nRows; ++r) {
        auto* pAction = CellOf<QComboBox>(r, kActionColumn);
        const QString strShown = pAction ? pAction->currentText() : QString();
        if (strShown != "Create Acc" && strShown != "Create Prop")
            bAllCreated = false;
    }
    m_kUi.qtPoseGroupBox->setEnabled(!bAllCreated);
}

void ZBrushToFGDlg::SetUiPoseOption(int32_t ePose)
{
    // All three are blocked because checking one button unchecks its neighbour, which would signal
    // too. No handler follows, so a caller that needs dependent controls updated must do that
    // itself.
    CWidgetSignalBlocker kBlocker;
    (void)kBlocker.Add(m_kUi.qtTPoseRadioButton);
    (void)kBlocker.Add(m_kUi.qtBindPoseRadioButton);
    (void)kBlocker.Add(m_kUi.qtCurrentPoseRadioButton);
    QRadioButton* pButton = ePose == 1   ? m_kUi.qtTPoseRadioButton
                            : ePose == 2 ? m_kUi.qtBindPoseRadioButton
                            : ePose == 3 ? m_kUi.qtCurrentPoseRadioButton
                                         : nullptr;
    if (pButton)
        pButton->setChecked(true);
}

int32_t ZBrushToFGDlg::GetPoseOption() const
{
    if (!ZBrushToFG::m_pApp || !CRefPtr<KT::CHandle>(ZBrushToFG::m_pApp->Avatar()->GetCurrentAvatar()))
        return 0;
    const auto IsChecked = [](const QRadioButton* pButton) { return pButton && pButton->isChecked(); };
    // The bind pose is tested first; it wins should more than one button report checked.
    if (IsChecked(m_kUi.qtBindPoseRadioButton))
        return 2;
    if (IsChecked(m_kUi.qtTPoseRadioButton))
        return 1;
    if (IsChecked(m_kUi.qtCurrentPoseRadioButton))
        return 3;
    return 1;
}

// Looks at the list of sizes, not at the chosen size index that GetTextureEnable tests.
bool ZBrushToFGDlg::CheckTextureComboBoxVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    return std::any_of(kRows.begin(), kRows.end(),
                       [](const CZBrushToFGMeshInfo& kRow) { return !kRow.m_kTextureSizes.IsEmpty(); });
}

KT::Result ZBrushToFGDlg::SetEyeElementCheckBoxState(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    std::wstring strName6;
    ZBrushToFG::m_pApp->Character()->GetBaseName6(strName6);
    bool bFound = false;
    for (const CZBrushToFGMeshInfo& kRow : kRows) {
        if (!IsTargetedUpdate(kRow))
            continue;
        std::wstring strBaseName;
        // A failure here returns before either box is touched, so both keep their earlier state.
        KT_RETURN_IF_FAILED(GetTargetBaseName(kRow, strBaseName));
        if (strBaseName == strName6) {
            bFound = true;
            break;
        }
    }
    QCheckBox* pTearline = m_kUi.qtAdjustTearlineCheckBox;
    QCheckBox* pOcclusion = m_kUi.qtAdjustEyeOcclusionCheckBox;
    // Both boxes are enabled again first, so that a box disabled for an earlier return does not
    // stay disabled for this one.
    for (QCheckBox* pBox : {pTearline, pOcclusion}) {
        if (pBox) {
            pBox->setVisible(bFound);
            if (bFound)
                pBox->setEnabled(true);
        }
    }
    if (!bFound)
        return KTS_OK;
    // An eye element that came back as a row is taken in as that row.
    const auto CameBack = [&](const std::wstring& strObject) {
        // The empty test is needed because find with an empty string succeeds at position 0 and
        // would match every row. The object's name may stand anywhere within the row's name.
        return !strObject.empty() && std::any_of(kRows.begin(), kRows.end(), [&](const CZBrushToFGMeshInfo& kRow) {
            return kRow.m_strName.find(strObject) != std::wstring::npos;
        });
    };
    if (pTearline && CameBack(GetMeshName(ENodeType::EyeElement51)))
        pTearline->setEnabled(false);
    if (pOcclusion && CameBack(GetMeshName(ENodeType::EyeElement50)))
        pOcclusion->setEnabled(false);
    return KTS_OK;
}

KT::Result ZBrushToFGDlg::IsAutoRigCheckBoxEnable(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    QCheckBox* pAutoRig = m_kUi.qtDoAutoRigBox;
    CQuorvaneInterface* pApp = ZBrushToFG::m_pApp;
    if (!pAutoRig || !pApp)
        return KTS_OK;
    // The reference is held for the whole function, as the queries below use the character.
    const CRefPtr<KT::CHandle> pAvatar = pApp->Avatar()->GetCurrentAvatar();
    if (!pAvatar) {
        pAutoRig->setVisible(false);
        return KTS_OK;
    }
    ENodeType eType = ENodeType::NONE;
    const bool bStandard =
        KTOK(pApp->Query()->GetNodeType(pAvatar.Get(), eType)) && eType == ENodeType::CHARACTER_STANDARD_SERIES;
    pAutoRig->setVisible(bStandard);
    bool bCanRig = false;
    KT_RETURN_IF_FAILED(pApp->Character()->CanAutoRig(pAvatar.Get(), bCanRig));
    KT::CArrayList<KT::CHandle*> kObjects;
    KT_RETURN_IF_FAILED(pApp->Query()->GetAccessoryInfo(pAvatar.Get(), kObjects, false));
    // A target outside the character's object list does not count, even when its row is an Update.
    const bool bTargetListed = std::any_of(kRows.begin(), kRows.end(), [&](const CZBrushToFGMeshInfo& kRow) {
        return IsTargetedUpdate(kRow) &&
               std::find(kObjects.begin(), kObjects.end(), kRow.GetTargetHandle()) != kObjects.end();
    });
    const bool bCurrentPose = m_kUi.qtCurrentPoseRadioButton && m_kUi.qtCurrentPoseRadioButton->isChecked();
    // Example: a standard character with a listed target and the T-pose chosen enables the box;
    // switching to the current pose disables it and the next step also clears its check.
    pAutoRig->setEnabled(bStandard && bTargetListed && !bCurrentPose);
    if (bCurrentPose)
        pAutoRig->setChecked(false);
    return KTS_OK;
}

// A missing host, a null character, a failed query and an empty result all give the same null, so
// the caller can't tell them apart and must test for it.
KT::CHandle* ZBrushToFGDlg::GetAvatarTeeth(KT::CHandle* pAvatar) const
{
    KT::CArrayList<KT::CHandle*> kTeeth;
    if (!ZBrushToFG::m_pApp || !pAvatar ||
        !KTOK(ZBrushToFG::m_pApp->Query()->GetChildrenByNodeType(pAvatar, ENodeType::Teeth37, true, kTeeth)) ||
        kTeeth.IsEmpty())
        return nullptr;
    return kTeeth[0];
}

} // namespace QV
