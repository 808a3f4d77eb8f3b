// The dialog test run in this process on an export dialog of its own: what it leaves
// on the dialog and how it treats its context and data folder.
#include "export/ExportDialogFixture.h"

#include "AutoTest/FGToZburshAutoTest.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class DialogTestState : public ExportDialogTest
{
protected:
    void SetUp() override
    {
        ExportDialogTest::SetUp();
        ASSERT_EQ(standin::LoadSceneFile(QVGOZ_SAMPLE_SCENE, m_kHost.GetScene()), KTS_OK);
        m_kHost.Select(m_kHost.GetScene().m_kSelection);
        Show();
    }

    // Runs the test with its data root; the report's text.
    QString Run(const QString& strDataRoot)
    {
        QV::CToZBrushDialogTest kTest;
        EXPECT_EQ(kTest.SetTestContext(&m_kHost, "C:\\Plugin\\", &Dialog()), KTS_OK);
        kTest.SetDataRoot(strDataRoot);
        const QString strReport = m_kReportFolder.filePath("report.txt");
        (void)QTest::qExec(&kTest, {" ", "-txt", "-o", strReport});
        QFile kFile(strReport);
        return kFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(kFile.readAll()) : QString("<missing>");
    }

    // Check, enabled and current-index states of the form's widgets outside the table.
    QStringList FormState()
    {
        QStringList kStates;
        QWidget* pTable = &Table();
        for (QWidget* pWidget : Dialog().findChildren<QWidget*>()) {
            if (pWidget->objectName().isEmpty() || pTable->isAncestorOf(pWidget))
                continue;
            QString strState = pWidget->objectName() + (pWidget->isEnabled() ? " on" : " off");
            if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
                strState += pButton->isChecked() ? " checked" : "";
            if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
                strState += " " + QString::number(pCombo->currentIndex());
            kStates.append(strState);
        }
        return kStates;
    }

    QTemporaryDir m_kReportFolder;
};

TEST_F(DialogTestState, LeavesTheDialogAsItFoundItAndAsksForARebuild)
{
    // A state the tests change: some split boxes checked, the split group disabled.
    Ui().qtMouthCheckBox->setChecked(true);
    Ui().qtEyewinkerCheckBox->setChecked(false);
    Ui().qtSplitBodyPartGroupBox->setEnabled(true);
    Dialog().SetRebuildMeshInfo(true);
    Show();
    Dialog().SetRebuildMeshInfo(false);
    const QStringList kForm = FormState();
    const QStringList kRecords = Describe(Dialog().GetMeshInfos());
    const QStringList kRows = Rows();
    ASSERT_FALSE(kRecords.isEmpty());

    const QString strReport = Run(QVGOZ_PLUGIN_DIR);
    EXPECT_TRUE(strReport.contains(", 0 failed,")) << strReport.toStdString();

    EXPECT_EQ(FormState(), kForm);
    EXPECT_EQ(Describe(Dialog().GetMeshInfos()), kRecords);
    EXPECT_EQ(Rows(), kRows);
    EXPECT_TRUE(Dialog().IsRebuildMeshInfo());

    // The next show builds the records from the selection again.
    Show();
    EXPECT_EQ(Describe(Dialog().GetMeshInfos()).join("\n").toStdString(), kRecords.join("\n").toStdString());
}

TEST_F(DialogTestState, AnEmptyDataFolderGivesTheDataDrivenTestNoRows)
{
    QTemporaryDir kRoot;
    ASSERT_TRUE(QDir(kRoot.path()).mkpath("AutoTest/TestBuildMeshInfo"));
    // And so does a missing one.
    for (const QString& strRoot : {kRoot.path(), kRoot.filePath("missing")}) {
        SCOPED_TRACE(strRoot.toStdString());
        const QString strReport = Run(strRoot);
        EXPECT_FALSE(strReport.contains(".qAvatar")) << strReport.toStdString();
        EXPECT_TRUE(strReport.contains("SKIP   : QV::CToZBrushDialogTest::TestBuildMeshInfo() "
                                       "The test data folder holds no character files."))
            << strReport.toStdString();
        EXPECT_TRUE(strReport.contains(", 0 failed, 1 skipped")) << strReport.toStdString();
    }
    EXPECT_TRUE(m_kHost.GetLog().GetCalls("File()->GetFileHandle").isEmpty());
}

TEST_F(DialogTestState, ANullHostOrDialogIsRefused)
{
    QV::CToZBrushDialogTest kTest;
    EXPECT_EQ(kTest.SetTestContext(nullptr, "C:\\Plugin\\", &Dialog()), KTE_INVALIDARG);
    EXPECT_EQ(kTest.SetTestContext(&m_kHost, "C:\\Plugin\\", nullptr), KTE_INVALIDARG);
}

} // namespace
