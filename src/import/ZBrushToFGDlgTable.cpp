// The import dialog's table: one row per returned record, its cell widgets set from
// the record and the handlers that write each change back.
#include "import/ZBrushToFGDlg.h"

#include "export/WidgetSignalBlocker.h"

#include "Quorvane/QuorvaneInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace QV {

namespace {

// The positions of the cells in each row. ZBrushToFGDlgControls.cpp repeats 1, 3 and 5, so a moved
// column must be changed there too.
enum EColumn
{
    kNameColumn = 0,
    kActionColumn = 1,
    kTargetColumn = 2,
    kMeshColumn = 3,
    kCountColumn = 4,
    kTextureColumn = 5,
    kTextureSizeColumn = 6,
};

// Key under which CreateTable stores the material group on a texture box and ToggleTextureCheckBox
// reads it back.
const char* const kMaterialGroupProperty = "MaterialGroup";

QString ToQt(const std::wstring& strText)
{
    return QString::fromStdWString(strText);
}

} // namespace

// Null when the table is missing, the cell has no widget or the widget has another type. Rows
// without texture options have no widgets in columns 5 and 6, so callers must test the result.
template <typename TWidget>
TWidget* ZBrushToFGDlg::CellOf(int nRow, int nColumn) const
{
    QTableWidget* pTable = m_kUi.qtFGGoZBackFromZBrushTableWidget;
    return pTable ? qobject_cast<TWidget*>(pTable->cellWidget(nRow, nColumn)) : nullptr;
}

// The controls (ZBrushToFGDlgControls.cpp) look up these cells too; an optimised build
// would otherwise emit no out-of-line copy for them.
template QCheckBox* ZBrushToFGDlg::CellOf<QCheckBox>(int nRow, int nColumn) const;
template QComboBox* ZBrushToFGDlg::CellOf<QComboBox>(int nRow, int nColumn) const;

// The action combos are filled with these same untranslated texts; a translated entry would give
// -1 here and the record would keep its old action.
int ZBrushToFGDlg::GetActionOption(const std::wstring& strText)
{
    for (int nAction = 0; nAction <= static_cast<int>(EActionOption::None); ++nAction) {
        if (strText == GetActionText(static_cast<EActionOption>(nAction)))
            return nAction;
    }
    return -1;
}

std::wstring ZBrushToFGDlg::GetStringByActionOption(const EActionOption& eAction)
{
    return GetActionText(eAction);
}

std::wstring ZBrushToFGDlg::GetTextureOptionName(int nValue)
{
    // Tested first because the custom marker is itself above 0 and would otherwise be shown as a
    // size. A plain value such as 1024 gives "1024 x 1024".
    if (nValue == kTextureSizeCustom)
        return L"Custom";
    if (nValue > 0)
        return std::to_wstring(nValue) + L" x " + std::to_wstring(nValue);
    return L"Original";
}

// The pointer leads into m_kMeshInfos and holds only while that array is not resized. Both the
// table and the record array bound the row, so neither may be shorter for a row to count.
CZBrushToFGMeshInfo* ZBrushToFGDlg::RecordOfRow(int nRow)
{
    const QTableWidget* pTable = m_kUi.qtFGGoZBackFromZBrushTableWidget;
    if (!pTable || nRow < 0 || nRow >= pTable->rowCount() || static_cast<size_t>(nRow) >= m_kMeshInfos.GetCount())
        return nullptr;
    return &m_kMeshInfos[static_cast<size_t>(nRow)];
}

// Asks the host for the counts on each call. A failed query counts as no match, and a record with
// source count 0 matches nothing. Example: source count 5000 and candidates of 4800 and 5000 give
// index 1.
int ZBrushToFGDlg::FindCountMatchingCandidate(const CZBrushToFGMeshInfo& kRow) const
{
    IQueryService& kQuery = *ZBrushToFG::m_pApp->Query();
    for (size_t i = 0; i < kRow.m_kTargets.GetCount(); ++i) {
        KT::CHandle* pMesh = kRow.m_kTargets[i].m_pMesh.Get();
        uint32_t nCount = 0;
        if (pMesh && KTOK(kQuery.GetGeometryCount(pMesh, nCount)) && nCount != 0 && nCount == kRow.m_nSourceCount)
            return static_cast<int>(i);
    }
    return -1;
}

