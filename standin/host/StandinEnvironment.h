#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/EnvironmentService.h"

namespace standin {

// Environment() of the stand-in host.
class CStandinEnvironment : public QV::IEnvironmentService
{
public:
    explicit CStandinEnvironment(CHostCallLog& kLog);

    bool IsValid() override;

    bool m_bValid = true;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
