// The stand-in host's character operations of the import run.
#include "host/StandinCharacter.h"

#include "host/StandinRunCommon.h"

namespace standin {

KT::Result CStandinCharacter::RebuildConform(KT::CHandle* pCharacter, int32_t nMode,
                                             const KT::CArrayList<KT::CHandle*>& kObjects)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->RebuildConform", "RebuildConform", pCharacter, r,
                   {QString::number(nMode), RunObjects(kObjects)});
    return r;
}

KT::Result CStandinCharacter::AutoRig(KT::CHandle* pAvatar, KT::CHandle* pObject, int32_t nKind, bool bOption,
                                      bool bBindPose)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->AutoRig", "AutoRig", pAvatar, r,
                   {DescribeObject(pObject), QString::number(nKind), RunFlag(bOption), RunFlag(bBindPose)});
    return r;
}

KT::Result CStandinCharacter::PrepareAutoRig(KT::CHandle* pAvatar)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->PrepareAutoRig", "PrepareAutoRig", pAvatar, r);
    return r;
}

KT::Result CStandinCharacter::AdjustEyeElement(KT::CHandle* pAvatar, QV::ENodeType eType)
{
    KT::Result r;
    CHostObject* pHostAvatar = RecordOn(m_kLog, "Character()->AdjustEyeElement", "AdjustEyeElement", pAvatar, r,
                                        {QString::number(int32_t(eType))});
    if (!KTOK(r))
        return r;
    const wchar_t* pszName = eType == QV::ENodeType::EyeElement50   ? L"EyeOcclusion"
                             : eType == QV::ENodeType::EyeElement51 ? L"Tearline"
                                                                    : L"EyeElement";
    (void)m_kScene.CreateObject(pszName, 0, eType, pHostAvatar);
    return KTS_OK;
}

KT::Result CStandinCharacter::UpdateExpression45(KT::CHandle* pAvatar)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->UpdateExpression45", "UpdateExpression45", pAvatar, r);
    return r;
}

KT::Result CStandinCharacter::UpdateExpression46(KT::CHandle* pAvatar)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->UpdateExpression46", "UpdateExpression46", pAvatar, r);
    return r;
}

KT::Result CStandinCharacter::UpdateExpression51(KT::CHandle* pAvatar)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->UpdateExpression51", "UpdateExpression51", pAvatar, r);
    return r;
}

} // namespace standin
