#pragma once

#include "import/ReturnFixture.h"

#include "import/ExpressionZBrushToFGDlg.h"
#include "import/ZBrushToFGDlg.h"

#include "win32/FaultInjection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QTableWidget>

#include <memory>

// The two return dialogs with their rows open to tests.
class CImportDialog : public QV::ZBrushToFGDlg
{
public:
    using ZBrushToFG::m_kMeshInfos;
};

// The public using-declaration is what lets tests reach the rows; the class adds no behaviour.
class CExpressionDialog : public QV::ExpressionZBrushToFGDlg
{
public:
    using ZBrushToFG::m_kMeshInfos;
};

// ReturnTest with both return dialogs initialised on the stand-in host, and the
// texts the dialogs show.
class ImportDialogTest : public ReturnTest
{
protected:
    static constexpr const wchar_t* kMarkerFolder =
        L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ\\VelluxUpdate\\";
    static constexpr const char* kPleaseSelect = "[QVGoZBursh] Please Select";

    void SetUp() override
    {
        ReturnTest::SetUp();
        // A local static is initialised once per process, so the resource file is registered for
        // the first test only. This comes before the dialogs are built.
        static const bool s_bRegistered = QResource::registerResource(QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc");
        ASSERT_TRUE(s_bRegistered);
        m_pDialog = std::make_unique<CImportDialog>();
        ASSERT_EQ(m_pDialog->Initialize("C:\\Plugin\\", "host text", &m_kHost), KTS_OK);
        m_pExpression = std::make_unique<CExpressionDialog>();
        ASSERT_EQ(m_pExpression->Initialize("C:\\Plugin\\", "host text", &m_kHost), KTS_OK);
        Log().Clear();
    }
    void TearDown() override
    {
        // The dialogs were given the host's address, so they go before the base fixture is torn
        // down.
        m_pExpression.reset();
        m_pDialog.reset();
        win32::ClearFaults();
        ReturnTest::TearDown();
    }

    // The marker of an extended round trip, with one file in it.
    void WriteMarker() { Write(std::wstring(kMarkerFolder) + L"done.txt", "1"); }
    void WriteMotion(const std::wstring& strFile, int nData)
    {
        Write(kProjectFolder + strFile,
              "STANDINMOTION 1\nobject Char\ntype 33\nrange 0 30\ndata " + std::to_string(nData) + "\n");
    }
    // The texts of the message boxes shown, in order.
    QStringList Messages()
    {
        QStringList kTexts;
        for (const QStringList& kArguments : CallsOf("UI()->MessageBox"))
            kTexts << kArguments[0];
        return kTexts;
    }

    QTableWidget& Table() { return *m_pDialog->m_kUi.qtFGGoZBackFromZBrushTableWidget; }
    template <typename TWidget>
    TWidget* Cell(int nRow, int nColumn)
    {
        // Gives null when the cell is empty or holds another kind of widget.
        return qobject_cast<TWidget*>(Table().cellWidget(nRow, nColumn));
    }
    // Columns: 1 action, 2 target, 3 mesh, 5 texture.
    QComboBox* Action(int nRow) { return Cell<QComboBox>(nRow, 1); }
    QComboBox* Target(int nRow) { return Cell<QComboBox>(nRow, 2); }
    QCheckBox* MeshBox(int nRow) { return Cell<QCheckBox>(nRow, 3); }
    QCheckBox* TextureBox(int nRow) { return Cell<QCheckBox>(nRow, 5); }
    static QStringList Entries(const QComboBox* pCombo)
    {
        QStringList kTexts;
        // A null combo yields an empty list instead of a crash.
        for (int i = 0; pCombo && i < pCombo->count(); ++i)
            kTexts << pCombo->itemText(i);
        return kTexts;
    }
    // Whether entry nIndex of the combo's list is hidden.
    static bool IsEntryHidden(QComboBox* pCombo, int nIndex)
    {
        return qobject_cast<QListView*>(pCombo->view())->isRowHidden(nIndex);
    }
    // Writing to the record leaves the widgets as they are until the table is built again.
    CZBrushToFGMeshInfo& Record(size_t nIndex) { return m_pDialog->m_kMeshInfos[nIndex]; }

    std::unique_ptr<CImportDialog> m_pDialog;
    std::unique_ptr<CExpressionDialog> m_pExpression;
};
