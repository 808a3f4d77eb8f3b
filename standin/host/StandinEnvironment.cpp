/*
 * Logs each validity query and answers with the current value of m_bValid.
 */
#include "host/StandinEnvironment.h"

namespace standin {

CStandinEnvironment::CStandinEnvironment(CHostCallLog& kLog) : m_kLog(kLog) {}

bool CStandinEnvironment::IsValid()
{
    m_kLog.Record("Environment()->IsValid");
    return m_bValid;
}

} // namespace standin
