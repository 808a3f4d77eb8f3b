/*
 * Answers questions about the current character from the scene and logs each one. A generation is
 * supported when the scene's set holds exactly that string; nUsage is only logged.
 */
#include "host/StandinAvatar.h"

namespace standin {

CStandinAvatar::CStandinAvatar(CHostScene& kScene, CHostCallLog& kLog) : m_kScene(kScene), m_kLog(kLog) {}

KT::CHandle* CStandinAvatar::GetCurrentAvatar()
{
    m_kLog.Record("Avatar()->GetCurrentAvatar");
    return m_kScene.m_pCurrentAvatar;
}

bool CStandinAvatar::IsSupportedAvatar(const std::wstring& strGeneration, int32_t nUsage)
{
    m_kLog.Record("Avatar()->IsSupportedAvatar", {QString::fromStdWString(strGeneration), QString::number(nUsage)});
    return m_kScene.m_kSupportedGenerations.count(strGeneration) != 0;
}

} // namespace standin
