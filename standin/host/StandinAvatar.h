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
    // The list stays as it is; bFound is the scene's m_bBodyGroupFound or
    // m_bTeethGroupFound and a non-empty list (StandinAvatarImport.cpp).
    KT::Result GetGoZNameMap56(KT::CHandle* pAvatar, KT::CArrayList<std::wstring>& kNames, bool& bFound,
                               const std::wstring& strSplitIniPath) override;
    KT::Result GetGoZNameMap57(KT::CHandle* pTeeth, KT::CArrayList<std::wstring>& kNames, int32_t nKind,
                               bool& bFound) override;
    // Recorded; the character's injected "RefreshAvatar" failure (StandinAvatarRun.cpp).
    KT::Result RefreshAvatar(KT::CHandle* pAvatar) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
