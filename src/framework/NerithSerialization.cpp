// Loading, saving and collecting the CNerith part: the ids of the two controller chains and,
// in older layouts, the custom-data id.

#include "framework/Nerith.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/ObjectStream.h"
#include "framework/ClassRecords.h"
#include "framework/Control.h"
#include "framework/Serialization.h"

namespace KT {

namespace {

// Which ids a stored CNerith part carries. Load and ResolveReferences both ask this, so
// that they take the same ids in the same order for every file and class version.
enum class StoredIds
{
    First,                 // legacy, class version below 101
    FirstSecond,           // current layout, class version 202 and above
    FirstSecondCustomData, // legacy 101 and above; current layout 201 and below
};

StoredIds GetStoredIds(IObjectStream* pStream)
{
    const int32_t nVersion = pStream->GetClassVersion(&g_kCNerithInfo);
    if (!IsLegacyFile(pStream))
        return nVersion <= 201 ? StoredIds::FirstSecondCustomData : StoredIds::FirstSecond;
    return nVersion >= 101 ? StoredIds::FirstSecondCustomData : StoredIds::First;
}

} // namespace

Result CNerith::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    if (IsLegacyFile(pStream))
        return CNerith::LoadLegacy(pStream, pContext, pOption);
    Result r = CBase::Load(pStream, pContext, pOption);
    if (!KTOK(r))
        return r;
    const int nIds = GetStoredIds(pStream) == StoredIds::FirstSecondCustomData ? 3 : 2;
    for (int i = 0; i < nIds && KTOK(r); ++i)
        r = ReadObjectReference(pStream, pContext);
    return r;
}

Result CNerith::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CBase::Load(pStream, pContext, pOption));
    Result r = ReadClassVersion(g_kCNerithInfo, pStream);
    if (!KTOK(r))
        return r;
    const bool bWideIds = pStream->GetClassVersion(&g_kCNerithInfo) >= 201;
    const int nIds = GetStoredIds(pStream) == StoredIds::FirstSecondCustomData ? 3 : 1;
    for (int i = 0; i < nIds && KTOK(r); ++i)
        r = bWideIds ? ReadObjectReference(pStream, pContext) : ReadObjectReference32(pStream, pContext);
    return r;
}

Result CNerith::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CBase::ResolveReferences(pStream, pContext, pOption));
    KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, m_spFirstController, g_kCControlInfo));
    const StoredIds eIds = GetStoredIds(pStream);
    if (eIds == StoredIds::First)
        return KTS_OK;
    KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, m_spSecondController, g_kCControlInfo));
    if (eIds == StoredIds::FirstSecondCustomData) {
        KT_RETURN_IF_FAILED(ResolveCustomDataReference(pStream, pContext));
    }
    return KTS_OK;
}

Result CNerith::CollectForSave(IObjectStream* pStream, void* pOption)
{
    Result r = CBase::CollectForSave(pStream, pOption);
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    for (CControl* pHead : {m_spFirstController.Get(), m_spSecondController.Get()}) {
        if (!pHead)
            continue;
        KT_RETURN_IF_FAILED(pHead->CollectForSave(pStream, pOption));
    }
    return KTS_OK;
}

Result CNerith::Save(IObjectStream* pStream)
{
    Result r = CBase::Save(pStream);
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(m_spFirstController.Get()));
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(m_spSecondController.Get()));
    return r;
}

uint64_t CNerith::GetSaveSize() const
{
    return CBase::GetSaveSize() + 16;
}

} // namespace KT
