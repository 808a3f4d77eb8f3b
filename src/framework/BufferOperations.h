#pragma once

// Whole-buffer operations shared by the data classes: copying one buffer into another,
// concatenating two, and reading and writing a buffer's elements as a stored block.

#include "KTFramework/ObjectStream.h"
#include "foundation/Result.h"
#include "framework/Buffer.h"
#include "framework/Serialization.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace KT {

// The most bytes one object record can hold (its size field is 32 bits wide).
inline constexpr uint64_t kMaxRecordBytes = std::numeric_limits<uint32_t>::max();

// Whether nCount elements of nElementSize bytes fit in one object record.
inline bool FitsInRecord(uint64_t nCount, uint64_t nElementSize)
{
    return nCount <= kMaxRecordBytes / nElementSize;
}

// Whether kIndices holds at least nCorners indices and each of the first nCorners is below
// nLimit: the check made before an index buffer is used to index another buffer.
inline bool IndicesInRange(const CBuffer<unsigned int>& kIndices, uint64_t nCorners, uint64_t nLimit)
{
    if (kIndices.GetCount() < nCorners)
        return false;
    for (uint64_t i = 0; i < nCorners; ++i)
        if (kIndices[i] >= nLimit)
            return false;
    return true;
}

// Makes kTarget hold what kSource holds: nothing when both already share one array (or are
// both empty), Clear when kSource is empty, else Set from its elements. Set's failure
// (KTE_OUTOFMEMORY) is returned; KTS_OK otherwise.
template <typename T>
Result CopyBuffer(const CBuffer<T>& kSource, CBuffer<T>& kTarget)
{
    if (kSource.GetData() == kTarget.GetData())
        return KTS_OK;
    if (!kSource.GetData()) {
        kTarget.Clear();
        return KTS_OK;
    }
    const Result r = kTarget.Set(kSource.GetCount(), kSource.GetData());
    return KTOK(r) ? KTS_OK : r;
}

// Replaces kBuffer's elements by its own followed by kOther's (kOther may be kBuffer).
// KTS_FALSE when both are empty (nothing changes); KTE_OUTOFMEMORY when the new array
// cannot be allocated (kBuffer unchanged); else KTS_OK.
template <typename T>
Result AppendBufferData(CBuffer<T>& kBuffer, const CBuffer<T>& kOther)
{
    const uint64_t nFirst = kBuffer.GetCount();
    const uint64_t nTotal = nFirst + kOther.GetCount();
    if (nTotal == 0)
        return KTS_FALSE;
    CBuffer<T> kJoined;
    KT_RETURN_IF_FAILED(kJoined.Set(nTotal, nullptr));
    std::copy_n(kBuffer.GetData(), nFirst, kJoined.GetData());
    std::copy_n(kOther.GetData(), kOther.GetCount(), kJoined.GetData() + nFirst);
    kBuffer.Clear();
    const Result r = kBuffer.Set(nTotal, kJoined.GetData());
    return KTOK(r) ? KTS_OK : r;
}

// Appends kSource's entries, each raised by nBase in 32-bit arithmetic, to kTarget (a copy
// is raised first, so kSource may be kTarget). KTE_OUTOFMEMORY; else KTS_OK.
inline Result AppendRaised(CBuffer<unsigned int>& kTarget, const CBuffer<unsigned int>& kSource, uint32_t nBase)
{
    CBuffer<unsigned int> kRaised;
    KT_RETURN_IF_FAILED(kRaised.Set(kSource.GetCount(), kSource.GetData()));
    for (uint64_t i = 0; i < kRaised.GetCount(); ++i)
        kRaised[i] += nBase;
    const Result r = AppendBufferData(kTarget, kRaised);
    return KTOK(r) ? KTS_OK : r;
}

// Reads nCount stored elements into kBuffer. The count is checked before anything is
// sized: more bytes than a record can hold give KTE_INVALIDDATA. The elements are read in
// bounded chunks, so a count larger than the data left fails at the short read with the
// stream's result and kBuffer unchanged; then kBuffer is Set to them (KTE_OUTOFMEMORY).
// nCount 0 reads nothing and leaves kBuffer as it was (KTS_FALSE).
template <typename T>
Result ReadBufferElements(IObjectStream* pStream, CBuffer<T>& kBuffer, uint64_t nCount)
{
    if (nCount == 0)
        return KTS_FALSE;
    if (!FitsInRecord(nCount, sizeof(T)))
        return KTE_INVALIDDATA;
    std::vector<T> kElements;
    KT_RETURN_IF_FAILED(ReadChunkedBuffer(pStream, kElements, nCount));
    const Result r = kBuffer.Set(nCount, kElements.data());
    return KTOK(r) ? KTS_OK : r;
}

// Writes nCount elements as one block: the buffer's first elements, and zeros for those it
// lacks, so that exactly nCount * sizeof(T) bytes are written whatever the buffer holds.
// The first failing write is returned.
template <typename T>
Result WriteBufferElements(IObjectStream* pStream, const CBuffer<T>& kBuffer, uint64_t nCount)
{
    const uint64_t nHeld = std::min(nCount, kBuffer.GetCount());
    if (nHeld != 0)
        KT_RETURN_IF_FAILED(pStream->Write(kBuffer.GetData(), nHeld * sizeof(T)));
    static const uint8_t s_kZeros[4096] = {};
    for (uint64_t nLeft = (nCount - nHeld) * sizeof(T); nLeft != 0;) {
        const uint64_t nStep = std::min<uint64_t>(nLeft, sizeof(s_kZeros));
        KT_RETURN_IF_FAILED(pStream->Write(s_kZeros, nStep));
        nLeft -= nStep;
    }
    return KTS_OK;
}

// The presence flag of a stored buffer: 1 when it has an array.
template <typename T>
uint32_t PresenceFlag(const CBuffer<T>& kBuffer)
{
    return kBuffer.GetData() ? 1u : 0u;
}

// A presence flag, then nCount elements when the buffer has an array.
template <typename T>
Result WriteFlaggedBuffer(IObjectStream* pStream, const CBuffer<T>& kBuffer, uint64_t nCount)
{
    KT_RETURN_IF_FAILED(WriteValue(pStream, PresenceFlag(kBuffer)));
    return kBuffer.GetData() ? WriteBufferElements(pStream, kBuffer, nCount) : KTS_OK;
}

// The bytes WriteFlaggedBuffer writes.
template <typename T>
uint64_t GetFlaggedBufferSaveSize(const CBuffer<T>& kBuffer, uint64_t nCount)
{
    return 4 + (kBuffer.GetData() ? nCount * sizeof(T) : 0);
}

// A presence flag, then, when it is not 0, nCount elements into kBuffer
// (ReadBufferElements). A flag of 0 or a count of 0 reads no elements and leaves kBuffer.
template <typename T>
Result ReadFlaggedBuffer(IObjectStream* pStream, CBuffer<T>& kBuffer, uint64_t nCount)
{
    uint32_t nFlag = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nFlag));
    if (nFlag == 0)
        return KTS_OK;
    const Result r = ReadBufferElements(pStream, kBuffer, nCount);
    return KTOK(r) ? KTS_OK : r;
}

} // namespace KT
