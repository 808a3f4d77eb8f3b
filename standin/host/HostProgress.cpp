/*
 * Logs text, amount and step calls and keeps a running value. SetValue only stores the amount that
 * a later Step(true) adds: after SetValue(0.25), two such steps give 0.5. Step(false) is logged
 * but moves nothing. Reset zeroes both numbers and leaves the log as it is.
 */
#include "host/HostProgress.h"

namespace standin {

CHostProgress::CHostProgress(CHostCallLog& kLog) : m_kLog(kLog) {}

CHostProgress::~CHostProgress() = default;

void CHostProgress::SetText(const std::wstring& strText)
{
    m_kLog.Record("KT::CProgress::SetText", {QString::fromStdWString(strText)});
}

KT::Result CHostProgress::SetValue(float fAmount)
{
    m_kLog.Record("KT::CProgress::SetValue", {QString::number(static_cast<double>(fAmount))});
    m_fAmount = fAmount;
    return KTS_OK;
}

KT::Result CHostProgress::Step(bool bStep)
{
    m_kLog.Record("KT::CProgress::Step", {bStep ? "true" : "false"});
    if (bStep)
        m_fValue += m_fAmount;
    return KTS_OK;
}

float CHostProgress::GetValue()
{
    return m_fValue;
}

bool CHostProgress::IsCancelled()
{
    return false;
}

void CHostProgress::Reset()
{
    m_fAmount = 0.0f;
    m_fValue = 0.0f;
}

} // namespace standin
