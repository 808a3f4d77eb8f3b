// The export table: one row per record with its action, textures, subdivision, face
// count, smoothing and remark.
#include "export/BaseModelNames.h"
#include "export/FGToZBrushDlg.h"
#include "export/GozActionTexts.h"
#include "export/GozNodeTypes.h"
#include "export/GozSplit.h"
#include "export/WidgetSignalBlocker.h"

#include "Quorvane/QuorvaneInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTableWidget>

#include <cmath>

namespace QV {

namespace {

// FillMeshTable hides the columns from COLUMN_DIFFUSE to COLUMN_SMOOTH as one range, so a new
// column placed between them is hidden in expression mode too.
enum EColumn
{
    COLUMN_NAME = 0,
    COLUMN_ACTION = 1,
    COLUMN_DIFFUSE = 2,
    COLUMN_DISPLACEMENT = 3,
    COLUMN_SUBDIV = 4,
    COLUMN_FACES = 5,
    COLUMN_SMOOTH = 6,
    COLUMN_REMARK = 7,
};

// The global subdivision combo's last two items (automatic, mixed) are not levels.
constexpr int GLOBAL_SUBDIV_EXTRA_ITEMS = 2;

QTableWidgetItem* NewTextItem(const QString& strText)
{
    auto* pItem = new QTableWidgetItem(strText);
    pItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pItem;
}

// A check box centred in a cell container; the row code finds it as the first item of
// the container's layout.
QCheckBox* NewCellCheckBox(QTableWidget& kTable, int nRow, int nColumn)
{
    // The table takes ownership of the container through setCellWidget, and the layout makes the
    // box a child of the container. Removing the row therefore deletes both.
    auto* pContainer = new QWidget(&kTable);
    auto* pLayout = new QHBoxLayout(pContainer);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pBox = new QCheckBox();
    pLayout->addWidget(pBox, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    kTable.setCellWidget(nRow, nColumn, pContainer);
    return pBox;
}

// Gives null when the cell was not filled, as in expression mode, and the row slots use that to
// stop early.
QCheckBox* CellCheckBox(QTableWidget& kTable, int nRow, int nColumn)
{
    QWidget* pContainer = kTable.cellWidget(nRow, nColumn);
    QLayout* pLayout = pContainer ? pContainer->layout() : nullptr;
    QLayoutItem* pItem = pLayout ? pLayout->itemAt(0) : nullptr;
    return pItem ? qobject_cast<QCheckBox*>(pItem->widget()) : nullptr;
}

// An action beyond the name table gives an empty text instead of an out of range read.
QString ActionName(EGozExportAction eAction)
{
    const size_t nIndex = static_cast<size_t>(eAction);
    return nIndex < g_kGozActionNames.GetCount() ? QString::fromStdWString(g_kGozActionNames[nIndex]) : QString();
}

// The first test takes in every value from Character1 to Character, so a node type numbered
// between them counts as well.
bool IsCharacterLikeType(ENodeType eType)
{
    const int32_t n = NodeTypeValue(eType);
    return (n >= GozNodeType::Character1 && n <= GozNodeType::Character) || n == GozNodeType::Eye ||
           n == GozNodeType::TeethAndTongue || n == GozNodeType::EyeOcclusion || n == GozNodeType::Tearline;
}

} // namespace

bool FGToZBrushDlg::IsVelluxOn() const
{
    return m_kUi.qtVelluxCheckBox->isChecked();
}

// RestOfBody alone is the mask with no part chosen. Mouth gives Mouth | RestOfBody and all four
// skins drop RestOfBody; both differ from it and count as split.
bool FGToZBrushDlg::IsSomethingSplit() const
{
    return GetGozSplitState() != EGozSplit::RestOfBody;
}

// The tongue is told apart by its object name, with case respected, so a renamed object can change
// the answer.
bool FGToZBrushDlg::IsSplitCharacterRecord(const CGozExportMeshInfo& kRecord) const
{
    return kRecord.m_eNodeType == ENodeType::CHARACTER_STANDARD_SERIES &&
           kRecord.m_strObjectName.find(L"Tongue") == std::wstring::npos;
}

// A split fixes the level of the character's own records even where subdivision is supported;
// other records depend on their support flag alone.
bool FGToZBrushDlg::IsLockedByRule(const CGozExportMeshInfo& kRecord) const
{
    if (IsSplitCharacterRecord(kRecord))
        return IsSomethingSplit() || !kRecord.m_bSubdivSupported;
    return !kRecord.m_bSubdivSupported;
}

// Row n stands for record n, so the table and m_kMeshInfos must keep the same order. Negative rows
// and rows past the end give null, which the slots test.
CGozExportMeshInfo* FGToZBrushDlg::RecordOfRow(int nRow)
{
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_kMeshInfos.GetCount())
        return nullptr;
    return &m_kMeshInfos[static_cast<size_t>(nRow)];
}

// Counts the faces of the owners of the record's objects, then scales the sum by the record's
// level. A changed level needs a new call for the cell to follow.
QString FGToZBrushDlg::FaceCountText(const CGozExportMeshInfo& kRecord)
{
    KT::CArrayList<uint64_t> kOwners;
    for (KT::CHandle* pObject : kRecord.m_kObjectList) {
        uint64_t nOwner = 0;
        (void)m_pApp->Query()->GetOwnerObject(pObject, nOwner);
        (void)kOwners.Add(nOwner);
    }
    int32_t nFaces = 0;
    (void)m_pApp->Query()->GetFaceCount(kOwners, nFaces);
    // Each level splits a face into four: 1,000 faces at level 3 show as 64 * 1,000 = 64,000. The
    // factor is 64 bits wide because a million faces at level 6 give 4,096,000,000, too many for
    // 32 bits.
    const auto nFactor = static_cast<int64_t>(std::pow(4.0, kRecord.m_nSubdivLevel));
    return QString::number(nFactor * nFaces);
}

bool FGToZBrushDlg::GetCurrentAvatarName(std::wstring& strName)
{
    // This call hands out a reference that has to be released, and the name is copied before that.
    // Without an avatar strName keeps its old content.
    IAvatarObject* pAvatar = m_pApp->Avatar()->GetCurrentAvatarRef();
    if (!pAvatar)
        return false;
    strName = pAvatar->GetName();
    pAvatar->Release();
    return true;
}

// Matches by name rather than by handle, so another unit with the avatar's name is taken for the
// avatar. Without an avatar the name is not compared.
bool FGToZBrushDlg::IsCurrentAvatarUnit(KT::CHandle* pUnit)
{
    std::wstring strAvatar;
    return GetCurrentAvatarName(strAvatar) && m_pApp->Query()->HandleName(pUnit) == strAvatar;
}

void FGToZBrushDlg::SetRemarkCell(int nRow, const CGozExportMeshInfo& kRecord, bool bAllRemarksOfCharacters)
{
    size_t nRemark = static_cast<size_t>(kRecord.GetActiveInfo());
    // Character-like records show entry 0 in place of the automatic rename remark. FillMeshTable
    // suppresses just that one; OnRowActionChanged passes true and suppresses whatever remark they
    // have.
    if (IsCharacterLikeType(kRecord.m_eNodeType) &&
        (bAllRemarksOfCharacters || kRecord.GetActiveInfo() == EGozExportActionInfo::AutoRename))
        nRemark = 0;
    const QString strRemark = nRemark < g_kGozActionInfoTexts.GetCount()
                                  ? QString::fromStdWString(g_kGozActionInfoTexts[nRemark])
                                  : QString();
    QTableWidgetItem* pItem = NewTextItem(strRemark);
    pItem->setToolTip(strRemark);
    m_kUi.qtFGGoZToZBrushTableWidget->setItem(nRow, COLUMN_REMARK, pItem);
}

// Rebuilds the table from nothing, since setRowCount(0) also deletes the cell widgets and, with
// them, their connections. Expression mode creates no cells for the hidden columns, so code
// reading those cells must expect null.
void FGToZBrushDlg::FillMeshTable(const CGozExportMeshInfoList& kRecords)
{
    QTableWidget& kTable = *m_kUi.qtFGGoZToZBrushTableWidget;
    QComboBox& kGlobalSubdiv = *m_kUi.qtSubdivComboBox;
    kTable.setRowCount(0);
    for (int nColumn = COLUMN_DIFFUSE; nColumn <= COLUMN_SMOOTH; ++nColumn)
        kTable.setColumnHidden(nColumn, m_kHandOver.bExpressionMode);

    for (size_t i = 0; i < kRecords.GetCount(); ++i) {
        const CGozExportMeshInfo& kRecord = kRecords[i];
        const int nRow = static_cast<int>(i);
        const EGozExportAction eActive = kRecord.GetActiveAction();
        // Each row has its own blocker, and an input widget joins it before it gets items or a
        // value, so that filling the row raises no signals.
        CWidgetSignalBlocker kBlocker;
        kTable.insertRow(nRow);
        kTable.setItem(nRow, COLUMN_NAME, NewTextItem(QString::fromStdWString(kRecord.m_strObjectName)));

        auto* pAction = new QComboBox();
        (void)kBlocker.Add(pAction);
        // The combo lists the offered actions alone, so m_nActionMapIndex is a position in that
        // shorter list, not an EGozExportAction value. OnRowActionChanged reads position 0 as
        // Create and 1 as Relink, which ties it to this order.
        if (kRecord.IsCheckable()) {
            for (size_t k = 0; k < g_kGozActionNames.GetCount(); ++k)
                if (kRecord.HasAction(static_cast<EGozExportAction>(k)))
                    pAction->addItem(QString::fromStdWString(g_kGozActionNames[k]));
            pAction->setCurrentIndex(kRecord.m_nActionMapIndex);
        } else {
            pAction->addItem(ActionName(eActive));
            pAction->setEnabled(false);
        }
        // In expression mode the row's action is not the user's to choose: the combo
        // shows the action that will be used.
        if (eActive == EGozExportAction::Skip || m_kHandOver.bExpressionMode)
            pAction->setEnabled(false);
        kTable.setCellWidget(nRow, COLUMN_ACTION, pAction);
        // With the combo as context the connection ends when the combo is deleted. The lambda
        // holds the row number, which is valid while rows are not moved or inserted above.
        connect(pAction, QOverload<int>::of(&QComboBox::currentIndexChanged), pAction,
                [this, nRow](int) { OnRowActionChanged(nRow); });

        if (!m_kHandOver.bExpressionMode) {
            const bool bVellux = IsVelluxOn();
            QCheckBox* pDiffuse = NewCellCheckBox(kTable, nRow, COLUMN_DIFFUSE);
            (void)kBlocker.Add(pDiffuse);
            // A record without a diffuse texture shows an unchecked box, while its own
            // m_bExportDiffuse stays as it was.
            pDiffuse->setChecked(kRecord.m_bExportDiffuse && !kRecord.m_bNoDiffuse);
            pDiffuse->setEnabled(!kRecord.m_bNoDiffuse && bVellux);
            // QCheckBox sends clicked for user input but not for setChecked, so code that updates
            // the box does not write to the record through this slot.
            connect(pDiffuse, &QCheckBox::clicked, pDiffuse, [this, nRow](bool bChecked) {
                if (CGozExportMeshInfo* pRecord = RecordOfRow(nRow))
                    pRecord->m_bExportDiffuse = bChecked;
                UpdateGlobalOptionUi();
            });

            QCheckBox* pDisplacement = NewCellCheckBox(kTable, nRow, COLUMN_DISPLACEMENT);
            (void)kBlocker.Add(pDisplacement);
            pDisplacement->setChecked(kRecord.m_bExportDisplacement && !kRecord.m_bNoNormal);
            pDisplacement->setEnabled(!kRecord.m_bNoNormal && bVellux);
            connect(pDisplacement, &QCheckBox::clicked, pDisplacement, [this, nRow](bool bChecked) {
                if (CGozExportMeshInfo* pRecord = RecordOfRow(nRow))
                    pRecord->m_bExportDisplacement = bChecked;
                UpdateGlobalOptionUi();
            });

            auto* pSubdiv = new QComboBox();
            (void)kBlocker.Add(pSubdiv);
            // Leaving out the two extra items makes an item's index equal to its level: nine
            // global items would give indexes 0 to 6.
            for (int k = 0; k < kGlobalSubdiv.count() - GLOBAL_SUBDIV_EXTRA_ITEMS; ++k)
                pSubdiv->addItem(kGlobalSubdiv.itemText(k), k);
            pSubdiv->setCurrentIndex(kRecord.m_nSubdivLevel);
            // A locked row shows its reason in place of the level, by changing the text of the
            // current item and not its index. Missing support wins over Relink, and Relink over a
            // split. A split row at level 0 shows 1.
            if (kRecord.m_bSubdivLocked) {
                if (!kRecord.m_bSubdivSupported)
                    pSubdiv->setItemText(kRecord.m_nSubdivLevel, tr("Not supported"));
                else if (eActive == EGozExportAction::Relink)
                    pSubdiv->setItemText(kRecord.m_nSubdivLevel, tr("Current"));
                else if (IsSplitCharacterRecord(kRecord) && IsSomethingSplit())
                    pSubdiv->setItemText(kRecord.m_nSubdivLevel, QString::number(kRecord.m_nSubdivLevel + 1));
            }
            pSubdiv->setEnabled(!kRecord.m_bSubdivLocked && bVellux);
            kTable.setCellWidget(nRow, COLUMN_SUBDIV, pSubdiv);
            connect(pSubdiv, QOverload<int>::of(&QComboBox::currentIndexChanged), pSubdiv,
                    [this, nRow](int) { OnRowSubdivChanged(nRow); });

            // Relink and Skip rows show no face count.
            const QString strFaces = eActive == EGozExportAction::Relink || eActive == EGozExportAction::Skip
                                         ? QString()
                                         : FaceCountText(kRecord);
            kTable.setItem(nRow, COLUMN_FACES, NewTextItem(strFaces));

            QCheckBox* pSmooth = NewCellCheckBox(kTable, nRow, COLUMN_SMOOTH);
            (void)kBlocker.Add(pSmooth);
            // Smoothing needs a level above 0, a normal and Vellux switched on, and is off for
            // Relink. If one is missing the box is shown unchecked, but the record keeps its
            // m_bSmooth.
            const bool bSmoothEnabled =
                !kRecord.m_bNoNormal && kRecord.m_nSubdivLevel > 0 && eActive != EGozExportAction::Relink && bVellux;
            pSmooth->setEnabled(bSmoothEnabled);
            pSmooth->setChecked(bSmoothEnabled && kRecord.m_bSmooth);
            connect(pSmooth, &QCheckBox::clicked, pSmooth, [this, nRow](bool bChecked) {
                if (CGozExportMeshInfo* pRecord = RecordOfRow(nRow))
                    pRecord->m_bSmooth = bChecked;
                UpdateGlobalOptionUi();
            });
        }
        SetRemarkCell(nRow, kRecord, false);
    }
    // Each column as wide as its header and its cells.
    kTable.resizeColumnsToContents();
}

// Carries a new action through the record first and the row's widgets after it, then refreshes the
// remark and the global options, which depend on the result.
void FGToZBrushDlg::OnRowActionChanged(int nRow)
{
    QTableWidget& kTable = *m_kUi.qtFGGoZToZBrushTableWidget;
    auto* pAction = qobject_cast<QComboBox*>(kTable.cellWidget(nRow, COLUMN_ACTION));
    auto* pSubdiv = qobject_cast<QComboBox*>(kTable.cellWidget(nRow, COLUMN_SUBDIV));
    QTableWidgetItem* pFaces = kTable.item(nRow, COLUMN_FACES);
    QCheckBox* pSmooth = CellCheckBox(kTable, nRow, COLUMN_SMOOTH);
    CGozExportMeshInfo* pRecord = RecordOfRow(nRow);
    // In expression mode the smoothing cell does not exist, so the slot ends here without touching
    // the record.
    if (!pSmooth || !pAction || !pSubdiv || !pFaces || !pRecord)
        return;
    const bool bVellux = IsVelluxOn();
    const int nIndex = pAction->currentIndex();
    // Relink locks the level and turns smoothing off in both box and record. The level number
    // itself is kept; just the item text changes, and the Create branch puts the number back.
    if (nIndex == 1) {
        pRecord->SelectAction(static_cast<int>(EGozExportAction::Relink));
        pRecord->m_bSubdivLocked = true;
        pSubdiv->setEnabled(false);
        pSubdiv->setItemText(pSubdiv->currentIndex(), tr("Current"));
        pFaces->setText(QString());
        pSmooth->setEnabled(false);
        pSmooth->setChecked(false);
        pRecord->m_bSmooth = false;
    } else if (nIndex == 0) {
        pRecord->SelectAction(static_cast<int>(EGozExportAction::Create));
        pRecord->m_bSubdivLocked = IsLockedByRule(*pRecord);
        // This zero lasts where DetectMeshSubdivLevel leaves the level alone, as it does for a
        // base model that is neither plus nor older.
        if (IsSplitCharacterRecord(*pRecord) && (IsSomethingSplit() || !bVellux))
            pRecord->m_nSubdivLevel = 0;
        pSubdiv->setEnabled(!pRecord->m_bSubdivLocked && bVellux);
        if (!pRecord->m_bSubdivSupported) {
            pSubdiv->setItemText(pSubdiv->currentIndex(), tr("Not supported"));
            pRecord->m_nSubdivLevel = 0;
        } else {
            // Overwrites a text such as "Current" with the item's number, index 2 becoming "3". It
            // must come before the index changes, or the wrong item would be restored.
            pSubdiv->setItemText(pSubdiv->currentIndex(), QString::number(pSubdiv->currentIndex() + 1));
            if (bVellux)
                DetectMeshSubdivLevel(nRow);
            else
                pRecord->m_nSubdivLevel = 0;
            // Not blocked: the row's subdivision slot runs when the index changes.
            pSubdiv->setCurrentIndex(pRecord->m_nSubdivLevel);
            // The row's slot may have run in between and written to the record, so it is fetched
            // again before its level is used.
            pRecord = RecordOfRow(nRow);
        }
        pFaces->setText(FaceCountText(*pRecord));
        // Choosing Create turns smoothing on for a level above 0 and off at 0, replacing the
        // earlier choice in the record.
        pSmooth->setEnabled(pRecord->m_nSubdivLevel > 0);
        pSmooth->setChecked(pSmooth->isEnabled());
        pRecord->m_bSmooth = pSmooth->isChecked();
    }
    SetRemarkCell(nRow, *pRecord, true);
    UpdateGlobalOptionUi();
    (void)UpdateRelinkDefaultPolygroupCheckBox();
}

// Runs for user changes and for the index set by OnRowActionChanged. Indexes 0 to 6 are levels; 7
// asks for detection, and other values leave the level unchanged.
void FGToZBrushDlg::OnRowSubdivChanged(int nRow)
{
    QTableWidget& kTable = *m_kUi.qtFGGoZToZBrushTableWidget;
    auto* pSubdiv = qobject_cast<QComboBox*>(kTable.cellWidget(nRow, COLUMN_SUBDIV));
    CGozExportMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pSubdiv || !pRecord)
        return;
    const int nIndex = pSubdiv->currentIndex();
    if (nIndex >= 0 && nIndex <= 6)
        pRecord->m_nSubdivLevel = nIndex;
    else if (nIndex == 7)
        DetectMeshSubdivLevel(nRow);
    QCheckBox* pSmooth = CellCheckBox(kTable, nRow, COLUMN_SMOOTH);
    if (!pSmooth)
        return;
    const EGozExportAction eActive = pRecord->GetActiveAction();
    pSmooth->setEnabled(pRecord->m_nSubdivLevel > 0 && eActive != EGozExportAction::Relink);
    // The record's m_bSmooth is read but not written. Going to level 0 unchecks the box, and going
    // back to level 2 restores the earlier choice.
    pSmooth->setChecked(pSmooth->isEnabled() && pRecord->m_bSmooth);
    if (QTableWidgetItem* pFaces = kTable.item(nRow, COLUMN_FACES))
        pFaces->setText(eActive == EGozExportAction::Relink || eActive == EGozExportAction::Skip
                            ? QString()
                            : FaceCountText(*pRecord));
    UpdateGlobalOptionUi();
}

