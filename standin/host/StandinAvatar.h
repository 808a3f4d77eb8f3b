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
    // A new avatar object named as the scene says, null without a current character.
    QV::IAvatarObject* GetCurrentAvatarRef() override;
    // The scene's names and scripted results.
    KT::Result GetTeethMeshNames(KT::CArrayList<std::wstring>& kNames) override;
    KT::Result GetSplitPartNames(KT::CArrayList<std::wstring>& kNames, int32_t nSplitMask) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
