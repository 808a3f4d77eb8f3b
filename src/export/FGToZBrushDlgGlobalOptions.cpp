// The options above the table that act on every row, and the rules that recompute
// them from the rows.
#include "export/BaseModelNames.h"
#include "export/FGToZBrushDlg.h"
#include "export/GozNodeTypes.h"
#include "export/WidgetSignalBlocker.h"

#include "Quorvane/QuorvaneInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <vector>

#include "foundation/Guarded.h"

namespace QV {

namespace {

// Item indexes of the global combo boxes.
constexpr int TEMPLATE_CREATE = 0;
constexpr int TEMPLATE_RELINK = 1;
// Shown when the rows disagree. ResetTemplateCheckBox has no branch for it, so no row is switched
// to another action.
constexpr int TEMPLATE_MIXED = 2;
constexpr int TEXTURES_ALL = 0;
constexpr int TEXTURES_NONE = 1;
constexpr int TEXTURES_MIXED = 2;
// Indexes 0 to 6 below this one are the subdivision levels themselves, so a combo index can be
// stored as a level and a level used as an index.
constexpr int SUBDIV_AUTOMATIC = 7;
constexpr int SUBDIV_MIXED = 8;

// The index of a texture combo over the records that offer the texture.
int TextureIndex(const CGozExportMeshInfoList& kRecords, bool CGozExportMeshInfo::*pbNotOffered,
                 bool CGozExportMeshInfo::*pbExported)
{
    // Both flags start true and are only ever cleared, so with no record offering the texture the
    // result is TEXTURES_ALL. One exported and one unexported record clear both and give
    // TEXTURES_MIXED.
    bool bAll = true;
    bool bNone = true;
    for (const CGozExportMeshInfo& kRecord : kRecords) {
        if (kRecord.*pbNotOffered)
            continue;
        if (kRecord.*pbExported)
            bNone = false;
        else
            bAll = false;
    }
    if (bAll)
        return TEXTURES_ALL;
    return bNone ? TEXTURES_NONE : TEXTURES_MIXED;
}

} // namespace

// Applies the template choice to the rows whose active action is not Skip, then rebuilds the table
// and the controls that depend on the actions. The loop runs by index because
// DetectMeshSubdivLevel takes a row number.
void FGToZBrushDlg::ResetTemplateCheckBox(int nIndex)
{
    const bool bVellux = IsVelluxOn();
    for (size_t i = 0; i < m_kMeshInfos.GetCount(); ++i) {
        CGozExportMeshInfo& kRecord = m_kMeshInfos[i];
        if (kRecord.GetActiveAction() == EGozExportAction::Skip)
            continue;
        if (nIndex == TEMPLATE_RELINK) {
            kRecord.SelectAction(static_cast<int>(EGozExportAction::Relink));
            // A relinked row is locked, so OnSubdivComboBoxChanged passes it over until a Create
            // choice applies the rule again.
            kRecord.m_bSubdivLocked = true;
            m_kUi.qtCreateinNewLayerCheckBox->setEnabled(bVellux);
            m_kUi.qtCreateinNewLayerCheckBox->setChecked(m_bCreateInNewLayer);
        } else if (nIndex == TEMPLATE_CREATE) {
            kRecord.SelectAction(static_cast<int>(EGozExportAction::Create));
            kRecord.m_bSubdivLocked = IsLockedByRule(kRecord);
            // With Vellux off the level goes to 0, matching the index OnVelluxCheckBoxToggled
            // gives the subdivision combo in that state.
            if (bVellux)
                DetectMeshSubdivLevel(static_cast<int>(i));
            else
                kRecord.m_nSubdivLevel = 0;
            m_kUi.qtCreateinNewLayerCheckBox->setChecked(false);
            m_kUi.qtCreateinNewLayerCheckBox->setEnabled(false);
        }
        // Comes after both branches because it replaces the lock they set: a row that is not
        // checkable follows the rule even after Relink. It also runs for the mixed index.
        if (!kRecord.IsCheckable())
            kRecord.m_bSubdivLocked = IsLockedByRule(kRecord);
    }
    FillMeshTable(m_kMeshInfos);
    UpdateSubdivComboBox();
    (void)UpdateRelinkDefaultPolygroupCheckBox();
}

void FGToZBrushDlg::OnPolypaintComboBoxChanged(int nIndex)
{
    for (CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        // A row that does not offer the texture stays off even under "all". The mixed index
        // matches neither branch and leaves the rows as they are.
        if (nIndex == TEXTURES_ALL)
            kRecord.m_bExportDiffuse = !kRecord.m_bNoDiffuse;
        else if (nIndex == TEXTURES_NONE)
            kRecord.m_bExportDiffuse = false;
    }
    FillMeshTable(m_kMeshInfos);
}

void FGToZBrushDlg::OnNormalComboBoxChanged(int nIndex)
{
    for (CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        if (nIndex == TEXTURES_ALL)
            kRecord.m_bExportDisplacement = !kRecord.m_bNoNormal;
        else if (nIndex == TEXTURES_NONE)
            kRecord.m_bExportDisplacement = false;
    }
    FillMeshTable(m_kMeshInfos);
}

void FGToZBrushDlg::OnSubdivComboBoxChanged(int nIndex)
{
    for (size_t i = 0; i < m_kMeshInfos.GetCount(); ++i) {
        CGozExportMeshInfo& kRecord = m_kMeshInfos[i];
        if (kRecord.m_bSubdivLocked)
            continue;
        // Level indexes are stored directly, so index 4 gives each unlocked row level 4. Automatic
        // works out a level per row, and the mixed index 8 changes nothing.
        if (nIndex >= 0 && nIndex <= 6)
            kRecord.m_nSubdivLevel = nIndex;
        else if (nIndex == SUBDIV_AUTOMATIC)
            DetectMeshSubdivLevel(static_cast<int>(i));
    }
    FillMeshTable(m_kMeshInfos);
}

void FGToZBrushDlg::OnVelluxCheckBoxToggled()
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    // The index changes are not blocked: each combo whose index changes applies its
    // choice to every row through its own slot.
    if (IsVelluxOn()) {
        ui.qtPolypaintComboBox->setEnabled(true);
        // Qt reports an index change only when the index differs, so a combo already standing at
        // this choice does not touch the rows.
        ui.qtPolypaintComboBox->setCurrentIndex(TEXTURES_ALL);
        ui.qtNormalComboBox->setEnabled(true);
        ui.qtNormalComboBox->setCurrentIndex(TEXTURES_ALL);
        ui.qtSubdivComboBox->setEnabled(true);
        ui.qtSubdivComboBox->setCurrentIndex(SUBDIV_AUTOMATIC);
        // Turning Vellux on only makes the box available; it does not tick it again after the
        // other branch has cleared it.
        ui.qtConvertWrinkleDetailCheckBox->setEnabled(ui.qtCurrentPoseRadioButton->isChecked() &&
                                                      m_bPlusCharacterPicked && m_bWrinkleDetailAvailable);
    } else {
        ui.qtPolypaintComboBox->setCurrentIndex(TEXTURES_NONE);
        ui.qtPolypaintComboBox->setEnabled(false);
        ui.qtNormalComboBox->setCurrentIndex(TEXTURES_NONE);
        ui.qtNormalComboBox->setEnabled(false);
        ui.qtSubdivComboBox->setCurrentIndex(0);
        ui.qtSubdivComboBox->setEnabled(false);
        ui.qtConvertWrinkleDetailCheckBox->setChecked(false);
        ui.qtConvertWrinkleDetailCheckBox->setEnabled(false);
    }
    // Needed even though the slots refill the table themselves, since no slot runs when none of
    // the indexes changed.
    FillMeshTable(m_kMeshInfos);
}

