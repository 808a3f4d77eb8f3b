// The stand-in host's edits before a returned mesh or motion is taken in.
#include "host/StandinEdit.h"

#include "host/HostObject.h"

namespace standin {

namespace {

// Spells a flag out for the log, so that it can be told from the numbers beside it.
QString Flag(bool bValue)
{
    return bValue ? "true" : "false";
}

// Joins the descriptions into one log argument, so the time and vectors that follow keep their
// position. An empty list still gives an argument, an empty string.
QString Objects(const KT::CArrayList<KT::CHandle*>& kObjects)
{
    QStringList kNames;
    for (KT::CHandle* pObject : kObjects)
        kNames << DescribeObject(pObject);
    return kNames.join(",");
}

// Whole numbers appear without decimals: 1, 2.5 and 0 give "(1,2.5,0)".
QString Vector(const KT::CVector3<float>& v)
{
    return QString("(%1,%2,%3)").arg(v.x).arg(v.y).arg(v.z);
}

} // namespace

KT::Result CStandinEdit::ReplaceMesh(KT::CHandle* pOwner, bool bOption)
{
    m_kLog.Record("Edit()->ReplaceMesh", {DescribeObject(pOwner), Flag(bOption)});
    CHostObject* pHostObject = FindHostObject(pOwner);
    // The result is looked up under the bare name "ReplaceMesh", not under the logged
    // "Edit()->ReplaceMesh". The mesh itself is not changed.
    return pHostObject ? pHostObject->m_kExport.FailureOf("ReplaceMesh") : KTE_INVALIDARG;
}

// The handles are described but not checked, so unknown objects and an empty list succeed too. No
// motion in the scene changes.
KT::Result CStandinEdit::SetMotionRange13(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                          const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                          const KT::CVector3<float>& kScale, bool bFirst, bool bSecond)
{
    m_kLog.Record("Edit()->SetMotionRange13", {Objects(kObjects), QString::number(nTime), Vector(kFirst),
                                               Vector(kSecond), Vector(kScale), Flag(bFirst), Flag(bSecond)});
    return KTS_OK;
}

KT::Result CStandinEdit::SetMotionRange15(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                          const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                          const KT::CVector3<float>& kScale, const KT::CQuaternion& kRotation,
                                          float fFactor, bool bFirst, bool bSecond, bool bThird)
{
    // The rotation is one argument in the order x, y, z, w, so the identity reads "(0,0,0,1)". As
    // in SetMotionRange13, the call succeeds whatever the handles are.
    m_kLog.Record("Edit()->SetMotionRange15",
                  {Objects(kObjects), QString::number(nTime), Vector(kFirst), Vector(kSecond), Vector(kScale),
                   QString("(%1,%2,%3,%4)").arg(kRotation.x).arg(kRotation.y).arg(kRotation.z).arg(kRotation.w),
                   QString::number(fFactor), Flag(bFirst), Flag(bSecond), Flag(bThird)});
    return KTS_OK;
}

KT::Result CStandinEdit::UpdateObject(KT::CHandle* pObject)
{
    m_kLog.Record("Edit()->UpdateObject", {DescribeObject(pObject)});
    CHostObject* pHostObject = FindHostObject(pObject);
    // Uses the same per-object failure store as ReplaceMesh, keyed by operation name, so one
    // object can fail here and still succeed there.
    return pHostObject ? pHostObject->m_kExport.FailureOf("UpdateObject") : KTE_INVALIDARG;
}

// The failure is looked up on the character only; the mode and flags do not influence the result.
KT::Result CStandinEdit::UpdateExpression(KT::CHandle* pCharacter, int32_t nMode, bool bFirst, bool bSecond)
{
    m_kLog.Record("Edit()->UpdateExpression",
                  {DescribeObject(pCharacter), QString::number(nMode), Flag(bFirst), Flag(bSecond)});
    CHostObject* pHostObject = FindHostObject(pCharacter);
    return pHostObject ? pHostObject->m_kExport.FailureOf("UpdateExpression") : KTE_INVALIDARG;
}

} // namespace standin
