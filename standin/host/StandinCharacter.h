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

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
