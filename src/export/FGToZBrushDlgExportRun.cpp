// The GoZ button: the choices from the widgets and the export run.
#include "export/FGToZBrushDlg.h"

#include "export/GozExportRun.h"

#include "foundation/Guarded.h"

#include <QCheckBox>
#include <QRadioButton>

#include <utility>

namespace QV {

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
        if (kRun.HasSplitAndPose()) {
            m_kSplit = kRun.GetSplit();
            m_ePoseOption = kRun.GetPose();
        }
        if (r == KTS_OK)
            hide();
        return r;
    });
}

} // namespace QV
