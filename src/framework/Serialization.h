#pragma once

// The routines the classes use to read and write their parts of an object record through
// the host's object stream. Integers are little-endian (the byte order of every target).
// Counts read from a stream are never trusted for an allocation: counted data is read in
// bounded chunks, so that a count larger than the data left fails at the short read with
// the stream's result. Each routine stops at the first failed read and returns it.

#include "KTFramework/LoadContext.h"
#include "KTFramework/ObjectStream.h"
#include "foundation/Containers.h"
#include "foundation/Guarded.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"
#include "framework/Base.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored records are little-endian");
#endif

namespace KT {

// File versions that select the layout: below 200 8-bit strings and no class-version
// records; 200 to 301 the legacy layout; above 301 the current layout.
inline constexpr int32_t kFileVersionWideStrings = 200;
inline constexpr int32_t kFileVersionLastLegacy = 301;

// Elements read per step of a counted read.
inline constexpr uint32_t kStreamReadChunk = 4096;

inline bool IsLegacyFile(IObjectStream* pStream)
{
    return pStream->GetFileVersion() <= kFileVersionLastLegacy;
}

// Reads nCount plain elements into kBuffer (resized to nCount), growing it one chunk at a
// time so that a count larger than the data left fails at the short read. KTE_OUTOFMEMORY.
template <typename T>
Result ReadChunkedBuffer(IObjectStream* pStream, std::vector<T>& kBuffer, uint64_t nCount)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    return Guarded([&] {
        kBuffer.clear();
        uint64_t nDone = 0;
        while (nDone < nCount) {
            const uint64_t nStep = std::min<uint64_t>(kStreamReadChunk, nCount - nDone);
            kBuffer.resize(static_cast<size_t>(nDone + nStep));
            const uint64_t nBytes = nStep * sizeof(T);
            KT_RETURN_IF_FAILED(pStream->Read(kBuffer.data() + nDone, nBytes, nBytes));
            nDone += nStep;
        }
        return KTS_OK;
    });
}

// Reads one plain value (integer, float or record of them). The value is zeroed first.
template <typename T>
Result ReadValue(IObjectStream* pStream, T& kValue)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    kValue = T{};
    return pStream->Read(&kValue, sizeof(T), sizeof(T));
}

template <typename T>
Result WriteValue(IObjectStream* pStream, const T& kValue)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    return pStream->Write(&kValue, sizeof(T));
}

// A bool stored as one byte, 0 or 1 (any non-zero byte reads as true).
Result ReadBool(IObjectStream* pStream, bool& bValue);
Result WriteBool(IObjectStream* pStream, bool bValue);

// A uint32 length n, then for file versions below 200 n bytes of ANSI text (ending at its
// first NUL), else n UTF-16 code units, each taken as it is into one wchar_t (no pairing
// or checking of surrogates). strText is replaced only after a complete read.
Result ReadWStringFromStream(IObjectStream* pStream, std::wstring& strText);
// The second form: length in UTF-16 code units, then the units: a character up to
// 0xFFFF (an unpaired surrogate included) is one unit, a larger one a surrogate pair,
// so that a text read by ReadWStringFromStream is written back byte for byte.
Result WriteWStringToStream(IObjectStream* pStream, const std::wstring& strText);
// The UTF-16 length of the text, counted as WriteWStringToStream writes it.
uint64_t GetUtf16Length(const std::wstring& strText);
// The bytes WriteWStringToStream writes: 4 + 2 * UTF-16 length.
inline uint64_t GetWStringSaveSize(const std::wstring& strText)
{
    return 4 + 2 * GetUtf16Length(strText);
}

// The class-version record of a legacy part: below file version 200 the file version is
// recorded; else major and minor (int32 each) are read and major * 100 + minor recorded.
// KTE_NEWERVERSION (nothing recorded) when that is newer than the class's version,
// KTE_INVALIDDATA when it is below the 32-bit range; otherwise SetClassVersion's result.
Result ReadClassVersion(const ClassInfo& kClass, IObjectStream* pStream);

// Reads one uint64 id and queues it in the context.
Result ReadObjectReference(IObjectStream* pStream, LoadContext* pContext);
// Reads one uint32 id, widened to 64 bits, and queues it (legacy layouts).
Result ReadObjectReference32(IObjectStream* pStream, LoadContext* pContext);
// Reads nCount uint64 ids into the context's ids, in bounded chunks.
Result ReadObjectIds(IObjectStream* pStream, LoadContext* pContext, uint64_t nCount);

// The id at the context's read index; the index advances. KTE_INVALIDDATA when the context
// holds no further id (a resolve that does not match its load).
Result TakeNextId(LoadContext* pContext, uint64_t& nId);

