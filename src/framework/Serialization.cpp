#include "framework/Serialization.h"

#include "foundation/StringUtils.h"

#include "KTFramework/ReferenceCallback.h"

#include <QString>

#include <limits>
#include <set>

namespace KT {

Result ReadBool(IObjectStream* pStream, bool& bValue)
{
    uint8_t nByte = 0;
    const Result r = ReadValue(pStream, nByte);
    bValue = nByte != 0;
    return r;
}

Result WriteBool(IObjectStream* pStream, bool bValue)
{
    return WriteValue(pStream, static_cast<uint8_t>(bValue ? 1 : 0));
}

Result ReadWStringFromStream(IObjectStream* pStream, std::wstring& strText)
{
    uint32_t nLength = 0;
    Result r = ReadValue(pStream, nLength);
    if (!KTOK(r))
        return r;
    try {
        if (pStream->GetFileVersion() < kFileVersionWideStrings) {
            std::vector<char> kBytes;
            r = ReadChunkedBuffer(pStream, kBytes, nLength);
            if (KTOK(r))
                strText = AnsiToWide(std::string(kBytes.begin(), kBytes.end()));
            return r;
        }
        std::vector<char16_t> kUnits;
        r = ReadChunkedBuffer(pStream, kUnits, nLength);
        if (KTOK(r))
            strText = QString::fromUtf16(kUnits.data(), static_cast<int>(kUnits.size())).toStdWString();
        return r;
    } catch (...) {
        return KTE_OUTOFMEMORY;
    }
}

Result WriteWStringToStream(IObjectStream* pStream, const std::wstring& strText)
{
    const QString strUtf16 = QString::fromStdWString(strText);
    const uint32_t nLength = static_cast<uint32_t>(strUtf16.size());
    const Result r = WriteValue(pStream, nLength);
    if (!KTOK(r) || nLength == 0)
        return r;
    return pStream->Write(strUtf16.utf16(), 2 * static_cast<uint64_t>(nLength));
}

uint64_t GetUtf16Length(const std::wstring& strText)
{
    return static_cast<uint64_t>(QString::fromStdWString(strText).size());
}

Result ReadClassVersion(const ClassInfo& kClass, IObjectStream* pStream)
{
    const int32_t nFileVersion = pStream->GetFileVersion();
    if (nFileVersion < kFileVersionWideStrings)
        return pStream->SetClassVersion(&kClass, nFileVersion);
    int32_t nMajor = 0;
    int32_t nMinor = 0;
    Result r = ReadValue(pStream, nMajor);
    if (KTOK(r))
        r = ReadValue(pStream, nMinor);
    if (!KTOK(r))
        return r;
    const int64_t nVersion = static_cast<int64_t>(nMajor) * 100 + nMinor;
    if (nVersion > kClass.GetVersion())
        return KTE_NEWERVERSION;
    // A version the stream cannot hold would be recorded cut to another, possibly newer one.
    if (nVersion < std::numeric_limits<int32_t>::min())
        return KTE_INVALIDDATA;
    return pStream->SetClassVersion(&kClass, static_cast<int32_t>(nVersion));
}

namespace {

// Reads one id of type T, widened to 64 bits, and queues it in the context.
template <typename T>
Result ReadQueuedId(IObjectStream* pStream, LoadContext* pContext)
{
    T nId = 0;
    const Result r = ReadValue(pStream, nId);
    if (!KTOK(r))
        return r;
    return pContext->ids.Add(static_cast<uint64_t>(nId));
}

} // namespace

Result ReadObjectReference(IObjectStream* pStream, LoadContext* pContext)
{
    return ReadQueuedId<uint64_t>(pStream, pContext);
}

Result ReadObjectReference32(IObjectStream* pStream, LoadContext* pContext)
{
    return ReadQueuedId<uint32_t>(pStream, pContext);
}

Result ReadObjectIds(IObjectStream* pStream, LoadContext* pContext, uint64_t nCount)
{
    for (uint64_t i = 0; i < nCount; ++i) {
        const Result r = ReadObjectReference(pStream, pContext);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

Result TakeNextId(LoadContext* pContext, uint64_t& nId)
{
    if (pContext->readIndex >= pContext->ids.GetCount())
        return KTE_INVALIDDATA;
    nId = pContext->ids[static_cast<size_t>(pContext->readIndex++)];
    return KTS_OK;
}

namespace {

// Gathers the non-null references of one object.
class CReferenceList : public IReferenceCallback
{
public:
    void OnReference(CBase* pObject, bool) override
    {
        if (pObject)
            m_kObjects.push_back(pObject);
    }
    std::vector<CBase*> m_kObjects;
};

} // namespace

bool ClosesOwnershipCycle(CBase* pOwner, CBase* pCandidate)
{
    if (!pOwner || !pCandidate)
        return false;
    std::set<CBase*> kSeen;
    std::vector<CBase*> kToVisit{pCandidate};
    while (!kToVisit.empty()) {
        CBase* pObject = kToVisit.back();
        kToVisit.pop_back();
        if (pObject == pOwner)
            return true;
        if (!kSeen.insert(pObject).second)
            continue;
        CReferenceList kReferences;
        pObject->ForEachReference(&kReferences);
        kToVisit.insert(kToVisit.end(), kReferences.m_kObjects.begin(), kReferences.m_kObjects.end());
    }
    return false;
}

CBase* FindObjectOfClass(IObjectStream* pStream, uint64_t nId, const ClassInfo& kWanted)
{
    if (nId == 0)
        return nullptr;
    CBase* pObject = pStream->FindObject(nId);
    return IsKindOf(pObject, kWanted) ? pObject : nullptr;
}

} // namespace KT
