// The stand-in host's answers to the import run's questions.
#include "host/StandinQuery.h"

#include "host/StandinRunCommon.h"

namespace standin {

namespace {

KT::Result AppendSubObjects(const CHostObject& kObject, QV::ENodeType eType, bool bRecursive,
                            KT::CArrayList<KT::CHandle*>& kObjects)
{
    for (CHostObject* pChild : kObject.m_kChildren) {
        if (pChild->m_eNodeType == eType)
            KT_RETURN_IF_FAILED(kObjects.Add(pChild));
        if (bRecursive)
            KT_RETURN_IF_FAILED(AppendSubObjects(*pChild, eType, bRecursive, kObjects));
    }
    return KTS_OK;
}

} // namespace

KT::Result CStandinQuery::GetObjectOrder(KT::CHandle* pObject, uint32_t& nOrder)
{
    KT::Result r;
    CHostObject* pHostObject = RecordOn(m_kLog, "Query()->GetObjectOrder", "GetObjectOrder", pObject, r);
    if (KTOK(r))
        nOrder = pHostObject->m_kRun.m_nOrder;
    return r;
}

KT::CHandle* CStandinQuery::GetLastImportedObject()
{
    m_kLog.Record("Query()->GetLastImportedObject");
    return m_kScene.m_kRun.m_pLastImported;
}

KT::Result CStandinQuery::GetMotionEndTime(KT::CHandle* pAvatar, int32_t& nEndTime)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Query()->GetMotionEndTime", "GetMotionEndTime", pAvatar, r);
    if (KTOK(r))
        nEndTime = m_kScene.m_kRun.m_nMotionEndTime;
    return r;
}

KT::Result CStandinQuery::GetSubObjects(KT::CHandle* pObject, QV::ENodeType eType, bool bRecursive,
                                        KT::CArrayList<KT::CHandle*>& kObjects)
{
    KT::Result r;
    CHostObject* pHostObject = RecordOn(m_kLog, "Query()->GetSubObjects", "GetSubObjects", pObject, r,
                                        {QString::number(int32_t(eType)), RunFlag(bRecursive)});
    if (!KTOK(r))
        return r;
    return AppendSubObjects(*pHostObject, eType, bRecursive, kObjects);
}

} // namespace standin
