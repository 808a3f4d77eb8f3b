/*
 * Decides whether a GoZ export may start and, when it may, runs the export dialog. The steps go
 * from the host's permission through the ZBrush installation and the check of the picked
 * characters to the deployment of the application files, and each can end the road before the
 * dialog opens. What the installation step picked travels in kChosen to the dialog's hand-over,
 * together with the pose receiver of the matching return dialog.
 */
#include "plugin/object/GoZBrushPlugin.h"

#include "export/FGToZBrushDlg.h"
#include "import/ExpressionZBrushToFGDlg.h"
#include "import/ZBrushToFGDlg.h"
#include "plugin/ZBrushDiscovery.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"

#include <utility>

namespace QV {

namespace {

constexpr int32_t GOZ_AVATAR_USAGE = 4;
// These two must keep the values InstallGoZToZBrush returns: 1 for a cancelled choice, 2 for no
// usable installation.
constexpr KT::Result INSTALL_CANCELLED{1};
constexpr KT::Result INSTALL_NO_ZBRUSH{2};

void ShowGateMessage(CQuorvaneInterface& kApp, const QString& strText, const QString& strCaption = QString())
{
    (void)kApp.UI()->MessageBox(strText, strCaption, 0, IUIService::ICON_WARNING, IUIService::BUTTON_OK, 0, QString());
}

} // namespace

KT::Result CGoZBrushPlugin::CheckExportGozObject(bool bExpressionMode)
{
    return KT::Guarded([&]() -> KT::Result {
        if (!m_pApp->UI()->CanRunCommand(0, true))
            return KTS_OK;

        std::pair<std::wstring, std::wstring> kChosen;
        // Expression mode skips the installation, so kChosen stays empty and the dialog is handed
        // two empty strings.
        if (!bExpressionMode) {
            std::wstring strFailedFile;
            const KT::Result r = InstallGoZToZBrush(kChosen, &strFailedFile);
            // The failures that would leave the user without a word say why.
            if (!KTOK(r) && !strFailedFile.empty())
                ShowGateMessage(*m_pApp,
                                QObject::tr("[QVGOZBursh] The GoZ files could not be installed into ZBrush: %1.")
                                    .arg(QString::fromStdWString(strFailedFile)),
                                QStringLiteral("Vellux"));
            else if (r == KTE_FAIL)
                ShowGateMessage(*m_pApp, NoZBrushMessage(), QStringLiteral("Vellux"));
            if (r == KTE_FAIL)
                return KTE_FAIL;
            if (r == INSTALL_NO_ZBRUSH) {
                ShowGateMessage(*m_pApp, QObject::tr("[QVGOZBursh] GoZ plugin install failed, make sure supported "
                                                     "ZBrush version is properly installed."));
                return KTS_ABORTED;
            }
            if (r == INSTALL_CANCELLED)
                return KTS_ABORTED;
        }

        KT::CArrayList<KT::CHandle*> kPicked;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetPickedObjects(kPicked, true));
        for (KT::CHandle* pObject : kPicked) {
            ENodeType eType = ENodeType::NONE;
            if (!KTOK(m_pApp->Query()->GetNodeType(pObject, eType)) || eType != ENodeType::CHARACTER_STANDARD_SERIES)
                continue;
            std::wstring strGeneration;
            // A failed query counts as an empty generation and is still put to IsSupportedAvatar;
            // the object is not skipped.
            if (!KTOK(m_pApp->Content()->GetCharacterGeneration(pObject, strGeneration)))
                strGeneration.clear();
            // One unsupported character stops the whole export, even when the other picked objects
            // would pass.
            if (!m_pApp->Avatar()->IsSupportedAvatar(strGeneration, GOZ_AVATAR_USAGE)) {
                ShowGateMessage(*m_pApp, QObject::tr("[QVGoZBursh] Unsupport Avatar"));
                return KTS_OK;
            }
        }

        KT_RETURN_IF_FAILED(CopyRequiredFilesBeforeSave());

        // A dialog whose set-up failed has no widgets to show.
        if (!m_pFGToZBrushDlg || !KTOK(m_pFGToZBrushDlg->GetInitializeResult()))
            return KTE_INVALIDDATA;
        // Both return dialogs convert to this base. One already destroyed gives a null pointer and
        // so a null receiver, and the export dialog still opens.
        ZBrushToFG* pReturnPart = nullptr;
        if (bExpressionMode)
            pReturnPart = m_pExpressionZBrushToFGDlg;
        else
            pReturnPart = m_pZBrushToFGDlg;
        IGozPoseReceiver* pReceiver = pReturnPart ? pReturnPart->GetPoseReceiver() : nullptr;
        // Has to come before exec(), which blocks until the dialog closes.
        m_pFGToZBrushDlg->SetHandOver({bExpressionMode, pReceiver, kChosen.first, kChosen.second});
        (void)m_pFGToZBrushDlg->exec();
        return KTS_OK;
    });
}

} // namespace QV