void ZBrushToFGDlg::FillTargetEntries(QComboBox& kCombo, const CZBrushToFGMeshInfo& kRow) const
{
    // Each entry carries its candidate index, so a choice maps back to the candidate
    // whichever list the combo was filled from.
    const bool bAll = kRow.m_kTargetIndices.IsEmpty();
    const size_t nEntries = bAll ? kRow.m_kTargets.GetCount() : kRow.m_kTargetIndices.GetCount();
    for (size_t i = 0; i < nEntries; ++i) {
        const uint32_t nCandidate = bAll ? static_cast<uint32_t>(i) : kRow.m_kTargetIndices[i];
        if (nCandidate < kRow.m_kTargets.GetCount())
            kCombo.addItem(ToQt(kRow.m_kTargets[nCandidate].m_strName), static_cast<int>(nCandidate));
    }
    uint32_t nSelected = 0;
    if (kRow.GetSelectedCandidate(nSelected)) {
        // The entry is found by its stored candidate index, not by position. Example: matching
        // candidates 0 and 2 fill entries 0 and 1, so selected candidate 2 is found at entry 1.
        kCombo.setCurrentIndex(kCombo.findData(static_cast<int>(nSelected)));
    } else {
        // The data -1 makes SwitchTargetComboBox treat this entry as no target. It is added only
        // while nothing is selected, so it goes at the next refill after a choice.
        kCombo.addItem(tr("[QVGoZBursh] Please Select"), -1);
        kCombo.setCurrentIndex(kCombo.count() - 1);
    }
}

// The memory is keyed by row number, so entries of the old rows must go along with them or they
// would apply to the new rows.
void ZBrushToFGDlg::ClearTable()
{
    if (QTableWidget* pTable = m_kUi.qtFGGoZBackFromZBrushTableWidget) {
        pTable->clearContents();
        pTable->setRowCount(0);
    }
    (void)m_kTextureCheckMemory.RemoveAll();
}

// Builds each row's widgets from its record and connects each widget only after it has its value.
// The handlers look records up in m_kMeshInfos by row number, so kRows must match that array index
// for index.
void ZBrushToFGDlg::CreateTable(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    ClearTable();
    QTableWidget* pTable = m_kUi.qtFGGoZBackFromZBrushTableWidget;
    if (!pTable || !ZBrushToFG::m_pApp)
        return;
    for (size_t nIndex = 0; nIndex < kRows.GetCount(); ++nIndex) {
        const CZBrushToFGMeshInfo& kRow = kRows[nIndex];
        const int i = static_cast<int>(nIndex);
        pTable->insertRow(i);
        // Decides whether the row may offer Update: without a candidate of the same geometry count
        // that action is left out and the target combo is locked.
        const bool bCountMatch = FindCountMatchingCandidate(kRow) >= 0;

        auto* pItem = new QTableWidgetItem(ToQt(kRow.m_strName));
        pItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pTable->setItem(i, kNameColumn, pItem);

        auto* pAction = new QComboBox;
        if (bCountMatch) {
            for (const std::wstring& strText : kRow.m_kActionTexts)
                pAction->addItem(ToQt(strText));
            // The entry of the record's action; a row that lost an action text keeps
            // showing its own action, not the one that moved into its position.
            const int nEntry =
                pAction->findText(ToQt(GetActionText(kRow.m_eAction)), Qt::MatchExactly | Qt::MatchCaseSensitive);
            pAction->setCurrentIndex(nEntry >= 0 ? nEntry : static_cast<int>(kRow.m_eAction));
        } else {
            for (const std::wstring& strText : kRow.m_kActionTexts) {
                if (strText != GetActionText(EActionOption::Update))
                    pAction->addItem(ToQt(strText));
            }
            if (kRow.m_eAction == EActionOption::CreateAcc || kRow.m_eAction == EActionOption::CreateCloth ||
                kRow.m_eAction == EActionOption::CreateProp) {
                const QString strText = ToQt(GetActionText(kRow.m_eAction));
                for (int n = 0; n < pAction->count(); ++n) {
                    if (pAction->itemText(n) == strText)
                        pAction->setCurrentIndex(n);
                }
            }
        }
        pTable->setCellWidget(i, kActionColumn, pAction);
        // Connected after filling, since addItem and setCurrentIndex would otherwise run the
        // handler on a half-built row. The lambda keeps the row number fixed, so rows must not be
        // sorted or moved. With the combo as context the connection ends when the combo is
        // deleted.
        connect(
            pAction, qOverload<int>(&QComboBox::currentIndexChanged), pAction,
            [this, i](int) { SwitchActionComboBox(i); }, Qt::DirectConnection);

        auto* pTarget = new QComboBox;
        // Three cases: a row that is no Update has an empty, locked combo; an Update without a
        // count match shows its target's name, locked; the rest get a list to choose from.
        if (!kRow.IsUpdateAction()) {
            pTarget->setEnabled(false);
        } else if (!bCountMatch) {
            if (kRow.HasTarget())
                pTarget->addItem(ToQt(kRow.GetTargetName()));
            pTarget->setEnabled(false);
        } else {
            FillTargetEntries(*pTarget, kRow);
            pTarget->setEnabled(true);
        }
        pTable->setCellWidget(i, kTargetColumn, pTarget);
        connect(
            pTarget, qOverload<int>(&QComboBox::currentIndexChanged), pTarget,
            [this, i](int) { SwitchTargetComboBox(i); }, Qt::DirectConnection);

        auto* pMesh = new QCheckBox;
        pMesh->setChecked(kRow.m_bMesh);
        pTable->setCellWidget(i, kMeshColumn, pMesh);
        connect(
            pMesh, &QCheckBox::stateChanged, pMesh, [this, i](int) { ToggleMeshCheckBox(i); }, Qt::DirectConnection);

        auto* pCount = new QLabel(QString::number(kRow.m_nMeshDataCount));
        pCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pCount->setMargin(10);
        pTable->setCellWidget(i, kCountColumn, pCount);

        // Must come after the shared cells: the row ends here with columns 5 and 6 empty and no
        // entry in the texture-check memory.
        if (!GetTextureEnable(kRow))
            continue;
        auto* pTexture = new QCheckBox;
        pTexture->setChecked(kRow.m_bTexture);
        (void)m_kTextureCheckMemory.Insert(nIndex, kRow.m_bTexture, true);
        // An Update row can take its texture without its mesh; in other rows the texture box is
        // usable only with the mesh checked.
        pTexture->setEnabled(kRow.IsUpdateAction() || kRow.m_bMesh);
        pTexture->setProperty(kMaterialGroupProperty, kRow.m_nMaterialGroup);
        pTable->setCellWidget(i, kTextureColumn, pTexture);
        connect(
            pTexture, &QCheckBox::stateChanged, pTexture, [this, i](int) { ToggleTextureCheckBox(i); },
            Qt::DirectConnection);

        auto* pSize = new QComboBox;
        for (int32_t nSize : kRow.m_kTextureSizes)
            pSize->addItem(ToQt(GetTextureOptionName(nSize)));
        // Sizes are added in the order of m_kTextureSizes, so the record's index is also the
        // entry's position.
        pSize->setCurrentIndex(kRow.m_nTextureSizeIndex);
        pSize->setEnabled(kRow.m_bMesh && kRow.m_bTexture);
        pTable->setCellWidget(i, kTextureSizeColumn, pSize);
        connect(
            pSize, qOverload<int>(&QComboBox::currentIndexChanged), pSize,
            [this, i](int) { SwitchTextureSizeComboBox(i); }, Qt::DirectConnection);
    }
}

