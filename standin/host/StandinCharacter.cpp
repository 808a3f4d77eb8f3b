/*
 * Hands out the scene's three base names, each copied into the caller's string and logged. The
 * names are read from the scene at every call, so a change to the scene shows in the next answer.
 */
#include "host/StandinCharacter.h"

namespace standin {

CStandinCharacter::CStandinCharacter(CHostScene& kScene, CHostCallLog& kLog) : m_kScene(kScene), m_kLog(kLog) {}

void CStandinCharacter::GetBaseName0(std::wstring& strName)
{
    m_kLog.Record("Character()->GetBaseName0");
    strName = m_kScene.m_kExport.m_strBaseName0;
}

void CStandinCharacter::GetBaseName3(std::wstring& strName)
{
    m_kLog.Record("Character()->GetBaseName3");
    strName = m_kScene.m_kExport.m_strBaseName3;
}

void CStandinCharacter::GetBaseName6(std::wstring& strName)
{
    m_kLog.Record("Character()->GetBaseName6");
    strName = m_kScene.m_kExport.m_strBaseName6;
}

} // namespace standin
