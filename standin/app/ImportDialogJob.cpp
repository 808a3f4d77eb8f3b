/*
 * Answers the return dialogs in place of a user and records what the import should then do. The
 * constructor hangs a callback into the host's shown-dialog driver; for a ZBrushToFGDlg it prints
 * and pictures the rows, adjusts the actions, notes the expectation and presses Import, while
 * another dialog is printed and cancelled. WaitForDialog relies on the callback running while it
 * processes events. Mark and PrintMessages bracket a stretch of the host's call log, so Mark has
 * to come first.
 */
#include "ImportDialogJob.h"

#include "DialogPictures.h"

#include "host/StandinHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>

namespace standin {

namespace {

// A cell with neither an item nor one of these widgets gives "-". An empty cell leaves there too,
// because qobject_cast of null is null, so pWidget is set once isEnabled() is asked.
QString CellText(QTableWidget& kTable, int nRow, int nColumn)
{
    if (QTableWidgetItem* pItem = kTable.item(nRow, nColumn))
        return pItem->text();
    QWidget* pWidget = kTable.cellWidget(nRow, nColumn);
    QString strText;
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        strText = pCombo->currentText().remove("[QVGoZBursh] ");
    else if (auto* pBox = qobject_cast<QCheckBox*>(pWidget))
        strText = pBox->isChecked() ? "on" : "off";
    else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        strText = pLabel->text();
    else
        return "-";
    return strText + (pWidget->isEnabled() ? "" : " (fixed)");
}

void PrintImportDialog(QDialog& kDialog, QTextStream& kOut)
{
    QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZBackFromZBrushTableWidget");
    if (pTable) {
        QStringList kHeaders;
        for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
            kHeaders << pTable->horizontalHeaderItem(nColumn)->text();
        kOut << "    " << pTable->rowCount() << " rows: " << kHeaders.join(" | ") << "\n";
        for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
            QStringList kCells;
            for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
                kCells << CellText(*pTable, nRow, nColumn);
            kOut << "      " << kCells.join(" | ") << "\n";
        }
    }
    for (const char* pszCombo : {"qtActionTemplateComboBox", "qtMeshAndTextureTemplateComboBox"}) {
        if (auto* pCombo = kDialog.findChild<QComboBox*>(pszCombo))
            kOut << "    " << pszCombo << ": " << pCombo->currentText() << "\n";
    }
    QStringList kBoxes;
    // isHidden() looks at the button itself, so a box whose parent alone is hidden is still
    // listed.
    for (QAbstractButton* pButton : kDialog.findChildren<QAbstractButton*>()) {
        // The dialog's own boxes and buttons; the table's cells are printed above.
        if (!pButton->isCheckable() || pButton->isHidden() || !pButton->objectName().startsWith("qt"))
            continue;
        kBoxes << pButton->objectName() + (pButton->isChecked() ? " on" : " off") +
                      (pButton->isEnabled() ? "" : " (fixed)");
    }
    // Sorted by name, so the line does not depend on the order of the widgets in the form.
    kBoxes.sort();
    kOut << "    options: " << kBoxes.join(", ") << "\n";
    QPushButton* pImport = kDialog.findChild<QPushButton*>("qtImportButton");
    kOut << "    Import button " << (pImport && pImport->isEnabled() ? "enabled" : "disabled") << "\n";
}

// Plays the user before Import: a mesh the table would create again although the
// scene holds an object of its name is left out ("None"), and a mesh of ZBrush's own
// becomes a prop ("Create Prop") when its row offers that. Prints each change.
void ChooseActions(QDialog& kDialog, const CHostScene& kScene, QTextStream& kOut)
{
    QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZBackFromZBrushTableWidget");
    for (int nRow = 0; pTable && nRow < pTable->rowCount(); ++nRow) {
        auto* pAction = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 1));
        const QString strName = pTable->item(nRow, 0) ? pTable->item(nRow, 0)->text() : QString();
        if (!pAction || !pAction->currentText().startsWith("Create"))
            continue;
        const bool bInScene = kScene.FindObject(strName.toStdWString()) != nullptr;
        // A "Create" row goes to "None" when the scene holds its name, otherwise to "Create Prop".
        // findText gives -1 when the row does not offer that entry, and the row then keeps its
        // action.
        const int nEntry = pAction->findText(bInScene ? "None" : "Create Prop");
        if (nEntry < 0 || nEntry == pAction->currentIndex())
            continue;
        pAction->setCurrentIndex(nEntry);
        kOut << "    " << strName << ": " << pAction->currentText()
             << (bInScene ? " (the scene holds it already)" : " (a mesh of ZBrush's own)") << "\n";
    }
}

