// The stand-in host's conform tasks of the import run.
#include "host/StandinUI.h"

#include "host/RefCounted.h"
#include "host/StandinRunCommon.h"

namespace standin {

namespace {

// A task bound to one scene object. It keeps plain references to the log and the object, so both
// must outlive every reference to the task.
class CHostConformTask : public CRefCounted<QV::IConformTask>
{
public:
    CHostConformTask(CHostCallLog& kLog, CHostObject& kObject) : m_kLog(kLog), m_kObject(kObject) {}

    KT::Result Execute() override
    {
        m_kLog.Record("IConformTask::Execute", {QString::fromStdWString(m_kObject.m_strName)});
        // The failure is looked up when Execute runs, not when the task is made, so a test can
        // still inject it in between.
        return m_kObject.m_kExport.FailureOf("ConformExecute");
    }
    KT::Result Rebuild(int32_t nMode) override
    {
        m_kLog.Record("IConformTask::Rebuild", {QString::fromStdWString(m_kObject.m_strName), QString::number(nMode)});
        return KTS_OK;
    }

private:
    CHostCallLog& m_kLog;
    CHostObject& m_kObject;
};

} // namespace

QV::IConformTask* CStandinUI::UpdateObject(KT::CHandle* pAvatar)
{
    KT::Result r;
    // RecordOn is used rather than LookupQueryObject, so only an unknown handle gives null. An
    // injected "UpdateObject" failure would end up in r, which is not passed on; failures of a
    // task are reported by Execute.
    CHostObject* pHostObject = RecordOn(m_kLog, "UI()->Conform()->UpdateObject", "UpdateObject", pAvatar, r);
    return pHostObject ? new CHostConformTask(m_kLog, *pHostObject) : nullptr;
}

QV::IConformTask* CStandinUI::ReConform(KT::CHandle* pObject)
{
    KT::Result r;
    // As in UpdateObject, r is not passed on and the object alone decides whether a task is made.
    CHostObject* pHostObject = RecordOn(m_kLog, "UI()->Conform()->ReConform", "ReConform", pObject, r);
    return pHostObject ? new CHostConformTask(m_kLog, *pHostObject) : nullptr;
}

} // namespace standin