// Brings one row's widgets in line after a change and writes forced states back to the record.
// Decisions rest largely on the action text on screen, so the handler must have stored a new
// action in the record before calling this.
void ZBrushToFGDlg::UpdateTableWidgetUI(int nChangedRow, int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pRecord)
        return;
    CZBrushToFGMeshInfo& kRow = *pRecord;
    auto* pAction = CellOf<QComboBox>(nRow, kActionColumn);
    auto* pTarget = CellOf<QComboBox>(nRow, kTargetColumn);
    auto* pMesh = CellOf<QCheckBox>(nRow, kMeshColumn);
    auto* pTexture = CellOf<QCheckBox>(nRow, kTextureColumn);
    auto* pSize = CellOf<QComboBox>(nRow, kTextureSizeColumn);
    // Lives to the end of the function; without it clearing the target combo or setting a box
    // would re-enter the handlers and overwrite the record in the middle of the refresh.
    CWidgetSignalBlocker kBlocker;
    for (QObject* pWidget : std::initializer_list<QObject*>{pAction, pTarget, pMesh, pTexture, pSize})
        (void)kBlocker.Add(pWidget);
    const std::wstring strShown = pAction ? pAction->currentText().toStdWString() : std::wstring();
    const bool bShowsNone = strShown == GetActionText(EActionOption::None);

    if (pTarget) {
        pTarget->clear();
        if (FindCountMatchingCandidate(kRow) >= 0 && kRow.IsUpdateAction() && !bShowsNone) {
            // The row the user changed keeps its choice and the others give way. Example: after a
            // change in row 0, the call for row 0 leaves its target alone, while the call for row
            // 1 selects again with the records of all rows but itself in view.
            if (nChangedRow != nRow) {
                KT::CArrayList<CZBrushToFGMeshInfo> kOthers;
                for (size_t i = 0; i < m_kMeshInfos.GetCount(); ++i) {
                    if (i != static_cast<size_t>(nRow))
                        (void)kOthers.Add(m_kMeshInfos[i]);
                }
                (void)kRow.SelectFreeTarget(kOthers);
            }
            FillTargetEntries(*pTarget, kRow);
            pTarget->setEnabled(true);
        } else {
            if (kRow.IsUpdateAction() && kRow.HasTarget())
                pTarget->addItem(ToQt(kRow.GetTargetName()));
            pTarget->setEnabled(false);
        }
    }

    // What the screen shows, the record says: every box forced here takes its
    // record's flag along, so the import does what the user sees.
    if (pMesh) {
        // Only an Update row lets the user switch the mesh off. "None" forces it off and the
        // create actions force it on.
        pMesh->setEnabled(strShown == GetActionText(EActionOption::Update));
        if (bShowsNone)
            pMesh->setChecked(false);
        else if (strShown != GetActionText(EActionOption::Update))
            pMesh->setChecked(true);
        kRow.m_bMesh = pMesh->isChecked();
    }
    // Rows without texture options end here with their texture flag untouched.
    if (!GetTextureEnable(kRow) || !pTexture)
        return;
    // A starting state only; the branches below narrow it.
    pTexture->setEnabled(!bShowsNone);
    if (pSize)
        pSize->setEnabled(!bShowsNone);
    const bool bMeshChecked = pMesh && pMesh->isChecked();
    if (bShowsNone) {
        // With the signals blocked the texture-check memory is not overwritten, so the earlier
        // choice can return once the row has a checked mesh again.
        pTexture->setChecked(false);
    } else if (bMeshChecked) {
        pTexture->setEnabled(true);
        // The remembered state overrules the box, so a handler that changes the texture must
        // update the memory before it calls this refresh.
        if (const bool* pRemembered = m_kTextureCheckMemory.Find(static_cast<uint64_t>(nRow)))
            pTexture->setChecked(*pRemembered);
        if (pSize)
            pSize->setEnabled(pTexture->isChecked());
    } else if (kRow.IsUpdateAction()) {
        // An Update row without its mesh can still bring its texture: the box keeps its state and
        // stays usable, and the size follows it.
        if (pSize)
            pSize->setEnabled(pTexture->isChecked());
    } else {
        pTexture->setChecked(false);
        pTexture->setEnabled(false);
        if (pSize)
            pSize->setEnabled(false);
    }
    kRow.m_bTexture = pTexture->isChecked();
}

