/*
 * Reads and writes the basic pieces of stored objects: bools, length-prefixed texts, class
 * versions and object references. References load in two passes: the reading routines queue ids in
 * the LoadContext, and later TakeNextId hands them out in the same order for FindObjectOfClass to
 * turn into objects. A resolve pass must therefore take exactly the ids its load queued.
 * ClosesOwnershipCycle guards the second pass against objects that would keep each other alive.
 */
#include "framework/Serialization.h"

#include "foundation/StringUtils.h"

#include "KTFramework/ReferenceCallback.h"

#include <limits>
#include <set>
#include <vector>

namespace KT {

namespace {

// The UTF-16 units of a wide text, taken as they are: a value up to 0xFFFF (an
// unpaired surrogate included) is one unit, a larger one a surrogate pair.
std::vector<char16_t> ToUtf16Units(const std::wstring& strText)
{
    std::vector<char16_t> kUnits;
    kUnits.reserve(strText.size());
    for (const wchar_t c : strText) {
        const uint32_t nValue = static_cast<uint32_t>(c);
        if (nValue <= 0xFFFF) {
            kUnits.push_back(static_cast<char16_t>(nValue));
        } else {
            // For 0x1F600 the rest is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            const uint32_t nRest = nValue - 0x10000;
            kUnits.push_back(static_cast<char16_t>(0xD800 + ((nRest >> 10) & 0x3FF)));
            kUnits.push_back(static_cast<char16_t>(0xDC00 + (nRest & 0x3FF)));
        }
    }
    return kUnits;
}

} // namespace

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
        // Unit for unit: names keep whatever units they hold, paired or not.
        std::vector<char16_t> kUnits;
        r = ReadChunkedBuffer(pStream, kUnits, nLength);
        if (KTOK(r))
            strText.assign(kUnits.begin(), kUnits.end());
        return r;
    } catch (...) {
        return KTE_OUTOFMEMORY;
    }
}

Result WriteWStringToStream(IObjectStream* pStream, const std::wstring& strText)
{
    try {
        const std::vector<char16_t> kUnits = ToUtf16Units(strText);
        const uint32_t nLength = static_cast<uint32_t>(kUnits.size());
        const Result r = WriteValue(pStream, nLength);
        // An empty text is just its length, so no write of zero bytes reaches the stream.
        if (!KTOK(r) || nLength == 0)
            return r;
        return pStream->Write(kUnits.data(), 2 * static_cast<uint64_t>(nLength));
    } catch (...) {
        return KTE_OUTOFMEMORY;
    }
}

uint64_t GetUtf16Length(const std::wstring& strText)
{
    uint64_t nUnits = 0;
    // This has to count as ToUtf16Units splits; otherwise the size from GetWStringSaveSize would
    // differ from the bytes written.
    for (const wchar_t c : strText)
        nUnits += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return nUnits;
}

Result ReadClassVersion(const ClassInfo& kClass, IObjectStream* pStream)
{
    const int32_t nFileVersion = pStream->GetFileVersion();
    // Such files hold no version record, so nothing is read from the stream here.
    if (nFileVersion < kFileVersionWideStrings)
        return pStream->SetClassVersion(&kClass, nFileVersion);
    int32_t nMajor = 0;
    int32_t nMinor = 0;
    Result r = ReadValue(pStream, nMajor);
    if (KTOK(r))
        r = ReadValue(pStream, nMinor);
    if (!KTOK(r))
        return r;
    // Major 2 and minor 2 give 202. The sum is formed in 64 bits because a damaged major such as
    // 30,000,000 gives 3,000,000,000, which would overflow int32_t before the range checks.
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
    // T is unsigned in both uses, so widening a 32-bit id fills with zeros: 0xFFFFFFFF becomes
    // 4294967295.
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
    // Ids are queued one at a time and nothing is reserved for nCount, so an oversized count ends
    // at the first short read; this loop does not take back ids queued before it.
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
        // Testing before the seen check covers a candidate that is the owner itself. With owner A,
        // candidate B holding C and C holding A, the walk visits B, C, then A and answers true.
        if (pObject == pOwner)
            return true;
        // Objects reached twice are expanded once; without this, a loop that does not pass through
        // pOwner would never end.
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
    // Zero is what GetStoredId writes for null, so the stream is not asked.
    if (nId == 0)
        return nullptr;
    CBase* pObject = pStream->FindObject(nId);
    return IsKindOf(pObject, kWanted) ? pObject : nullptr;
}

} // namespace KT
