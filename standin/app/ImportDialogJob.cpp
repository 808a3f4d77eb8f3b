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
    for (QAbstractButton* pButton : kDialog.findChildren<QAbstractButton*>()) {
        // The dialog's own boxes and buttons; the table's cells are printed above.
        if (!pButton->isCheckable() || pButton->isHidden() || !pButton->objectName().startsWith("qt"))
            continue;
        kBoxes << pButton->objectName() + (pButton->isChecked() ? " on" : " off") +
                      (pButton->isEnabled() ? "" : " (fixed)");
    }
    kBoxes.sort();
    kOut << "    options: " << kBoxes.join(", ") << "\n";
    QPushButton* pImport = kDialog.findChild<QPushButton*>("qtImportButton");
    kOut << "    Import button " << (pImport && pImport->isEnabled() ? "enabled" : "disabled") << "\n";
}

} // namespace

CImportDialogJob::CImportDialogJob(CStandinHost& kHost, CDialogPictures& kPictures, QTextStream& kOut)
    : m_kHost(kHost), m_kOut(kOut)
{
    kHost.GetShownDriver().m_fnOnShown = [this, &kPictures](QDialog& kDialog) {
        ++m_nDialogs;
        m_kOut << "  dialog " << kDialog.metaObject()->className() << " shown:\n";
        PrintImportDialog(kDialog, m_kOut);
        kPictures.Save(kDialog, m_kOut);
        if (QPushButton* pCancel = kDialog.findChild<QPushButton*>("qtCancelButton"))
            pCancel->click();
    };
}

CImportDialogJob::~CImportDialogJob()
{
    m_kHost.GetShownDriver().m_fnOnShown = nullptr;
}

bool CImportDialogJob::WaitForDialog(int nMilliseconds)
{
    const QDeadlineTimer kDeadline(nMilliseconds);
    while (m_nDialogs == m_nWaited && !kDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool bShown = m_nDialogs > m_nWaited;
    m_nWaited = m_nDialogs;
    return bShown;
}

void CImportDialogJob::Mark()
{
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