// Works in the opposite direction to the combo slots: the rows are the source and the controls are
// set to match them.
void FGToZBrushDlg::UpdateGlobalOptionUi()
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    // Without the blocker, setting a combo here would run its slot and write the displayed choice
    // back into the rows being read.
    CWidgetSignalBlocker kBlocker;
    (void)kBlocker.Add(ui.qtTemplateComboBox);
    (void)kBlocker.Add(ui.qtPolypaintComboBox);
    (void)kBlocker.Add(ui.qtNormalComboBox);

    bool bAllCreate = true;
    bool bAllRelink = true;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        const EGozExportAction eActive = kRecord.GetActiveAction();
        bAllCreate = bAllCreate && eActive == EGozExportAction::Create;
        bAllRelink = bAllRelink && eActive == EGozExportAction::Relink;
    }
    // Relink is tested first, so an empty table, where both flags are still true, shows Relink.
    // One Create row beside one Skip row clears both flags and shows the mixed entry.
    const int nTemplate = bAllRelink ? TEMPLATE_RELINK : (bAllCreate ? TEMPLATE_CREATE : TEMPLATE_MIXED);
    ui.qtTemplateComboBox->setCurrentIndex(nTemplate);
    ui.qtCreateinNewLayerCheckBox->setChecked(nTemplate == TEMPLATE_CREATE ? false : m_bCreateInNewLayer);
    // Stays enabled for a mixed table, because at least one row is then something other than
    // Create.
    ui.qtCreateinNewLayerCheckBox->setEnabled(!bAllCreate);

    ui.qtPolypaintComboBox->setCurrentIndex(
        TextureIndex(m_kMeshInfos, &CGozExportMeshInfo::m_bNoDiffuse, &CGozExportMeshInfo::m_bExportDiffuse));
    ui.qtPolypaintComboBox->setVisible(!m_kHandOver.bExpressionMode);
    ui.qtPolypaintLabel->setVisible(!m_kHandOver.bExpressionMode);
    ui.qtNormalComboBox->setCurrentIndex(
        TextureIndex(m_kMeshInfos, &CGozExportMeshInfo::m_bNoNormal, &CGozExportMeshInfo::m_bExportDisplacement));
    ui.qtNormalComboBox->setVisible(!m_kHandOver.bExpressionMode);
    ui.qtNormalLabel->setVisible(!m_kHandOver.bExpressionMode);
    UpdateSubdivComboBox();
}

