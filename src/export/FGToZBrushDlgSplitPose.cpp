// Body split and pose: the split mask from the ten split boxes, the pose buttons and
// what the export run takes of both.
#include "export/BaseModelNames.h"
#include "export/FGToZBrushDlg.h"
#include "export/GozExportRun.h"
#include "export/GozNodeTypes.h"
#include "export/GozSplit.h"

#include "Quorvane/QuorvaneInterface.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

namespace QV {

namespace {

// These are object types from GetObjectTypeOfNodeType, not the node type values that
// UpdatePoseAndSplitUi compares. One matching record is enough for UpdateDialogState to set up the
// split and pose groups from the avatar instead of hiding them.
bool IsSplitPoseKind(int32_t nObjectType)
{
    return nObjectType == 1 || nObjectType == 3 || nObjectType == 14;
}

// Compares handles by address. A null pObject would match a null entry, so the caller tests the
// avatar for null first.
bool Contains(const KT::CArrayList<KT::CHandle*>& kList, const KT::CHandle* pObject)
{
    for (const KT::CHandle* p : kList)
        if (p == pObject)
            return true;
    return false;
}

// Checks the T-pose instead of a checked bind pose, then disables and hides the bind
// pose button.
void ReplaceBindPose(CFGtoZBrushDlgUiComponent& ui)
{
    // The check moves on before the button is hidden; otherwise the dialog could keep a chosen
    // pose that the user can no longer see or change.
    if (ui.qtBindPoseRadioButton->isChecked())
        ui.qtTPoseRadioButton->setChecked(true);
    ui.qtBindPoseRadioButton->setEnabled(false);
    ui.qtBindPoseRadioButton->setVisible(false);
}

} // namespace

// Builds the mask that IsSomethingSplit tests. Mouth and head skin checked give Mouth | SkinHead |
// RestOfBody; nothing checked gives RestOfBody alone.
int32_t FGToZBrushDlg::GetGozSplitState() const
{
    const CFGtoZBrushDlgUiComponent& ui = m_kUi;
    int32_t nMask = 0;
    const std::pair<QCheckBox*, int32_t> kParts[] = {
        {ui.qtEyewinkerCheckBox, EGozSplit::EyeWinker},     {ui.qtEyeSockerCheckBox, EGozSplit::EyeSocket},
        {ui.qtTearDuctsCheckBox, EGozSplit::TearDucts},     {ui.qtMouthCheckBox, EGozSplit::Mouth},
        {ui.qtFingerNailsCheckBox, EGozSplit::FingerNails}, {ui.qtToeNailsCheckBox, EGozSplit::ToeNails}};
    for (const auto& kPart : kParts)
        if (kPart.first->isChecked())
            nMask |= kPart.second;
    // Skin boxes must be enabled as well as checked, because UpdatePoseAndSplitUi disables them
    // for other generations without clearing their check marks.
    const std::pair<QCheckBox*, int32_t> kSkins[] = {{ui.qtSkinHeadCheckBox, EGozSplit::SkinHead},
                                                     {ui.qtSkinBodyCheckBox, EGozSplit::SkinBody},
                                                     {ui.qtSkinArmCheckBox, EGozSplit::SkinArm},
                                                     {ui.qtSkinLegCheckBox, EGozSplit::SkinLeg}};
    for (const auto& kSkin : kSkins)
        if (kSkin.first->isEnabled() && kSkin.first->isChecked())
            nMask |= kSkin.second;
    // The remainder of the body is a piece of its own until every skin bit is set. Head, body and
    // arm without leg still add RestOfBody; with leg too, nothing remains to add.
    if ((nMask & EGozSplit::AllSkins) != EGozSplit::AllSkins)
        nMask |= EGozSplit::RestOfBody;
    return nMask;
}

// A disabled group answers false whatever its boxes show, so check marks left from an earlier
// selection don't count.
bool FGToZBrushDlg::IsCheckSplitBodyMesh() const
{
    const CFGtoZBrushDlgUiComponent& ui = m_kUi;
    if (!ui.qtSplitBodyPartGroupBox->isEnabled())
        return false;
    for (const QCheckBox* pBox :
         {ui.qtEyewinkerCheckBox, ui.qtEyeSockerCheckBox, ui.qtTearDuctsCheckBox, ui.qtMouthCheckBox,
          ui.qtFingerNailsCheckBox, ui.qtToeNailsCheckBox, ui.qtSkinHeadCheckBox, ui.qtSkinBodyCheckBox,
          ui.qtSkinArmCheckBox, ui.qtSkinLegCheckBox})
        if (pBox->isChecked())
            return true;
    return false;
}

// One record that offers Relink keeps the template choice; an empty list hides it.
bool FGToZBrushDlg::IsHideRelinkTemplateComboBox(const CGozExportMeshInfoList& kRecords)
{
    for (const CGozExportMeshInfo& kRecord : kRecords)
        if (kRecord.HasAction(EGozExportAction::Relink))
            return false;
    return true;
}

// Answers from the names stored by the last successful PrepareSplitAndPose, not from the current
// state of the boxes.
bool FGToZBrushDlg::IsSplitAvatar(KT::CHandle* pObject) const
{
    return m_kSplit.IsSplitAvatar(pObject);
}

// Brings the dialog in line with m_kMeshInfos, the picked objects and the current avatar, so the
// records have to be in place before the call. The wrinkle box comes last because it depends on
// flags and a pose button settled earlier in the method.
void FGToZBrushDlg::UpdateDialogState()
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    IQueryService& kQuery = *m_pApp->Query();

