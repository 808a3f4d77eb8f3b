#pragma once

#include "QVPluginQt/AbstractAutoTest.h"

#include "foundation/Result.h"

#include <QString>

namespace QV {

class CQuorvaneInterface;
class FGToZBrushDlg;

// The plug-in's built-in Qt Test of its export dialog: the export record, the records
// built from a loaded character, the action remarks for existing GoZ files and
// duplicate names, the relink template, the table operations and the body-split
// boxes, against fixed data. The auto-test launch creates one object, hands it the
// host and the live export dialog and runs it with QTest::qExec on the host's
// user-interface thread. Each test function that changes the dialog puts it back as
// it found it when it ends and marks its records for a rebuild.
class CToZBrushDialogTest : public CAbstractAutoTest
{
    Q_OBJECT
public:
    CToZBrushDialogTest();
    ~CToZBrushDialogTest() override;

    // Stores the host (kept, not owned), the plug-in folder and the export dialog (not
    // owned; it must outlive the run). Always KTS_OK.
    KT::Result SetTestContext(CQuorvaneInterface* pApp, const QString& strPluginFolder, FGToZBrushDlg* pDialog);

private Q_SLOTS:
    void initTestCase() override;
    void cleanupTestCase() override;
    void TestGozInfo();
    void TestIsHideRelink();
    void TestGetGozAllMeshNameUnderObject();
    void TestGetGozSplitState();
    void TestIsCheckSplitBodyMesh();
    void TestResetTemplateCheckBox();
    void TestBuildMeshInfo();
    void TestBuildMeshInfo_data();
    void TestGozInfoIsCheckable();

private:
    QString m_strPluginFolder;
    CQuorvaneInterface* m_pApp = nullptr;
    FGToZBrushDlg* m_pDialog = nullptr;
};

} // namespace QV
