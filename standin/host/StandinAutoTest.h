#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/AutoTestService.h"

#include <QVector>

#include <string>
#include <utility>

namespace standin {

// AutoTest() of the stand-in host: the registry of plug-in tests.
class CStandinAutoTest : public QV::IAutoTestService
{
public:
    explicit CStandinAutoTest(CHostCallLog& kLog);

    KT::Result RegisterPlugin(QV::CPluginInterface* pPlugin, const std::wstring& strTestName) override;

    // The registrations, in order.
    QVector<std::pair<QV::CPluginInterface*, std::wstring>> m_kRegistered;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
