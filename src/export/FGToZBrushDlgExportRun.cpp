// The GoZ button: the choices from the widgets and the export run.
#include "export/FGToZBrushDlg.h"

#include "export/GozExportRun.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"

#include <QCheckBox>
#include <QRadioButton>

#include <utility>

namespace QV {

// Collects the widget states into a plain choices value and runs the GoZ export with it. OnGoZ
// fills a local run object from the dialog's records, findings, folders and hand-over data, and
// calls Run inside Guarded. Afterwards it takes the split and pose back if the run has them, then
// hides the dialog on KTS_OK or reports a failure the run has not shown itself.
CGozExportChoices FGToZBrushDlg::ChoicesFromUi() const
{
    const CFGtoZBrushDlgUiComponent& ui = m_kUi;
    CGozExportChoices kChoices;
    kChoices.bTPose = ui.qtTPoseRadioButton->isChecked();
    kChoices.bBindPose = ui.qtBindPoseRadioButton->isChecked();
    kChoices.bCurrentPose = ui.qtCurrentPoseRadioButton->isChecked();
    kChoices.nSplitMask = IsCheckSplitBodyMesh() ? GetGozSplitState() : 0;
    kChoices.bScaleRatio = ui.qtScaleRatioCheckBox->isChecked();
    kChoices.bConvertWrinkleDetail = ui.qtConvertWrinkleDetailCheckBox->isChecked();
    kChoices.bRelinkDefaultPolygroup = ui.qtRelinkDefaultPolygroupCheckBox->isChecked();
    kChoices.bVellux = ui.qtVelluxCheckBox->isChecked();
    kChoices.bCreateInNewLayer = ui.qtCreateinNewLayerCheckBox->isChecked();
    return kChoices;
}

void FGToZBrushDlg::ShowExportFailed(KT::Result r)
{
    // The cast to unsigned keeps a negative code from printing a minus sign, and the padding gives
    // eight digits: code 5 reads 0x00000005.
    const QString strCode = QStringLiteral("0x%1").arg(static_cast<uint32_t>(r.code), 8, 16, QLatin1Char('0'));
    (void)m_pApp->UI()->MessageBox(tr("[QVGOZBursh] GoZ export failed (%1). Nothing was sent to ZBrush.").arg(strCode),
                                   QStringLiteral("Vellux"), 0, IUIService::ICON_WARNING, IUIService::BUTTON_OK, 0,
                                   QString());
}

KT::Result FGToZBrushDlg::OnGoZ()
{
    return KT::Guarded([&] {
        CGozExportRun kRun;
        kRun.m_pApp = m_pApp;
        kRun.m_kRecords = m_kMeshInfos;
        kRun.m_kGozProjectFiles = m_kGozProjectFiles;
        kRun.m_bMaterialWithoutDiffuse = m_bMaterialWithoutDiffuse;
        kRun.m_kUvOutOfRangeMeshes = m_kUvOutOfRangeMeshes;
        kRun.m_kChoices = ChoicesFromUi();
        kRun.m_bExpressionMode = m_kHandOver.bExpressionMode;
        kRun.m_kInstallation = {m_strPixologicFolder, m_strPluginDataFolder, m_kHandOver.strZBrushFolder,
                                m_kHandOver.strZBrushVersion};
        kRun.m_pPoseReceiver = m_kHandOver.pPoseReceiver;
        kRun.m_pNormalToHeight = &m_kNormalToHeight;
        // The run works on its own copy: the table's rows keep their records whatever
        // the run removed or changed.
        const KT::Result r = kRun.Run();
        // Taken back before the result is looked at, so a failed run also updates the dialog's
        // split and pose.
        if (kRun.HasSplitAndPose()) {
            m_kSplit = kRun.GetSplit();
            m_ePoseOption = kRun.GetPose();
        }
        // A success code other than KTS_OK falls through both branches: the dialog stays open
        // without a message.
        if (r == KTS_OK)
            hide();
        else if (!KTOK(r) && !kRun.IsFailureShown())
            ShowExportFailed(r);
        return r;
    });
}

} // namespace QV