void ZBrushToFGDlg::SwitchActionComboBox(int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pRecord)
        return;
    if (auto* pAction = CellOf<QComboBox>(nRow, kActionColumn)) {
        const int nAction = GetActionOption(pAction->currentText().toStdWString());
        // An unknown or empty text leaves the record's action as it was.
        if (nAction >= 0)
            pRecord->m_eAction = static_cast<EActionOption>(nAction);
    }
    // Every row is refreshed because a row that becomes or stops being an Update changes which
    // targets the others may select.
    for (int r = 0; r < static_cast<int>(m_kMeshInfos.GetCount()); ++r)
        UpdateTableWidgetUI(nRow, r);
    // These read the records and combos, so they must follow the row refreshes, which can alter
    // both.
    UpdateTemplateUI();
    UpdateActionTemplateUI();
    UpdatePoseOptionUI();
    (void)IsAutoRigCheckBoxEnable(m_kMeshInfos);
}

void ZBrushToFGDlg::SwitchTargetComboBox(int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    auto* pTarget = CellOf<QComboBox>(nRow, kTargetColumn);
    if (!pRecord || !pTarget)
        return;
    CZBrushToFGMeshInfo& kRow = *pRecord;
    const QVariant kData = pTarget->currentData();
    const int nCandidate = kData.isValid() ? kData.toInt() : -1;
    // No target for the placeholder, for an entry without data (invalid data is read as -1) and
    // for an index past the candidates.
    if (pTarget->currentText() == tr("[QVGoZBursh] Please Select") || nCandidate < 0 ||
        static_cast<size_t>(nCandidate) >= kRow.m_kTargets.GetCount()) {
        kRow.m_nSelectedTarget = -1;
    } else {
        // The position of the chosen candidate in the matching list; a candidate
        // chosen from the list of all candidates joins the matching list.
        const auto nWanted = static_cast<uint32_t>(nCandidate);
        // The record stores a position in m_kTargetIndices, not the candidate index. Example: with
        // matching candidates 1 and 4, choosing the entry that carries 4 stores position 1.
        int32_t nPosition = -1;
        for (size_t i = 0; i < kRow.m_kTargetIndices.GetCount(); ++i) {
            if (kRow.m_kTargetIndices[i] == nWanted) {
                nPosition = static_cast<int32_t>(i);
                break;
            }
        }
        if (nPosition < 0 && KTOK(kRow.m_kTargetIndices.Add(nWanted)))
            nPosition = static_cast<int32_t>(kRow.m_kTargetIndices.GetCount() - 1);
        kRow.m_nSelectedTarget = nPosition;
    }
    // This also clears and refills the combo whose signal is being handled; the blocker in
    // UpdateTableWidgetUI keeps that from coming back here.
    for (int r = 0; r < static_cast<int>(m_kMeshInfos.GetCount()); ++r)
        UpdateTableWidgetUI(nRow, r);
    UpdateTemplateUI();
    UpdateActionTemplateUI();
}

