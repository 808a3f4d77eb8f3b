// The stand-in host's edits of the import run: merges, creation, material images.
#include "host/StandinEdit.h"

#include "host/StandinRunCommon.h"

namespace standin {

KT::Result CStandinEdit::MergeObjectsPrepare(const KT::CArrayList<KT::CHandle*>& kRest, KT::CHandle* pTarget,
                                             const QV::CMergeSettings& kSettings, bool bFirst, bool bSecond,
                                             bool bThird, bool bFourth)
{
    // Packs the settings into one argument, the mode and then one digit per option: mode 2 with
    // options true, false, true gives "2,101".
    QString strSettings = QString::number(kSettings.m_nMode) + ",";
    for (bool bOption : kSettings.m_abOptions)
        strSettings += bOption ? "1" : "0";
    // RecordOn sets r from the target alone; the objects in kRest are logged but cannot make the
    // call fail.
    KT::Result r;
    (void)RecordOn(
        m_kLog, "Edit()->MergeObjectsPrepare", "MergeObjectsPrepare", pTarget, r,
        {RunObjects(kRest), strSettings, RunFlag(bFirst), RunFlag(bSecond), RunFlag(bThird), RunFlag(bFourth)});
    return r;
}

// The failure is looked up on the prop, not on the target. pTarget is passed by reference but
// never reassigned here, so the caller's handle stays the same.
KT::Result CStandinEdit::MergeObjects(KT::CHandle* pProp, KT::CHandle*& pTarget, bool bFirst, bool bSecond)
{
    KT::Result r;
    CHostObject* pHostProp = RecordOn(m_kLog, "Edit()->MergeObjects", "MergeObjects", pProp, r,
                                      {DescribeObject(pTarget), RunFlag(bFirst), RunFlag(bSecond)});
    // pHostProp is used without a null check, which relies on RecordOn returning the object
    // whenever r is a success. After a failure the prop is not marked as merged.
    if (KTOK(r))
        pHostProp->m_kRun.m_pMergedInto = FindHostObject(pTarget);
    return r;
}

KT::Result CStandinEdit::CreateObjectFromGoZ(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nKind)
{
    m_kLog.Record("Edit()->CreateObjectFromGoZ", {RunObjects(kObjects), QString::number(nKind)});
    // The call concerns a list, not one object, so the failure comes from the scene. Nothing is
    // created in the scene here.
    return m_kScene.FailureOf("CreateObjectFromGoZ");
}

KT::Result CStandinEdit::ApplyImportedObject(KT::CHandle* pObject, KT::CHandle* pSettings, bool bOption)
{
    m_kLog.Record("Edit()->ApplyImportedObject",
                  {DescribeObject(pObject), DescribeObject(pSettings), RunFlag(bOption)});
    return KTS_OK;
}

KT::Result CStandinEdit::SetMaterialImage(KT::CHandle* pObject, const KT::CArrayList<int32_t>& kIndices, bool bOption)
{
    // The indices form one argument: 0 and 2 give "0,2", and an empty list gives an empty string.
    QStringList kTexts;
    for (int32_t nIndex : kIndices)
        kTexts << QString::number(nIndex);
    KT::Result r;
    (void)RecordOn(m_kLog, "Edit()->SetMaterialImage", "SetMaterialImage", pObject, r,
                   {kTexts.join(","), RunFlag(bOption)});
    return r;
}

// Only logs the assignment; the target's materials are not touched. The float is written in short
// form, so 0.5 reads "0.5" and 1 reads "1".
KT::Result CStandinEdit::ApplyImageToMaterial(KT::CHandle* pTarget, int32_t nIndex, int32_t nChannel, float fValue,
                                              bool bOption)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Edit()->ApplyImageToMaterial", "ApplyImageToMaterial", pTarget, r,
                   {QString::number(nIndex), QString::number(nChannel), QString::number(fValue), RunFlag(bOption)});
    return r;
}

} // namespace standin
