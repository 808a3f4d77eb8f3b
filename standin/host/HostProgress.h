#pragma once

#include "host/HostCallLog.h"

#include "foundation/Progress.h"

namespace standin {

// The stand-in host's progress bar: records every call and keeps the bar's value.
class CHostProgress : public KT::CProgress
{
public:
    explicit CHostProgress(CHostCallLog& kLog);
    ~CHostProgress() override;

    void SetText(const std::wstring& strText) override;
    KT::Result SetValue(float fAmount) override;
    KT::Result Step(bool bStep) override;
    float GetValue() override;
    bool IsCancelled() override;

    void Reset();

private:
    CHostCallLog& m_kLog;
    float m_fAmount = 0.0f;
    float m_fValue = 0.0f;
};

} // namespace standin
