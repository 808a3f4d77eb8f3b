// The export run behind the GoZ button.
#include "export/FGToZBrushDlg.h"

#include "Quorvane/QuorvaneInterface.h"

#include <QStringList>

namespace QV {

namespace {

constexpr KT::Result CANCELLED_AT_WARNING{1};

} // namespace

KT::Result FGToZBrushDlg::ConfirmExportWarnings()
{
    const QString strCaption = QStringLiteral("Vellux");
    const int32_t nButtons = IUIService::BUTTON_OK | IUIService::BUTTON_CANCEL;
    if (m_bMaterialWithoutDiffuse) {
        const int32_t nAnswer = m_pApp->UI()->MessageBox(
            tr("[QVGOZBursh] Some material has no diffuse, which may cause different visual result in zbrush."),
            strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, QString());
        if (nAnswer != IUIService::BUTTON_OK)
            return CANCELLED_AT_WARNING;
    }
    if (!m_kUvOutOfRangeMeshes.IsEmpty()) {
        QStringList kNames;
        for (const QString& strName : m_kUvOutOfRangeMeshes)
            kNames.append(strName);
        const int32_t nAnswer = m_pApp->UI()->MessageBox(
            tr("[QVGOZBursh] Some meshes have uv out of range 0~1, which may cause unexpected result after zbrush bake "
               "polypaint to diffuse."),
            strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, kNames.join(","));
        if (nAnswer != IUIService::BUTTON_OK)
            return CANCELLED_AT_WARNING;
    }
    return KTS_OK;
}

// After the warnings the run itself (exchange folders, meshes, textures, hand-off
// files, ZBrush) is not part of this build yet.
KT::Result FGToZBrushDlg::OnGoZ()
{
    const KT::Result r = ConfirmExportWarnings();
    if (r != KTS_OK)
        return r;
    return KTE_NOTIMPL;
}

} // namespace QV