// The object the stream loaded under nId when it is of the wanted class or derived from it;
// null for an unknown id, the null id, or an object of another class.
CBase* FindObjectOfClass(IObjectStream* pStream, uint64_t nId, const ClassInfo& kWanted);

// True when pOwner holding pCandidate would make an object own itself: pCandidate is
// pOwner, or pOwner is among the objects pCandidate holds (ForEachReference, followed
// to every depth). Both may be null (false).
bool ClosesOwnershipCycle(CBase* pOwner, CBase* pCandidate);

// Takes the next id and stores what FindObjectOfClass answers in pOwner's spReference
// (reference taken, old one released). KTE_INVALIDDATA, the reference unchanged, when
// the object found is pOwner itself or holds pOwner (ClosesOwnershipCycle): such objects
// would hold each other and never be freed. No pending reference is registered. T must
// be the class of kWanted or a base of it.
template <typename T>
Result ResolveObjectReference(IObjectStream* pStream, LoadContext* pContext, CBase* pOwner, CRefPtr<T>& spReference,
                              const ClassInfo& kWanted)
{
    uint64_t nId = 0;
    KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
    CBase* pFound = FindObjectOfClass(pStream, nId, kWanted);
    if (ClosesOwnershipCycle(pOwner, pFound))
        return KTE_INVALIDDATA;
    spReference = static_cast<T*>(pFound);
    return KTS_OK;
}

// Grows kList by up to kStreamReadChunk elements at a time while each step's elements are
// read by fnReadRange(first index, count); a count of 0 leaves the list unchanged.
template <typename L, typename Fn>
Result ReadChunked(L& kList, uint64_t nCount, Fn&& fnReadRange)
{
    uint64_t nDone = 0;
    while (nDone < nCount) {
        const uint64_t nStep = std::min<uint64_t>(kStreamReadChunk, nCount - nDone);
        KT_RETURN_IF_FAILED(kList.SetCount(static_cast<size_t>(nDone + nStep)));
        KT_RETURN_IF_FAILED(fnReadRange(static_cast<size_t>(nDone), static_cast<size_t>(nStep)));
        nDone += nStep;
    }
    return KTS_OK;
}

// A uint32 count, then count uint64 ids into the context; the list is sized to count and
// its entries are filled by ResolveReferences. KTE_OUTOFMEMORY.
template <typename T>
Result ReadCountedObjectIds(IObjectStream* pStream, LoadContext* pContext, CArrayList<CRefPtr<T>>& kList)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    return ReadChunked(kList, nCount, [&](size_t, size_t nStep) { return ReadObjectIds(pStream, pContext, nStep); });
}

// A uint32 count, then count plain records, one read per record (uint32 values, 12-byte
// records). A count of 0 leaves the list unchanged. KTE_OUTOFMEMORY.
template <typename R>
Result ReadCountedRecords(IObjectStream* pStream, CArrayList<R>& kList)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    return ReadChunked(kList, nCount, [&](size_t nFirst, size_t nStep) {
        for (size_t i = nFirst; i < nFirst + nStep; ++i) {
            KT_RETURN_IF_FAILED(ReadValue(pStream, kList[i]));
        }
        return KTS_OK;
    });
}

inline Result ReadCountedUInt32List(IObjectStream* pStream, CArrayList<uint32_t>& kList)
{
    return ReadCountedRecords(pStream, kList);
}

template <typename R>
Result ReadCountedRecords12(IObjectStream* pStream, CArrayList<R>& kList)
{
    static_assert(sizeof(R) == 12, "12-byte records");
    return ReadCountedRecords(pStream, kList);
}

// A uint32 outer count n, then per entry a uint32 count m and m uint64 ids into the
// context; entries are sized to m and filled by ResolveReferences. KTE_OUTOFMEMORY.
template <typename T>
Result ReadCountedUInt64Lists(IObjectStream* pStream, LoadContext* pContext, CArrayList<CArrayList<CRefPtr<T>>>& kLists)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    return ReadChunked(kLists, nCount, [&](size_t nFirst, size_t nStep) {
        for (size_t i = nFirst; i < nFirst + nStep; ++i) {
            KT_RETURN_IF_FAILED(ReadCountedObjectIds(pStream, pContext, kLists[i]));
        }
        return KTS_OK;
    });
}

// The bytes of the layout ReadCountedUInt64Lists reads: 4 + sum over entries of (4 + 8 m).
template <typename L>
uint64_t GetUInt64ListsSaveSize(const L& kLists)
{
    uint64_t nSize = 4;
    for (const auto& kEntry : kLists)
        nSize += 4 + 8 * static_cast<uint64_t>(kEntry.GetCount());
    return nSize;
}

// The unique id of an object, 0 for null: how references are stored.
inline uint64_t GetStoredId(const CBase* pObject)
{
    return pObject ? pObject->GetUniqueId() : 0;
}

} // namespace KT