// What an Import over the table's rows must do (GetExpectation).
CImportExpectation ExpectationOf(QDialog& kDialog, const CHostScene& kScene)
{
    // Column 1 holds the action, 2 the target, 3 the mesh box and 5 the texture box. An "Update"
    // row counts under its target's name and only with the texture box ticked; a "Create" row
    // counts under its own name, with the mesh box ticked and no object of that name in the scene.
    // So "Update" on target "Body" with the texture box off records nothing.
    CImportExpectation kExpected;
    QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZBackFromZBrushTableWidget");
    for (int nRow = 0; pTable && nRow < pTable->rowCount(); ++nRow) {
        const auto* pAction = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 1));
        const auto* pTarget = qobject_cast<QComboBox*>(pTable->cellWidget(nRow, 2));
        const auto* pMesh = qobject_cast<QCheckBox*>(pTable->cellWidget(nRow, 3));
        const auto* pTexture = qobject_cast<QCheckBox*>(pTable->cellWidget(nRow, 5));
        const std::wstring strName = pTable->item(nRow, 0) ? pTable->item(nRow, 0)->text().toStdWString() : L"";
        if (!pAction)
            continue;
        if (pAction->currentText() == "Update" && pTarget && pTexture && pTexture->isChecked())
            kExpected.kUpdated.push_back(pTarget->currentText().toStdWString());
        else if (pAction->currentText().startsWith("Create") && pMesh && pMesh->isChecked() &&
                 !kScene.FindObject(strName))
            kExpected.kCreated.push_back(strName);
    }
    return kExpected;
}

} // namespace

CImportDialogJob::CImportDialogJob(CStandinHost& kHost, CDialogPictures& kPictures, QTextStream& kOut)
    : m_kHost(kHost), m_kOut(kOut)
{
    // The callback holds this and a reference to kPictures, so the pictures object has to live as
    // long as this job.
    kHost.GetShownDriver().m_fnOnShown = [this, &kPictures](QDialog& kDialog) {
        ++m_nDialogs;
        m_kOut << "  dialog " << kDialog.metaObject()->className() << " shown:\n";
        PrintImportDialog(kDialog, m_kOut);
        kPictures.Save(kDialog, m_kOut);
        QPushButton* pImport = kDialog.findChild<QPushButton*>("qtImportButton");
        // The full class name is compared, so another return dialog goes to the cancel branch even
        // if it has a qtImportButton.
        if (pImport && QString(kDialog.metaObject()->className()) == "QV::ZBrushToFGDlg") {
            ChooseActions(kDialog, m_kHost.GetScene(), m_kOut);
            // Taken after the choices and before the click: the import may add objects to the
            // scene, and FindObject would then drop the names expected as created.
            m_kExpected = ExpectationOf(kDialog, m_kHost.GetScene());
            m_kOut << "    pressing Import\n";
            pImport->click();
            m_kOut << "    the dialog " << (kDialog.isVisible() ? "stays open" : "hid") << " after the import\n";
        } else if (QPushButton* pCancel = kDialog.findChild<QPushButton*>("qtCancelButton")) {
            pCancel->click();
        }
    };
}

CImportDialogJob::~CImportDialogJob()
{
    // The callback captured this, so the driver must not keep it after the job is gone.
    m_kHost.GetShownDriver().m_fnOnShown = nullptr;
}

bool CImportDialogJob::WaitForDialog(int nMilliseconds)
{
    const QDeadlineTimer kDeadline(nMilliseconds);
    // m_nDialogs counts the dialogs shown, m_nWaited those already accounted for, so a dialog
    // shown before the call is answered at once. The 50 ms limit on each round keeps the deadline
    // checked. With 3 shown and 1 accounted for, the result is true and the next call waits for a
    // fourth.
    while (m_nDialogs == m_nWaited && !kDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool bShown = m_nDialogs > m_nWaited;
    m_nWaited = m_nDialogs;
    return bShown;
}

void CImportDialogJob::Mark()
{
    // An index into the log, good only while the log is not cleared. RunExportDialogJob clears it,
    // so Mark belongs after that call.
    m_nFirstCall = m_kHost.GetLog().GetCalls().size();
}

void CImportDialogJob::PrintMessages()
{
    const QVector<CHostCall>& kCalls = m_kHost.GetLog().GetCalls();
    QStringList kTexts;
    for (int i = m_nFirstCall; i < kCalls.size(); ++i) {
        if (kCalls[i].strOperation == "UI()->MessageBox")
            kTexts << kCalls[i].kArguments.value(0);
    }
    m_kOut << "  messages on the way back: " << (kTexts.isEmpty() ? "none" : "") << "\n";
    for (const QString& strText : kTexts)
        m_kOut << "    " << strText << "\n";
}

} // namespace standin
