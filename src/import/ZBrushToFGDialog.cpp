// What both return dialogs do alike: loading and wiring their forms, messages, and
// the scene lookups both make.
#include "import/ZBrushToFG.h"

#include "ui/DialogForm.h"
#include "ui/UiComponent.h"

#include "QVPluginQt/EventSender.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/RefPtr.h"

#include <QAbstractButton>
#include <QDialog>

namespace QV {

KT::Result ZBrushToFG::InitializeDialog(QDialog& kDialog, CWidgetBuilder& kBuilder, CUiComponent& kUi,
                                        const QString& strFormPath, const QString& strHostArgument,
                                        CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    // A host without a data folder still gets its dialog; the base keeps no paths then.
    (void)Initialize(pApp);
    // Fills kUi, so the widget pointers in it can be used, for example for ConnectReturnDialog,
    // only after this has succeeded.
    return KT::Guarded([&] { return LoadDialogForm(kBuilder, &kDialog, kUi, strFormPath, strHostArgument, pApp); });
}

void ZBrushToFG::ConnectReturnDialog(QDialog& kDialog, QAbstractButton* pImport, QAbstractButton* pCancel)
{
    // The dialog is the context object, so Qt drops the connection when the dialog is destroyed
    // and the captured pointer is not used after that. The call is virtual: a dialog's override
    // runs, not just the base refresh.
    if (CEventSender* pSender = m_pApp ? m_pApp->GetEventSender() : nullptr)
        QObject::connect(pSender, &CEventSender::GoZDataUpdated, &kDialog, [this] { (void)GoZDataUpdated(); });
    // The result is dropped because a click has no caller to take it; ImportGoZMesh has to report
    // its own failures.
    if (pImport)
        QObject::connect(pImport, &QAbstractButton::clicked, &kDialog, [this] { (void)ImportGoZMesh(); });
    if (pCancel)
        QObject::connect(pCancel, &QAbstractButton::clicked, &kDialog, [&kDialog] { kDialog.hide(); });
}

int32_t ZBrushToFG::ShowMessage(const QString& strText, const QString& strCaption, int32_t nButtons,
                                int32_t nDefault) const
{
    // Without a host no question is shown. The 0 differs from the 0x400 that the Vellux question
    // takes as consent, so it counts there as a refusal.
    if (!m_pApp)
        return 0;
    return m_pApp->UI()->MessageBox(strText, strCaption, 0, 2, nButtons, nDefault, QString());
}

bool ZBrushToFG::CheckUiStateCanGoz(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    for (const CZBrushToFGMeshInfo& kRow : kRows) {
        // Rows with another action may lack a target; the first Update row without one settles the
        // answer.
        if (kRow.IsUpdateAction() && !kRow.GetTargetHandle())
            return false;
    }
    return true;
}

std::wstring ZBrushToFG::GetMeshName(ENodeType eType) const
{
    if (!m_pApp)
        return std::wstring();
    KT::CArrayList<KT::CHandle*> kObjects;
    if (!KTOK(m_pApp->Query()->GetChildrenByNodeType(nullptr, eType, true, kObjects)) || kObjects.GetCount() != 1)
        return std::wstring();
    return m_pApp->Query()->HandleName(kObjects[0]);
}

KT::Result ZBrushToFG::GetTargetBaseName(const CZBrushToFGMeshInfo& kRow, std::wstring& strBaseName) const
{
    // Cleared before the checks, so that no failure leaves the caller with the name of an earlier
    // row.
    strBaseName.clear();
    KT::CHandle* pTarget = kRow.GetTargetHandle();
    if (!m_pApp || !pTarget)
        return KTE_INVALIDARG;
    IQueryService& kQuery = *m_pApp->Query();
    KT::CHandle* pOwner = nullptr;
    KT_RETURN_IF_FAILED(kQuery.GetOwnerObject(pTarget, pOwner));
    const CRefPtr<KT::CHandle> pHeldOwner = pOwner;
    KT::CHandle* pElement = nullptr;
    KT_RETURN_IF_FAILED(kQuery.GetEyeElement(pHeldOwner.Get(), pElement));
    const CRefPtr<KT::CHandle> pHeldElement = pElement;
    strBaseName = kQuery.GetEyeElementState(pHeldElement.Get());
    return KTS_OK;
}

// The result points into kNames, so it holds only as long as that list lives and is not changed.
const std::wstring* ZBrushToFG::FindReturnedName(const KT::CArrayList<std::wstring>& kNames,
                                                 const CZBrushToFGMeshInfo& kRow) const
{
    for (const std::wstring& strName : kNames) {
        // The table's name takes precedence: a file titled "Body" that the table calls "Hero_Body"
        // matches a row named "Hero_Body", not one named "Body". The title is used only when the
        // lookup gives nothing.
        std::wstring strShown = m_kNameTable.LookupName(strName);
        if (strShown.empty())
            strShown = GetFileTitle(strName);
        if (strShown == kRow.m_strName)
            return &strName;
    }
    return nullptr;
}

} // namespace QV
