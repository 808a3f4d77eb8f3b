#pragma once

#include "host/HostCallLog.h"
#include "host/HostScene.h"

#include "Quorvane/CharacterService.h"

namespace standin {

// Character() of the stand-in host: the scene's three base generation names.
class CStandinCharacter : public QV::ICharacterService
{
public:
    CStandinCharacter(CHostScene& kScene, CHostCallLog& kLog);

    void GetBaseName0(std::wstring& strName) override;
    void GetBaseName3(std::wstring& strName) override;
    void GetBaseName6(std::wstring& strName) override;

    // The import dialogs' calls (StandinCharacterImport.cpp), recorded. CanAutoRig
    // answers true for a character; AdjustEyeElement adds a child of the
    // node type named after the character ("_EyeOcclusion", "_Tearline") when it has
    // none. Each answers the character's injected failure of its name and
    // KTE_INVALIDARG for an unknown handle.
    KT::Result CanAutoRig(KT::CHandle* pCharacter, bool& bCan) override;
    KT::Result AdjustEyeElement(KT::CHandle* pCharacter, QV::ENodeType eType) override;
    KT::Result UpdateExpression45(KT::CHandle* pCharacter) override;
    KT::Result UpdateExpression46(KT::CHandle* pCharacter) override;
    KT::Result UpdateExpression51(KT::CHandle* pCharacter) override;

    // The import run's character operations (StandinCharacterRun.cpp), each recorded;
    // the character's injected failure of the operation's name gives its code, an
    // unknown handle KTE_INVALIDARG.
    KT::Result RebuildConform(KT::CHandle* pCharacter, int32_t nMode,
                              const KT::CArrayList<KT::CHandle*>& kObjects) override;
    KT::Result AutoRig(KT::CHandle* pAvatar, KT::CHandle* pObject, int32_t nKind, bool bOption,
                       bool bBindPose) override;
    KT::Result PrepareAutoRig(KT::CHandle* pAvatar) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
