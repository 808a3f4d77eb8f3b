// The stand-in host's answers to the import run's questions.
#include "host/StandinQuery.h"

#include "host/StandinRunCommon.h"

namespace standin {

KT::Result CStandinQuery::GetObjectOrder(KT::CHandle* pObject, uint32_t& nOrder)
{
    KT::Result r;
    CHostObject* pHostObject = RecordOn(m_kLog, "Query()->GetObjectOrder", "GetObjectOrder", pObject, r);
    // Testing r is enough to protect the dereference: RecordOn sets KTE_INVALIDARG whenever it
    // answers null.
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
    // The time belongs to the scene, so each known avatar gets the same one. The handle serves
    // only the log entry and the failure check.
    if (KTOK(r))
        nEndTime = m_kScene.m_kRun.m_nMotionEndTime;
    return r;
}

} // namespace standin
