#include "host/StandinFile.h"

namespace standin {

CStandinFile::CStandinFile(CHostCallLog& kLog) : m_kLog(kLog) {}

std::wstring CStandinFile::GetPluginTestName(QV::CPluginInterface* pPlugin)
{
    m_kLog.Record("File()->GetPluginTestName", {pPlugin ? "plugin" : "null"});
    return m_strPluginTestName;
}

} // namespace standin