void ZBrushToFGDlg::ToggleMeshCheckBox(int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pRecord)
        return;
    if (auto* pMesh = CellOf<QCheckBox>(nRow, kMeshColumn)) {
        pRecord->m_bMesh = pMesh->isChecked();
        // Outside Update the texture follows the mesh: it goes off with the mesh and returns from
        // memory with it. In an Update row the two are separate choices.
        if (GetTextureEnable(*pRecord) && !pRecord->IsUpdateAction()) {
            if (!pMesh->isChecked())
                pRecord->m_bTexture = false;
            else if (const bool* pRemembered = m_kTextureCheckMemory.Find(static_cast<uint64_t>(nRow)))
                pRecord->m_bTexture = *pRemembered;
        }
    }
    // Only this row is refreshed, and it is passed as the changed row too, so its target is not
    // selected anew.
    UpdateTableWidgetUI(nRow, nRow);
    UpdateTemplateUI();
}

void ZBrushToFGDlg::ToggleTextureCheckBox(int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    if (!pRecord)
        return;
    auto* pTexture = CellOf<QCheckBox>(nRow, kTextureColumn);
    KT::CArrayList<int> kRefresh;
    (void)kRefresh.Add(nRow);
    if (pTexture && GetTextureEnable(*pRecord)) {
        const bool bChecked = pTexture->isChecked();
        if (m_kTextureCheckMemory.Find(static_cast<uint64_t>(nRow))) {
            bool bGroupOk = false;
            const int nGroup = pTexture->property(kMaterialGroupProperty).toInt(&bGroupOk);
            // Rows of the same group number, 0 or above, switch together; a negative group stands
            // alone. Example: with rows 0 and 2 in group 3 and row 1 at -1, unchecking row 0 also
            // unchecks row 2 and leaves row 1.
            if (bGroupOk && nGroup >= 0) {
                (void)kRefresh.RemoveAll();
                // The loop meets nRow itself as well, which is why the refresh list was emptied
                // first; otherwise the row would be listed twice.
                for (int r = 0; r < static_cast<int>(m_kMeshInfos.GetCount()); ++r) {
                    auto* pOther = CellOf<QCheckBox>(r, kTextureColumn);
                    CZBrushToFGMeshInfo* pOtherRecord = RecordOfRow(r);
                    if (!pOther || !pOtherRecord || !GetTextureEnable(*pOtherRecord) ||
                        !m_kTextureCheckMemory.Find(static_cast<uint64_t>(r)) ||
                        pOther->property(kMaterialGroupProperty).toInt() != nGroup)
                        continue;
                    (void)m_kTextureCheckMemory.Insert(static_cast<uint64_t>(r), bChecked, true);
                    (void)kRefresh.Add(r);
                }
            } else {
                (void)m_kTextureCheckMemory.Insert(static_cast<uint64_t>(nRow), bChecked, true);
            }
        }
        // The memory is already updated at this point. The refresh below restores the boxes from
        // it and would undo the click if the old state were still stored.
        for (int r : kRefresh)
            m_kMeshInfos[static_cast<size_t>(r)].m_bTexture = bChecked;
    }
    // Each row is passed as its own changed row, so a texture click moves no targets.
    for (int r : kRefresh)
        UpdateTableWidgetUI(r, r);
    UpdateTemplateUI();
}

// Stores the entry's position, which is the index into m_kTextureSizes. No other widget depends on
// the size, so nothing is refreshed.
void ZBrushToFGDlg::SwitchTextureSizeComboBox(int nRow)
{
    CZBrushToFGMeshInfo* pRecord = RecordOfRow(nRow);
    auto* pSize = CellOf<QComboBox>(nRow, kTextureSizeColumn);
    if (pRecord && pSize)
        pRecord->m_nTextureSizeIndex = pSize->currentIndex();
}

} // namespace QV