// Shows Automatic if each counted row has its automatic level, otherwise the level they share,
// otherwise the mixed entry. Automatic wins over a shared level: rows that all stand at their
// automatic 3 show Automatic, not 3.
void FGToZBrushDlg::UpdateSubdivComboBox()
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    CWidgetSignalBlocker kBlocker;
    (void)kBlocker.Add(ui.qtSubdivComboBox);

    // One counter per combo entry. The max guards the conversion to an unsigned size.
    std::vector<size_t> kBuckets(static_cast<size_t>(std::max(ui.qtSubdivComboBox->count(), 0)), 0);
    size_t nTakingPart = 0;
    bool bAllAutomatic = true;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        // Rows without subdivision support, and split character rows while something is split,
        // would otherwise spoil the agreement of the rest.
        if (!kRecord.m_bSubdivSupported || (IsSplitCharacterRecord(kRecord) && IsSomethingSplit()))
            continue;
        ++nTakingPart;
        // A negative level turns into a huge unsigned value and fails the bounds test below, so it
        // never indexes the counters.
        const size_t nLevel = static_cast<size_t>(kRecord.m_nSubdivLevel);
        if (nLevel < kBuckets.size())
            ++kBuckets[nLevel];
        KT::CHandle* pUnit = kRecord.m_kObjectList.IsEmpty() ? nullptr : kRecord.m_kObjectList[0];
        if (GetAutoSubdivLevel(kRecord.m_eNodeType, kRecord.m_pObject, pUnit) != kRecord.m_nSubdivLevel)
            bAllAutomatic = false;
    }
    ui.qtSubdivComboBox->setVisible(!m_kHandOver.bExpressionMode);
    ui.qtSubdivLabel->setVisible(!m_kHandOver.bExpressionMode);

    // The default for the case that neither test below finds agreement.
    ui.qtSubdivComboBox->setCurrentIndex(SUBDIV_MIXED);
    // Also true when no row took part, so such a table shows Automatic.
    if (bAllAutomatic) {
        ui.qtSubdivComboBox->setCurrentIndex(SUBDIV_AUTOMATIC);
        return;
    }
    for (size_t nLevel = 0; nLevel < kBuckets.size(); ++nLevel)
        if (kBuckets[nLevel] == nTakingPart) {
            ui.qtSubdivComboBox->setCurrentIndex(static_cast<int>(nLevel));
            return;
        }
}

