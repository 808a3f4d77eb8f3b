/*
 * Takes a snapshot of the export dialog on construction and replays it on destruction, so its
 * lifetime must enclose the changes to be undone. The snapshot holds one entry per widget outside
 * the mesh table, plus the records and warnings the table is restored from. The dialog and its
 * widgets are held through guarded pointers, which turn null when their target is deleted, so
 * whatever has gone by then is skipped.
 */
#include "AutoTest/ExportDialogStateKeeper.h"

#include "export/FGToZBrushDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QTableWidget>

namespace QV {

CExportDialogStateKeeper::CExportDialogStateKeeper(FGToZBrushDlg* pDialog) : m_pDialog(pDialog)
{
    if (!pDialog)
        return;
    const QTableWidget* pTable = pDialog->GetUi().qtFGGoZToZBrushTableWidget;
    for (QWidget* pWidget : pDialog->findChildren<QWidget*>()) {
        // Cell widgets need no entry because the destructor fills the table again from the saved
        // records.
        if (pTable && pTable->isAncestorOf(pWidget))
            continue;
        CWidgetState kState;
        kState.pWidget = pWidget;
        // The widget's own flag: a child of a disabled group keeps it.
        kState.bEnabled = !pWidget->testAttribute(Qt::WA_Disabled);
        // Other widgets keep the default values, which are never applied because the destructor
        // repeats these casts.
        if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
            kState.bChecked = pButton->isChecked();
        else if (const auto* pGroup = qobject_cast<const QGroupBox*>(pWidget))
            kState.bChecked = pGroup->isChecked();
        else if (const auto* pCombo = qobject_cast<const QComboBox*>(pWidget))
            kState.nCurrentIndex = pCombo->currentIndex();
        m_kWidgets.push_back(kState);
    }
    m_kMeshInfos = pDialog->GetMeshInfos();
    m_bMaterialWithoutDiffuse = pDialog->IsMaterialWithoutDiffuse();
    m_kUvOutOfRangeMeshes = pDialog->GetUvOutOfRangeMeshes();
}

CExportDialogStateKeeper::~CExportDialogStateKeeper()
{
    if (!m_pDialog)
        return;
    // The table first: filling it may touch the form's other widgets.
    m_pDialog->SetMeshInfos(m_kMeshInfos);
    m_pDialog->FillMeshTable(m_kMeshInfos);
    m_pDialog->SetExportWarnings(m_bMaterialWithoutDiffuse, m_kUvOutOfRangeMeshes);
    for (const CWidgetState& kState : m_kWidgets) {
        QWidget* pWidget = kState.pWidget;
        if (!pWidget)
            continue;
        const QSignalBlocker kBlocker(pWidget);
        pWidget->setEnabled(kState.bEnabled);
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
            if (pButton->isCheckable())
                pButton->setChecked(kState.bChecked);
        } else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget)) {
            if (pGroup->isCheckable())
                pGroup->setChecked(kState.bChecked);
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
            // A saved index of 3 is skipped when only 2 entries remain, while -1 passes and clears
            // the selection again.
            if (kState.nCurrentIndex < pCombo->count())
                pCombo->setCurrentIndex(kState.nCurrentIndex);
        }
    }
    m_pDialog->SetRebuildMeshInfo(true);
}

} // namespace QV