// Writes the level to the record and touches no widget, so the caller has to update the combo,
// face count and smoothing.
void FGToZBrushDlg::DetectMeshSubdivLevel(int nRow)
{
    CGozExportMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pRecord)
        return;
    switch (NodeTypeValue(pRecord->m_eNodeType)) {
    case GozNodeType::Character: {
        KT::CArrayList<std::wstring> kBaseModels;
        (void)m_pApp->Query()->GetBaseModelName(pRecord->m_pObject, kBaseModels);
        const std::wstring strBaseModel = kBaseModels.IsEmpty() ? std::wstring() : kBaseModels[0];
        // For a plus base model the current avatar's own unit gets 3. Another unit gets 5, or 0
        // while something is split. A model that is neither plus nor older keeps its level.
        if (IsPlusBaseModel(strBaseModel)) {
            KT::CHandle* pUnit = pRecord->m_kObjectList.IsEmpty() ? nullptr : pRecord->m_kObjectList[0];
            if (IsCurrentAvatarUnit(pUnit))
                pRecord->m_nSubdivLevel = 3;
            else
                pRecord->m_nSubdivLevel = IsSomethingSplit() ? 0 : 5;
        } else if (IsOlderBaseModel(strBaseModel)) {
            pRecord->m_nSubdivLevel = 0;
        }
        break;
    }
    case 31:
    case GozNodeType::EyeOcclusion:
    case GozNodeType::Tearline:
    case GozNodeType::Conformed52:
    case GozNodeType::Conformed53:
    case GozNodeType::Conformed54:
        pRecord->m_nSubdivLevel = 0;
        break;
    // By the rule in FaceCountText, level 4 multiplies the faces by 256, level 2 for teeth and
    // tongue by 16, and the default level 3 by 64.
    case GozNodeType::Eye:
        pRecord->m_nSubdivLevel = 4;
        break;
    case GozNodeType::TeethAndTongue:
        pRecord->m_nSubdivLevel = 2;
        break;
    default:
        pRecord->m_nSubdivLevel = 3;
        break;
    }
}

} // namespace QV
