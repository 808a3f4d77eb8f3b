#include "ExportDialogJob.h"

#include "host/SceneDescription.h"
#include "host/StandinHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>

#include <cstdlib>

namespace standin {

namespace {

bool WriteFile(const QString& strPath, const QByteArray& kBytes)
{
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    QFile kFile(strPath);
    return kFile.open(QIODevice::WriteOnly) && kFile.write(kBytes) == kBytes.size();
}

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
        for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
            if (!pTable->isColumnHidden(nColumn))
                kCells.append(CellText(*pTable, nRow, nColumn));
        kOut << "      " << kCells.join(" | ") << "\n";
    }
    QPushButton* pGoZ = kDialog.findChild<QPushButton*>("qtGoZButton");
    kOut << "    GoZ button " << (pGoZ && pGoZ->isEnabled() ? "enabled" : "disabled") << "\n";
}

} // namespace

bool CSampleMachine::Prepare(const QString& strStandinZBrushFolder)
{
    if (!m_kRoot.isValid())
        return false;
    const QString strRoot = m_kRoot.path();
    ::setenv("QVGOZ_DRIVE_ROOT", strRoot.toUtf8().constData(), 1);
    ::setenv("public", "C:\\Users\\Public", 1);
    const QString strRegistry = strRoot + "/registry.ini";
    ::setenv("QVGOZ_REGISTRY_FILE", strRegistry.toUtf8().constData(), 1);
    const QString strZBrush = strRoot + "/C/Program Files/ZBrush 2023";
    return WriteFile(strRegistry, "[64:HKEY_LOCAL_MACHINE\\SOFTWARE\\Pixologic\\ZBrush 2023]\n"
                                  "Version = sz:2023.1.2\n"
                                  "Location = sz:C:\\Program Files\\ZBrush 2023\\\n") &&
           QDir().mkpath(strZBrush + "/ZStartup/ZPlugs64") &&
           QFile::copy(strStandinZBrushFolder + "/ZBrush.exe", strZBrush + "/ZBrush.exe") &&
           WriteFile(strRoot + "/C/Users/Public/Pixologic/GoZBrush/GoZ_Config.txt",
                     "\"C:\\Program Files\\ZBrush 2023\\ZBrush.exe\"\n") &&
           WriteFile(strRoot + "/C/Users/Public/Pixologic/GoZBrush/GoZBrushFromApp.exe", "GoZ") &&
           WriteFile(strRoot + "/C/Users/Public/Pixologic/GoZProjects/Default/Vase.GoZ", "GoZ mesh");
}

bool RunExportDialogJob(CStandinHost& kHost, const QString& strScenePath, const std::function<void()>& fnTrigger,
                        QTextStream& kOut)
{
    kOut << "Export dialog on the sample scene " << QFileInfo(strScenePath).fileName() << ":\n";
    const KT::Result r = LoadSceneFile(strScenePath, kHost.GetScene());
    if (!KTOK(r)) {
        kOut << "  the scene does not load: 0x" << QString::number(static_cast<uint32_t>(r.code), 16) << "\n";
        return false;
    }
    kHost.Select(kHost.GetScene().m_kSelection);
    kHost.GetLog().Clear();
    kHost.GetModalDriver().m_fnOnShown = [&kOut](QDialog& kDialog) {
        kOut << "  modal dialog " << kDialog.metaObject()->className();
        if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton")) {
            QComboBox* pVersions = kDialog.findChild<QComboBox*>();
            kOut << ": ZBrush " << (pVersions ? pVersions->currentText() : QString()) << " picked\n";
            pOk->click();
            return;
        }
        kOut << ":\n";
        PrintRows(kDialog, kOut);
    };
    fnTrigger();
    kHost.GetModalDriver().m_fnOnShown = nullptr;
    const QVector<CHostCall> kMessages = kHost.GetLog().GetCalls("UI()->MessageBox");
    kOut << "  messages: " << (kMessages.isEmpty() ? "none" : "") << "\n";
    for (const CHostCall& kCall : kMessages)
        kOut << "    " << kCall.kArguments.value(0) << "\n";
    return true;
}

} // namespace standin
