#include "framework/Base.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/ObjectStream.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

namespace KT {

namespace {

// The current layout of the CBase part carries the custom-data id from class version 202
// on; the legacy part never does. Load and ResolveReferences both ask this, so that they
// agree on the ids of every stored version.
bool HasCustomDataId(IObjectStream* pStream)
{
    return !IsLegacyFile(pStream) && pStream->GetClassVersion(&g_kCBaseInfo) >= 202;
}

// The saved unique id (64 or 32 bits wide), which the stream must accept, then the name.
Result ReadIdAndName(IObjectStream* pStream, LoadContext* pContext, bool bWideId, std::wstring& strName)
{
    uint64_t nSavedId = 0;
    Result r = KTS_OK;
    if (bWideId) {
        r = ReadValue(pStream, nSavedId);
    } else {
        uint32_t nSavedId32 = 0;
        r = ReadValue(pStream, nSavedId32);
        nSavedId = nSavedId32;
    }
    if (!KTOK(r))
        return r;
    if (!pStream->CheckId(nSavedId, pContext))
        return KTE_BADCLASSID;
    r = ReadWStringFromStream(pStream, strName);
    return KTOK(r) ? KTS_OK : r;
}

} // namespace

Result CBase::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    if (IsLegacyFile(pStream))
        return CBase::LoadLegacy(pStream, pContext, pOption);
    const Result r = ReadIdAndName(pStream, pContext, true, Name);
    if (!KTOK(r) || !HasCustomDataId(pStream))
        return r;
    return ReadObjectReference(pStream, pContext);
}

Result CBase::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    static_cast<void>(pOption);
    const Result r = ReadClassVersion(g_kCBaseInfo, pStream);
    if (!KTOK(r))
        return r;
    return ReadIdAndName(pStream, pContext, pStream->GetClassVersion(&g_kCBaseInfo) > 200, Name);
}

Result CBase::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    static_cast<void>(pOption);
    if (HasCustomDataId(pStream)) {
        const Result r = ResolveCustomDataReference(pStream, pContext);
        if (!KTOK(r))
            return r;
    }
    return KTS_FALSE;
}

Result CBase::ResolveCustomDataReference(IObjectStream* pStream, LoadContext* pContext)
{
    uint64_t nId = 0;
    const Result r = TakeNextId(pContext, nId);
    if (!KTOK(r))
        return r;
    CBase* pFound = nId != 0 ? pStream->FindObject(nId) : nullptr;
    // Custom data that is this object or holds it would keep both alive for ever.
    if (IsKindOf(pFound, GetCCustomDataInfo()) && ClosesOwnershipCycle(this, pFound))
        return KTE_INVALIDDATA;
    m_spCustomData = IsKindOf(pFound, GetCCustomDataInfo()) ? pFound : nullptr;
    if (!pFound && nId != 0)
        pStream->AddPendingReference(nId, this);
    return KTS_OK;
}

Result CBase::CollectForSave(IObjectStream* pStream, void* pOption)
{
    if (!pStream->CheckId(m_nUniqueId, nullptr))
        return KTS_FALSE;
    pStream->AddObject(this);
    if (m_spCustomData) {
        const Result r = m_spCustomData->CollectForSave(pStream, pOption);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

Result CBase::Save(IObjectStream* pStream)
{
    const uint64_t nRecordSize = GetSaveSize() - 12;
    Result r = WriteValue(pStream, GetClassInfo()->classId);
    if (KTOK(r))
        r = WriteValue(pStream, static_cast<uint32_t>(nRecordSize));
    if (KTOK(r))
        r = WriteValue(pStream, m_nUniqueId);
    if (KTOK(r))
        r = WriteWStringToStream(pStream, Name);
    if (KTOK(r))
        r = WriteValue(pStream, GetStoredId(m_spCustomData.Get()));
    return r;
}

uint64_t CBase::GetSaveSize() const
{
    return 8 + 4 + 8 + GetWStringSaveSize(Name) + 8;
}

} // namespace KT
