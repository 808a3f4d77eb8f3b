/*
 * Drives a GoZ export without a user and prints what it showed. The scene is loaded and selected
 * first, then a callback is hung into the host's modal driver and the trigger runs the action; a
 * modal dialog opened meanwhile comes to the callback, which prints, pictures and answers it. The
 * messages come from the host's call log, cleared before the trigger, so they belong to this
 * export alone.
 */
#include "ExportDialogJob.h"

#include "DialogPictures.h"

#include "host/HostDataFiles.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>

namespace standin {

namespace {

// Tries the table item first, then a combo box, then a check box that sits as the first item in
// the layout of a container widget. A disabled control gets " (fixed)", so a ticked, disabled box
// reads "on (fixed)". Any other cell gives an empty string.
QString CellText(QTableWidget& kTable, int nRow, int nColumn)
{
    if (QTableWidgetItem* pItem = kTable.item(nRow, nColumn))
        return pItem->text().remove("[QVGoZBursh] ");
    QWidget* pWidget = kTable.cellWidget(nRow, nColumn);
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        return pCombo->currentText().remove("[QVGoZBursh] ") + (pCombo->isEnabled() ? "" : " (fixed)");
    QLayout* pLayout = pWidget ? pWidget->layout() : nullptr;
    QCheckBox* pBox = pLayout && pLayout->itemAt(0) ? qobject_cast<QCheckBox*>(pLayout->itemAt(0)->widget()) : nullptr;
    if (pBox)
        return QString(pBox->isChecked() ? "on" : "off") + (pBox->isEnabled() ? "" : " (fixed)");
    return QString();
}

void PrintRows(QDialog& kDialog, QTextStream& kOut)
{
    QTableWidget* pTable = kDialog.findChild<QTableWidget*>("qtFGGoZToZBrushTableWidget");
    if (!pTable) {
        kOut << "    (no table)\n";
        return;
    }
    QStringList kHeaders;
    for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
        if (!pTable->isColumnHidden(nColumn))
            kHeaders.append(pTable->horizontalHeaderItem(nColumn)->text());
    kOut << "    " << pTable->rowCount() << " rows: " << kHeaders.join(" | ") << "\n";
    for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
        QStringList kCells;
        // Skips the same hidden columns as the headers, so that cells and headings line up.
        for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
            if (!pTable->isColumnHidden(nColumn))
                kCells.append(CellText(*pTable, nRow, nColumn));
        kOut << "      " << kCells.join(" | ") << "\n";
    }
    QPushButton* pGoZ = kDialog.findChild<QPushButton*>("qtGoZButton");
    kOut << "    GoZ button " << (pGoZ && pGoZ->isEnabled() ? "enabled" : "disabled") << "\n";
}

} // namespace

bool RunExportDialogJob(CStandinHost& kHost, const QString& strScenePath, const std::function<void()>& fnTrigger,
                        CDialogPictures& kPictures, QTextStream& kOut)
{
    if (strScenePath.isEmpty()) {
        kOut << "Export dialog on the same scene again:\n";
    } else {
        kOut << "Export dialog on the sample scene " << QFileInfo(strScenePath).fileName() << ":\n";
        std::string strError;
        const KT::Result r = LoadSceneFile(strScenePath, kHost.GetScene(), &strError);
        if (!KTOK(r)) {
            kOut << "  the scene does not load: 0x" << QString::number(static_cast<uint32_t>(r.code), 16);
            if (!strError.empty())
                kOut << " (" << QString::fromStdString(strError) << ")";
            kOut << "\n";
            return false;
        }
        // The host's data files the return side reads (the offered texture sizes).
        if (!WriteHostDataFiles(kHost.GetScene().m_strHostDataFolder)) {
            kOut << "  the host data files cannot be written\n";
            return false;
        }
        // Done only after a fresh load: on a repeat with an empty path the props keep the quads of
        // the earlier run.
        for (CHostObject* pObject : kHost.GetScene().m_kSelection) {
            if (static_cast<int32_t>(pObject->m_eNodeType) == 3)
                AddTexturedQuad(*pObject, nullptr, 16);
        }
    }
    kHost.Select(kHost.GetScene().m_kSelection);
    kHost.GetLog().Clear();
    kHost.GetModalDriver().m_fnOnShown = [&kOut, &kPictures](QDialog& kDialog) {
        kOut << "  modal dialog " << kDialog.metaObject()->className();
        // The OK button tells the version dialog from the export dialog; the return below keeps it
        // away from the table printing.
        if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton")) {
            QComboBox* pVersions = kDialog.findChild<QComboBox*>();
            kOut << ": ZBrush " << (pVersions ? pVersions->currentText() : QString()) << " picked\n";
            kPictures.Save(kDialog, kOut);
            pOk->click();
            return;
        }
        kOut << ":\n";
        PrintRows(kDialog, kOut);
        // Pictured before the click, which starts the export and may change or close the dialog.
        kPictures.Save(kDialog, kOut);
        if (QPushButton* pGoZ = kDialog.findChild<QPushButton*>("qtGoZButton")) {
            kOut << "    pressing GoZ\n";
            pGoZ->click();
        }
    };
    fnTrigger();
    // The callback refers to this call's kOut and kPictures, so it must not stay in the driver.
    kHost.GetModalDriver().m_fnOnShown = nullptr;
    const QVector<CHostCall> kMessages = kHost.GetLog().GetCalls("UI()->MessageBox");
    kOut << "  messages: " << (kMessages.isEmpty() ? "none" : "") << "\n";
    for (const CHostCall& kCall : kMessages)
        kOut << "    " << kCall.kArguments.value(0) << "\n";
    // True also when no dialog opened or when messages appeared; only the loading steps give
    // false.
    return true;
}

} // namespace standin
