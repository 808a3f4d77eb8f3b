// The host's request to run the built-in test of the export dialog.
#include "plugin/object/GoZBrushPlugin.h"

#include "AutoTest/AutoTestReportFile.h"
#include "AutoTest/FGToZburshAutoTest.h"

#include "export/FGToZBrushDlg.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"

#include "win32/PathMapper.h"

#include <QStringList>
#include <QTest>

#include <memory>
#include <new>

namespace QV {

void CGoZBrushPlugin::OnRunAutoTestForPlugins(const CAutoTestRequest& kRequest, const QString& strHostPath)
{
    // The request is looked up by interface pointer, so the plug-in is named here through its
    // CPluginInterface base.
    CPluginInterface* pThisPlugin = this;
    const std::wstring strTestName = m_pApp->File()->GetPluginTestName(pThisPlugin);
    const KT::CArrayList<std::wstring>* pRequested = kRequest.Find(pThisPlugin);
    if (!pRequested)
        return;
    for (const std::wstring& strRequested : *pRequested) {
        if (strRequested == strTestName) {
            (void)RunAutoTest(strHostPath);
            // Stops at the first match, so a name listed twice runs the test once.
            return;
        }
    }
}

KT::Result CGoZBrushPlugin::RunAutoTest(QString strHostPath)
{
    return KT::Guarded([&]() -> KT::Result {
        CPluginInterface* pThisPlugin = this;
        const std::wstring strTestName = m_pApp->File()->GetPluginTestName(pThisPlugin);
        const std::unique_ptr<CToZBrushDialogTest> pTest(new (std::nothrow) CToZBrushDialogTest);
        if (!pTest)
            return KTE_OUTOFMEMORY;
        // The steps that can fail come before the run: a failure here or in MakeAutoTestReportFile
        // returns with no test run and nothing reported to the host.
        KT_RETURN_IF_FAILED(pTest->SetTestContext(m_pApp, m_strPluginFolder, m_pFGToZBrushDlg));
        // The test's data folders are found in the plug-in folder.
        pTest->SetDataRoot(win32::MapPathToQString(m_strPluginFolder.toStdWString()));

        std::wstring strReportFile;
        const std::wstring strHost = strHostPath.toStdWString();
        KT_RETURN_IF_FAILED(MakeAutoTestReportFile(strHost, strTestName, strReportFile));
        // Qt Test writes the report itself, so it gets the path of this machine.
        const QStringList kArguments{" ", "-txt", "-o", win32::MapPathToQString(strReportFile)};
        (void)QTest::qExec(pTest.get(), kArguments);
        (void)m_pApp->File()->ReportAutoTestResult(strReportFile, strHost);
        return KTS_OK;
    });
}

} // namespace QV