// Picks the level from the node type; only the Character case asks the host, where the first base
// model name decides and a failed or empty query gives 0.
int FGToZBrushDlg::GetAutoSubdivLevel(ENodeType eType, KT::CHandle* pObject, KT::CHandle* pUnit)
{
    switch (NodeTypeValue(eType)) {
    case GozNodeType::Character: {
        KT::CArrayList<std::wstring> kBaseModels;
        (void)m_pApp->Query()->GetBaseModelName(pObject, kBaseModels);
        if (kBaseModels.IsEmpty() || !IsPlusBaseModel(kBaseModels[0]))
            return 0;
        return IsCurrentAvatarUnit(pUnit) ? 3 : 5;
    }
    case 5:
        return 3;
    case GozNodeType::Eye:
        return 4;
    case GozNodeType::TeethAndTongue:
        return 2;
    default:
        return 0;
    }
}

// Adjusts only the first standard series record whose first unit is not named like the current
// avatar, then redraws. Without an avatar name it returns before touching a row or the table.
KT::Result FGToZBrushDlg::UpdateSubdivFromBaseModel()
{
    return KT::Guarded([&]() -> KT::Result {
        std::wstring strAvatar;
        if (!GetCurrentAvatarName(strAvatar))
            return KTE_INVALIDDATA;
        for (CGozExportMeshInfo& kRecord : m_kMeshInfos) {
            if (kRecord.m_eNodeType != ENodeType::CHARACTER_STANDARD_SERIES || kRecord.m_kObjectList.IsEmpty() ||
                m_pApp->Query()->HandleName(kRecord.m_kObjectList[0]) == strAvatar)
                continue;
            if (IsSomethingSplit()) {
                kRecord.m_nSubdivLevel = 0;
                kRecord.m_bSubdivLocked = true;
            } else if (IsOlderBaseModel(kRecord.m_strBaseModelName)) {
                // Only the lock changes here; the level the row already has is kept.
                kRecord.m_bSubdivLocked = true;
            } else {
                kRecord.m_bSubdivLocked = kRecord.GetActiveAction() == EGozExportAction::Relink;
            }
            break;
        }
        FillMeshTable(m_kMeshInfos);
        UpdateSubdivComboBox();
        return KTS_OK;
    });
}

KT::Result FGToZBrushDlg::UpdateRelinkDefaultPolygroupCheckBox()
{
    return KT::Guarded([&]() -> KT::Result {
        QCheckBox& kBox = *m_kUi.qtRelinkDefaultPolygroupCheckBox;
        // The box is cleared before anything can fail, so a missing avatar name or no matching
        // record leaves it off and disabled.
        kBox.setEnabled(false);
        kBox.setChecked(false);
        std::wstring strAvatar;
        if (!GetCurrentAvatarName(strAvatar))
            return KTE_INVALIDDATA;
        for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
            if (kRecord.m_eNodeType != ENodeType::CHARACTER_STANDARD_SERIES || kRecord.m_kObjectList.IsEmpty() ||
                m_pApp->Query()->HandleName(kRecord.m_kObjectList[0]) == strAvatar ||
                !IsPlusBaseModel(kRecord.m_strBaseModelName))
                continue;
            if (kRecord.GetActiveAction() == EGozExportAction::Create) {
                // For Create the box is ticked but stays disabled, so the user sees the setting
                // and cannot change it. Another action enables it with the remembered choice.
                kBox.setChecked(true);
            } else {
                kBox.setEnabled(true);
                kBox.setChecked(m_bRelinkDefaultPolygroup);
            }
            break;
        }
        return KTS_OK;
    });
}

} // namespace QV