    KT::CHandle* pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
    KT::CArrayList<KT::CHandle*> kPicked;
    (void)kQuery.GetPickedObjects(kPicked, true);
    // Splitting needs the current avatar itself among the picked objects; with no avatar, or with
    // just other objects picked, the group is disabled.
    ui.qtSplitBodyPartGroupBox->setEnabled(pAvatar && Contains(kPicked, pAvatar));

    const bool bRelinkable = !IsHideRelinkTemplateComboBox(m_kMeshInfos);
    if (auto* pList = qobject_cast<QListView*>(ui.qtTemplateComboBox->view()))
        pList->setRowHidden(1, !bRelinkable);
    // Not blocked: each change runs ResetTemplateCheckBox with the new index.
    ui.qtTemplateComboBox->setCurrentIndex(0);
    // Going through 0 makes 1 a real change even if the box already stood at 1. QComboBox sends no
    // signal for an unchanged index, so the slot would otherwise not run.
    if (bRelinkable)
        ui.qtTemplateComboBox->setCurrentIndex(1);
    UpdateGlobalOptionUi();

    // A single record with an action other than Skip enables the button; an empty list leaves it
    // disabled.
    bool bSendable = false;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos)
        if (kRecord.GetActiveAction() != EGozExportAction::Skip)
            bSendable = true;
    ui.qtGoZButton->setEnabled(bSendable);
    ui.qtScaleRatioCheckBox->setChecked(false);

    bool bKindFound = false;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        // Starts at 0, which is none of the accepted kinds, so a lookup that fails without writing
        // a value counts as no match.
        int32_t nObjectType = 0;
        (void)kQuery.GetObjectTypeOfNodeType(kRecord.m_eNodeType, nObjectType);
        if (IsSplitPoseKind(nObjectType)) {
            bKindFound = true;
            break;
        }
    }

    // Both flags are cleared first, since the loop sets them just for the first standard series
    // character with a plus base model and then stops. Later characters have no say.
    m_bPlusCharacterPicked = false;
    m_bWrinkleDetailAvailable = false;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        if (kRecord.m_eNodeType != ENodeType::CHARACTER_STANDARD_SERIES || !IsPlusBaseModel(kRecord.m_strBaseModelName))
            continue;
        m_bPlusCharacterPicked = true;
        KT::CArrayList<KT::CHandle*> kState;
        (void)kQuery.GetObjectState(kRecord.m_pObject, kState);
        // The character still counts as picked here, but without a state there is no material
        // image to ask, so wrinkle detail stays unavailable.
        if (kState.IsEmpty())
            break;
        // The results are ignored, so the null start value is what tells whether an object came
        // back. Each one obtained is released once, the attached object before its image.
        IMaterialImage* pImage = nullptr;
        (void)m_pApp->Image()->GetMaterialImage(pImage, kState[0], 0);
        if (pImage) {
            IAttachedObject* pAttached = nullptr;
            (void)pImage->GetAttachedObject(pAttached);
            if (pAttached) {
                m_bWrinkleDetailAvailable = pAttached->GetFlag();
                pAttached->Release();
            }
            pImage->Release();
        }
        break;
    }

    if (bKindFound) {
        UpdatePoseAndSplitUi(m_pApp->Avatar()->GetCurrentAvatar());
    } else {
        // Hiding alone would not be enough: IsCheckSplitBodyMesh looks at the enabled state, so
        // the group is disabled too.
        ui.qtSplitBodyPartGroupBox->setVisible(false);
        ui.qtSplitBodyPartGroupBox->setEnabled(false);
        ui.qtPoseGroupBox->setVisible(false);
    }

    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{ui.qtConvertWrinkleDetailCheckBox, ui.qtCreateinNewLayerCheckBox,
                                         ui.qtRelinkDefaultPolygroupCheckBox, ui.qtVelluxCheckBox})
        pWidget->setVisible(!m_kHandOver.bExpressionMode);
    (void)UpdateRelinkDefaultPolygroupCheckBox();

    // Has to follow UpdatePoseAndSplitUi, which may itself switch to the current pose. When a
    // condition fails the box is also unchecked, so no stale choice remains.
    const bool bWrinkle =
        m_bPlusCharacterPicked && m_bWrinkleDetailAvailable && ui.qtCurrentPoseRadioButton->isChecked();
    ui.qtConvertWrinkleDetailCheckBox->setEnabled(bWrinkle);
    if (!bWrinkle)
        ui.qtConvertWrinkleDetailCheckBox->setChecked(false);
}

