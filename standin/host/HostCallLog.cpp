/*
 * Appends each recorded call to one list, repeats included. Filtering by operation copies the
 * exact matches, so a later Clear leaves the returned list intact.
 */
#include "host/HostCallLog.h"

namespace standin {

void CHostCallLog::Record(const QString& strOperation, const QStringList& kArguments)
{
    m_kCalls.append({strOperation, kArguments});
}

void CHostCallLog::Clear()
{
    m_kCalls.clear();
}

QVector<CHostCall> CHostCallLog::GetCalls(const QString& strOperation) const
{
    QVector<CHostCall> kCalls;
    for (const CHostCall& kCall : m_kCalls) {
        if (kCall.strOperation == strOperation)
            kCalls.append(kCall);
    }
    return kCalls;
}

} // namespace standin
