#pragma once

#include "common/TempDrive.h"

#include "export/FGToZBrushDlg.h"
#include "export/GozActionTexts.h"

#include "host/SceneDescription.h"
#include "host/StandinHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QTableWidget>

#include <memory>
#include <ostream>
#include <string>

// Readable texts in test failures.
inline void PrintTo(const QString& strText, std::ostream* pOut)
{
    *pOut << '"' << strText.toStdString() << '"';
}

inline void PrintTo(const QStringList& kTexts, std::ostream* pOut)
{
    *pOut << "{\n    \"" << kTexts.join("\",\n    \"").toStdString() << "\"\n}";
}

// An initialised export dialog on a stand-in host whose scene a test describes in
// JSON, on a fresh drive with the public folder "C:\Users\Public". The global action
// texts are emptied first, so that each dialog's Initialize fills them once.
class ExportDialogTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        TempDriveTest::SetUp();
        static const bool s_bRegistered = QResource::registerResource(QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc");
        ASSERT_TRUE(s_bRegistered);
        ::setenv("public", "C:\\Users\\Public", 1);
        (void)g_kGozActionNames.RemoveAll();
        (void)g_kGozActionInfoTexts.RemoveAll();
        m_pDialog = std::make_unique<QV::FGToZBrushDlg>(nullptr);
        ASSERT_EQ(m_pDialog->Initialize("C:\\Plugin\\", "host text", &m_kHost), KTS_OK);
    }

    void TearDown() override
    {
        m_pDialog.reset();
        ::unsetenv("public");
        TempDriveTest::TearDown();
    }

    void LoadScene(const char* pszJson) { ASSERT_EQ(standin::BuildSceneFromJson(pszJson, m_kHost.GetScene()), KTS_OK); }

    standin::CHostObject* Object(const wchar_t* pszName)
    {
        standin::CHostObject* pObject = m_kHost.GetScene().FindObject(pszName);
        EXPECT_NE(pObject, nullptr) << QString::fromWCharArray(pszName).toStdString();
        return pObject;
    }

    // Shows the dialog without a modal loop: its show event rebuilds the content.
    void Show()
    {
        m_pDialog->hide();
        m_pDialog->show();
    }

    QV::FGToZBrushDlg& Dialog() { return *m_pDialog; }
    CFGtoZBrushDlgUiComponent& Ui() { return m_pDialog->GetUi(); }
    QTableWidget& Table() { return *m_pDialog->GetUi().qtFGGoZToZBrushTableWidget; }

    QComboBox* RowCombo(int nRow, int nColumn) { return qobject_cast<QComboBox*>(Table().cellWidget(nRow, nColumn)); }
    QCheckBox* RowCheckBox(int nRow, int nColumn)
    {
        QWidget* pContainer = Table().cellWidget(nRow, nColumn);
        return pContainer ? qobject_cast<QCheckBox*>(pContainer->layout()->itemAt(0)->widget()) : nullptr;
    }
    QString RowText(int nRow, int nColumn)
    {
        QTableWidgetItem* pItem = Table().item(nRow, nColumn);
        return pItem ? pItem->text() : QString("<none>");
    }

    // One row as text: name | action items (current in brackets, "-" when disabled) |
    // diffuse | displacement | subdivision | faces | smooth | remark. A check box reads
    // "x" when checked, "o" when not, followed by "-" when disabled.
    QString Row(int nRow)
    {
        QStringList kCells{RowText(nRow, 0)};
        if (QComboBox* pAction = RowCombo(nRow, 1)) {
            QStringList kItems;
            for (int i = 0; i < pAction->count(); ++i)
                kItems.append(i == pAction->currentIndex() ? "[" + pAction->itemText(i) + "]" : pAction->itemText(i));
            kCells.append(kItems.join(",").remove("[QVGoZBursh] ") + (pAction->isEnabled() ? "" : "-"));
        }
        if (!Table().isColumnHidden(2)) {
            kCells.append(Box(RowCheckBox(nRow, 2)));
            kCells.append(Box(RowCheckBox(nRow, 3)));
            QComboBox* pSubdiv = RowCombo(nRow, 4);
            kCells.append(pSubdiv ? pSubdiv->currentText() + (pSubdiv->isEnabled() ? "" : "-") : "<none>");
            kCells.append(RowText(nRow, 5));
            kCells.append(Box(RowCheckBox(nRow, 6)));
        }
        kCells.append(RowText(nRow, 7).remove("[QVGoZBursh] "));
        return kCells.join(" | ");
    }

    QStringList Rows()
    {
        QStringList kRows;
        for (int i = 0; i < Table().rowCount(); ++i)
            kRows.append(Row(i));
        return kRows;
    }

    static QString Box(const QCheckBox* pBox)
    {
        if (!pBox)
            return "<none>";
        return QString(pBox->isChecked() ? "x" : "o") + (pBox->isEnabled() ? "" : "-");
    }

    standin::CStandinHost m_kHost;
    std::unique_ptr<QV::FGToZBrushDlg> m_pDialog;
};

// A record as text: name, node type, owner node type, base model, the action pairs
// (the active one starred), level, exports (D, N; lower case when off), then the
// flags that differ from a new record.
inline QString Describe(const CGozExportMeshInfo& kRecord)
{
    static const char* const s_kActions[] = {"Create", "Relink", "Skip"};
    static const char* const s_kInfos[] = {"None", "AutoRename", "SameNameMesh", "PolygonOverFourSides", "InvalidName"};
    QStringList kPairs;
    for (size_t i = 0; i < kRecord.m_kActionMap.GetCount(); ++i) {
        const auto& kPair = kRecord.m_kActionMap[i];
        kPairs.append(QString("%1/%2%3")
                          .arg(kPair.first < 3 ? s_kActions[kPair.first] : "?")
                          .arg(kPair.second < 5 ? s_kInfos[kPair.second] : "?")
                          .arg(static_cast<int>(i) == kRecord.m_nActionMapIndex ? "*" : ""));
    }
    QStringList kTokens{QString::fromStdWString(kRecord.m_strObjectName),
                        QString("t%1").arg(NodeTypeValue(kRecord.m_eNodeType)),
                        QString("o%1").arg(NodeTypeValue(kRecord.m_eOwnerNodeType)),
                        kRecord.m_strBaseModelName.empty() ? QString("-")
                                                           : QString::fromStdWString(kRecord.m_strBaseModelName),
                        "[" + kPairs.join(",") + "]",
                        QString("L%1").arg(kRecord.m_nSubdivLevel),
                        QString(kRecord.m_bExportDiffuse ? "D" : "d") + (kRecord.m_bExportDisplacement ? "N" : "n")};
    const std::pair<bool, const char*> kFlags[] = {
        {kRecord.m_bNoDiffuse, "noD"},       {kRecord.m_bNoNormal, "noN"},
        {kRecord.m_bSubdivLocked, "locked"}, {!kRecord.m_bSubdivSupported, "unsupported"},
        {!kRecord.m_bSmooth, "sharp"},       {kRecord.m_bTeethMesh, "teeth"}};
    for (const auto& kFlag : kFlags)
        if (kFlag.first)
            kTokens.append(kFlag.second);
    return kTokens.join(" ");
}

inline QStringList Describe(const CGozExportMeshInfoList& kRecords)
{
    QStringList kTexts;
    for (const CGozExportMeshInfo& kRecord : kRecords)
        kTexts.append(Describe(kRecord));
    return kTexts;
}
