#pragma once

#include "host/HostCallLog.h"
#include "host/HostScene.h"

#include "Quorvane/AvatarService.h"

namespace standin {

// Avatar() of the stand-in host.
class CStandinAvatar : public QV::IAvatarService
{
public:
    CStandinAvatar(CHostScene& kScene, CHostCallLog& kLog);

    KT::CHandle* GetCurrentAvatar() override;
    // True for a generation among the scene's supported ones, whatever the use.
    bool IsSupportedAvatar(const std::wstring& strGeneration, int32_t nUsage) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
