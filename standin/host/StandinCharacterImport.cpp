// The stand-in host's character calls of the import dialogs.
#include "host/StandinCharacter.h"

namespace standin {

namespace {

// Records the call and finds the character; r its injected failure or
// KTE_INVALIDARG for an unknown handle.
CHostObject* Lookup(CHostCallLog& kLog, const char* pOperation, KT::CHandle* pCharacter, KT::Result& r,
                    QStringList kArguments = {})
{
    // The handle comes first in the entry, ahead of the call's own arguments. Recording before the
    // lookup means that failed calls are logged too.
    kArguments.prepend(DescribeObject(pCharacter));
    kLog.Record(QString("Character()->") + pOperation, kArguments);
    CHostObject* pHostObject = FindHostObject(pCharacter);
    // Failures are injected under the bare operation name, such as "CanAutoRig", while the log
    // entry reads "Character()->CanAutoRig".
    r = pHostObject ? pHostObject->m_kExport.FailureOf(pOperation) : KTE_INVALIDARG;
    return KTOK(r) ? pHostObject : nullptr;
}

} // namespace

KT::Result CStandinCharacter::CanAutoRig(KT::CHandle* pCharacter, bool& bCan)
{
    KT::Result r;
    CHostObject* pHostObject = Lookup(m_kLog, "CanAutoRig", pCharacter, r);
    // On failure bCan keeps the caller's value.
    if (pHostObject)
        bCan = true;
    return r;
}

KT::Result CStandinCharacter::AdjustEyeElement(KT::CHandle* pCharacter, QV::ENodeType eType)
{
    KT::Result r;
    CHostObject* pHostObject = Lookup(m_kLog, "AdjustEyeElement", pCharacter, r, {QString::number(int32_t(eType))});
    if (!pHostObject)
        return r;
    // Only direct children are checked; one of the type ends the call, so the character does not
    // get a second.
    for (const CHostObject* pChild : pHostObject->m_kChildren) {
        if (pChild->m_eNodeType == eType)
            return KTS_OK;
    }
    // EyeElement50 on "Hero" creates "Hero_EyeOcclusion"; a different type creates
    // "Hero_Tearline".
    const wchar_t* pszSuffix = eType == QV::ENodeType::EyeElement50 ? L"_EyeOcclusion" : L"_Tearline";
    m_kScene.CreateObject(pHostObject->m_strName + pszSuffix, 1, eType, pHostObject);
    return KTS_OK;
}

KT::Result CStandinCharacter::UpdateExpression45(KT::CHandle* pCharacter)
{
    KT::Result r;
    // The returned object is not needed; r alone carries the answer. The other two expression
    // updates work the same way.
    Lookup(m_kLog, "UpdateExpression45", pCharacter, r);
    return r;
}

KT::Result CStandinCharacter::UpdateExpression46(KT::CHandle* pCharacter)
{
    KT::Result r;
    Lookup(m_kLog, "UpdateExpression46", pCharacter, r);
    return r;
}

KT::Result CStandinCharacter::UpdateExpression51(KT::CHandle* pCharacter)
{
    KT::Result r;
    Lookup(m_kLog, "UpdateExpression51", pCharacter, r);
    return r;
}

} // namespace standin