void FGToZBrushDlg::UpdatePoseAndSplitUi(KT::CHandle* pAvatar)
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    // Stays -1 without an avatar or when the lookup fails. The split group is then hidden and,
    // outside expression mode, the pose group keeps its state.
    int32_t nType = -1;
    ENodeType eType = ENodeType::NONE;
    if (pAvatar && KTOK(m_pApp->Query()->GetNodeType(pAvatar, eType)))
        nType = NodeTypeValue(eType);
    ui.qtSplitBodyPartGroupBox->setVisible(nType == GozNodeType::Character);

    std::wstring strGeneration;
    if (pAvatar)
        (void)m_pApp->Content()->GetCharacterGeneration(pAvatar, strGeneration);
    std::wstring strBase6;
    m_pApp->Character()->GetBaseName6(strBase6);
    const bool bSkins = strGeneration == strBase6;
    for (QCheckBox* pSkin : {ui.qtSkinHeadCheckBox, ui.qtSkinBodyCheckBox, ui.qtSkinArmCheckBox, ui.qtSkinLegCheckBox})
        pSkin->setEnabled(bSkins);

    // Expression mode fixes the current pose and leaves before the branches below can show the
    // pose group again.
    if (m_kHandOver.bExpressionMode) {
        ui.qtCurrentPoseRadioButton->setChecked(true);
        ui.qtPoseGroupBox->setVisible(false);
        return;
    }
    if (nType == GozNodeType::Character) {
        ui.qtPoseGroupBox->setVisible(true);
        std::wstring strBase3;
        std::wstring strBase0;
        m_pApp->Character()->GetBaseName3(strBase3);
        m_pApp->Character()->GetBaseName0(strBase0);
        // Avatars of these two generations get the T-pose in place of the bind pose. The other
        // branch restores the button, which an earlier avatar may have hidden.
        if (strGeneration == strBase3 || strGeneration == strBase0) {
            ReplaceBindPose(ui);
        } else {
            ui.qtBindPoseRadioButton->setEnabled(true);
            ui.qtBindPoseRadioButton->setVisible(true);
        }
    } else if (nType == GozNodeType::Character1 || nType == GozNodeType::Character2) {
        ReplaceBindPose(ui);
        ui.qtPoseGroupBox->setVisible(true);
    } else if (nType == 3) {
        // For this type the current pose is the one choice left, so it is checked before the bind
        // pose button and the whole group disappear.
        ui.qtCurrentPoseRadioButton->setChecked(true);
        ui.qtBindPoseRadioButton->setEnabled(false);
        ui.qtBindPoseRadioButton->setVisible(false);
        ui.qtPoseGroupBox->setVisible(false);
    }
}

KT::Result FGToZBrushDlg::PrepareSplitAndPose()
{
    // The run fills locals, and the members change after it succeeds. A failure returns early and
    // leaves the previous split names and pose option as a matching pair.
    CGozSplitNames kSplit;
    int32_t ePose = EGozPoseOption::NoPose;
    KT_RETURN_IF_FAILED(CGozExportRun::PrepareSplitAndPose(m_pApp, ChoicesFromUi(), kSplit, ePose));
    m_kSplit = std::move(kSplit);
    m_ePoseOption = ePose;
    return KTS_OK;
}

} // namespace QV
