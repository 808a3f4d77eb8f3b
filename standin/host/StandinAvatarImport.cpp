// The stand-in host's answers about the returned GoZ groups of the current character.
#include "host/StandinAvatar.h"

namespace standin {

namespace {

// Puts the names into one log argument, so the arguments after it keep their position however long
// the list is.
QString Join(const KT::CArrayList<std::wstring>& kNames)
{
    QStringList kTexts;
    for (const std::wstring& strName : kNames)
        kTexts << QString::fromStdWString(strName);
    return kTexts.join(",");
}

} // namespace

KT::Result CStandinAvatar::GetGoZNameMap56(KT::CHandle* pAvatar, KT::CArrayList<std::wstring>& kNames, bool& bFound,
                                           const std::wstring& strSplitIniPath)
{
    m_kLog.Record("Avatar()->GetGoZNameMap56",
                  {DescribeObject(pAvatar), Join(kNames), QString::fromStdWString(strSplitIniPath)});
    // Finding nothing is still a success, so callers must read bFound. An empty list gives false
    // even when the scene's flag is set.
    bFound = m_kScene.m_kImport.m_bBodyGroupFound && !kNames.IsEmpty();
    return KTS_OK;
}

KT::Result CStandinAvatar::GetGoZNameMap57(KT::CHandle* pTeeth, KT::CArrayList<std::wstring>& kNames, int32_t nKind,
                                           bool& bFound)
{
    m_kLog.Record("Avatar()->GetGoZNameMap57", {DescribeObject(pTeeth), Join(kNames), QString::number(nKind)});
    // The same rule as in GetGoZNameMap56, but with the teeth flag, so one group can be found
    // while the other is not.
    bFound = m_kScene.m_kImport.m_bTeethGroupFound && !kNames.IsEmpty();
    return KTS_OK;
}

} // namespace standin
