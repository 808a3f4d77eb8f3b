/*
 * Logs each plug-in test registration and appends it to m_kRegistered unchecked, so null plug-ins
 * and repeated registrations are kept as well.
 */
#include "host/StandinAutoTest.h"

namespace standin {

CStandinAutoTest::CStandinAutoTest(CHostCallLog& kLog) : m_kLog(kLog) {}

KT::Result CStandinAutoTest::RegisterPlugin(QV::CPluginInterface* pPlugin, const std::wstring& strTestName)
{
    m_kLog.Record("AutoTest()->RegisterPlugin", {pPlugin ? "plugin" : "null", QString::fromStdWString(strTestName)});
    m_kRegistered.append({pPlugin, strTestName});
    return KTS_OK;
}

} // namespace standin
