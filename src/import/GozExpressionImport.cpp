/*
 * Runs the caller's row importer over the Update rows, then has the host refresh the character
 * and, on request, add missing eye elements. Run() starts only if Validate() passes, and a failed
 * row ends it before the character is touched. AdjustEyeElement() gathers what the host created in
 * m_kAddedObjects, which Run() announces in one event near its end.
 */
#include "import/GozExpressionImport.h"

#include "QVPluginQt/EventSender.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"

KT::Result CGozExpressionImport::Validate() const
{
    return m_pApp && m_fnImportRow ? KTS_OK : KTE_INVALIDARG;
}

void CGozExpressionImport::AdjustEyeElement(QV::ENodeType eType)
{
    KT::CArrayList<KT::CHandle*> kExisting;
    (void)m_pApp->Query()->GetSubObjects(m_pCharacter, eType, 0, kExisting);
    // An element that exists already is neither adjusted nor listed as added; the UpdateExpression
    // calls in Run() still follow for it.
    if (!kExisting.IsEmpty())
        return;
    (void)m_pApp->Character()->AdjustEyeElement(m_pCharacter, eType);
    // The same query again: it found nothing before, so what it finds now was created by the call
    // above.
    KT::CArrayList<KT::CHandle*> kCreated;
    (void)m_pApp->Query()->GetSubObjects(m_pCharacter, eType, 0, kCreated);
    (void)m_kAddedObjects.Append(kCreated);
}

KT::Result CGozExpressionImport::Run()
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        m_strFailedRow.clear();
        KT::Result rFirst = KTS_OK;
        for (const CZBrushToFGMeshInfo& kRow : m_kRows) {
            if (!kRow.IsUpdateAction())
                continue;
            const KT::Result r = m_fnImportRow(kRow);
            // If the second and third of three rows fail, the second's code and name are kept.
            if (!KTOK(r) && KTOK(rFirst)) {
                rFirst = r;
                m_strFailedRow = kRow.m_strName;
            }
        }
        // A character whose meshes did not all come in is not turned into expression
        // data; the user sees the failure and may import again.
        KT_RETURN_IF_FAILED(rFirst);
        if (m_pCharacter) {
            KT_RETURN_IF_FAILED(m_pApp->Edit()->UpdateObject(m_pCharacter));
            (void)m_pApp->Edit()->UpdateExpression(m_pCharacter, 1, false, true);
            if (m_bAdjustEyeOcclusion) {
                AdjustEyeElement(QV::ENodeType::EyeElement50);
                (void)m_pApp->Character()->UpdateExpression46(m_pCharacter);
                (void)m_pApp->Character()->UpdateExpression51(m_pCharacter);
            }
            if (m_bAdjustTearline) {
                AdjustEyeElement(QV::ENodeType::EyeElement51);
                (void)m_pApp->Character()->UpdateExpression45(m_pCharacter);
            }
            if (!m_kAddedObjects.IsEmpty()) {
                if (QV::CEventSender* pSender = m_pApp->GetEventSender())
                    emit pSender->ObjectAdded(m_kAddedObjects);
            }
        }
        (void)m_pApp->UI()->RefreshView(0);
        return KTS_OK;
    });
}
