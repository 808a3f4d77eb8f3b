#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/FileService.h"

namespace standin {

// File() of the stand-in host.
class CStandinFile : public QV::IFileService
{
public:
    explicit CStandinFile(CHostCallLog& kLog);

    // m_strPluginTestName, whatever the plug-in.
    std::wstring GetPluginTestName(QV::CPluginInterface* pPlugin) override;

    std::wstring m_strPluginTestName = L"QVGoZBrushTest";

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
