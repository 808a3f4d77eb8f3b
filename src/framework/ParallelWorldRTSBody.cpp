/*
 * Applies one world-update pass to a single object. The call operator chosen by the object's type
 * hands Step the matching member pointers and time field, and Step logs, updates and stamps the
 * object. A failure goes to the record shared by the copies of the body, so nothing is thrown or
 * returned to the tasks.
 */
#include "framework/ParallelWorldRTSBody.h"

#include "foundation/Guarded.h"
#include "framework/NerithInternalSettings.h"
#include "framework/Spatial.h"

#include <string>

namespace KT {

namespace {

// The update-order line "<prefix><name>" and a line feed, while PrintUpdateOrder is set.
void LogUpdateOrder(const wchar_t* pPrefix, const CBase& kObject) noexcept
{
    CNerithInternalSettings& kSettings = GetNerithInternalSettings();
    if (!kSettings.PrintUpdateOrder)
        return;
    try {
        kSettings.AppendUpdateOrderLogLine(pPrefix + kObject.Name + L"\n");
    } catch (...) {
        // The line is lost; the update goes on.
    }
}

} // namespace

void CParallelWorldRTSBody::operator()(CSpatial* pNode) const noexcept
{
    Step(L"CSpatial: ", *pNode, &CNerith::UpdateRTS, pNode->RtsUpdateTime, &CNerith::IsRtsChanged,
         &CNerith::SetRtsChanged);
}

void CParallelWorldRTSBody::operator()(CNerith* pObject) const noexcept
{
    Step(L"CNerith: ", *pObject, &CNerith::UpdateData, pObject->DataUpdateTime, &CNerith::IsDataChanged,
         &CNerith::SetDataChanged);
}

void CParallelWorldRTSBody::Step(const wchar_t* pLogPrefix, CNerith& kObject, Result (CNerith::*pfnUpdate)(KTTime),
                                 KTTime& nUpdateTime, bool (CNerith::*pfnIsChanged)() const,
                                 void (CNerith::*pfnSetChanged)(bool)) const noexcept
{
    LogUpdateOrder(pLogPrefix, kObject);
    const Result r = Guarded([&] {
        // A failed update leaves the lambda here, so this code touches neither the stored time nor
        // the changed flag.
        KT_RETURN_IF_FAILED((kObject.*pfnUpdate)(m_nTime));
        nUpdateTime = m_nTime;
        (kObject.*pfnSetChanged)((kObject.*pfnIsChanged)() || m_bForce);
        return KTS_OK;
    });
    if (!KTOK(r))
        ReportFailure(r);
}

void CParallelWorldRTSBody::ReportFailure(Result r) const noexcept
{
    // Zero means no failure yet: the exchange succeeds only then, so of two failing tasks the
    // first to arrive keeps its code and the other changes nothing.
    int32_t nNone = 0;
    m_pFirstFailure->compare_exchange_strong(nNone, r.code);
}

} // namespace KT
