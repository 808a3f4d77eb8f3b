/*
 * Stores the index side of a UV channel: triangle indices, a vertex map and polygon index lists,
 * without the coordinates they refer to. The free functions wrap list operations as Results and
 * are shared with the code that merges channels. Copying goes through CopyContentTo, used by both
 * Clone and CopyTo, so failures can be reported. Load and LoadLegacy share LoadIndexBuffers for
 * the two flat buffers, and Save writes the same sequence with the polygons at the end.
 */
#include "framework/UvwMapData.h"

#include "KTFramework/MemberVisitor.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

namespace KT {

namespace {

// The class version from which the record stores the polygons.
constexpr int32_t kVersionPolygons = 102;
// Records of older class versions may hold negative indices.
constexpr int32_t kVersionUnsignedIndices = 101;

Result WriteCountedBuffer(IObjectStream* pStream, const CBuffer<unsigned int>& kBuffer)
{
    // One narrowed count serves both the stored field and the element write, so a reader finds
    // exactly as many entries as announced.
    const uint32_t nCount = static_cast<uint32_t>(kBuffer.GetCount());
    KT_RETURN_IF_FAILED(WriteValue(pStream, nCount));
    return WriteBufferElements(pStream, kBuffer, nCount);
}

} // namespace

Result PushBackIndexListResult(IndexLists& kLists, const CArrayList<uint32_t>& kList)
{
    return kLists.Add(kList);
}

Result ResizeIndexListsResult(IndexLists& kLists, size_t nCount)
{
    return kLists.SetCount(nCount);
}

Result AssignIndexListsResult(IndexLists& kLists, const IndexLists& kSource)
{
    if (&kLists == &kSource)
        return KTS_OK;
    // The copy is built aside and moved in only when complete, so a failed Append leaves kLists as
    // it was.
    IndexLists kCopy;
    KT_RETURN_IF_FAILED(kCopy.Append(kSource));
    kLists = std::move(kCopy);
    return KTS_OK;
}

void ClearNegativeIndices(CBuffer<unsigned int>& kIndices)
{
    // An index counts as negative when its top bit is set: 0xFFFFFFFF reads as -1 and becomes 0,
    // while 0x7FFFFFFF stays. Entries are replaced, not removed, so the triangle grouping is kept.
    for (uint64_t i = 0; i < kIndices.GetCount(); ++i)
        if (static_cast<int32_t>(kIndices[i]) < 0)
            kIndices[i] = 0;
}

CUvwMapData::CUvwMapData() = default;

// Copies the CNerith part only. The index lists must follow through CopyContentTo, which can
// return a failure where a constructor cannot.
CUvwMapData::CUvwMapData(const CUvwMapData& kSource) : CNerith(kSource) {}

CUvwMapData::~CUvwMapData() = default;

const ClassInfo* CUvwMapData::GetClassInfo() const
{
    return &g_kCUvwMapDataInfo;
}

int32_t CUvwMapData::GetClassVersion() const
{
    return g_kCUvwMapDataInfo.GetVersion();
}

Result CUvwMapData::SetTriangleCount(uint64_t nTriangles)
{
    // Three indices per triangle: 5 triangles ask for 15 entries.
    return UVWTriIndex.Set(3 * nTriangles, nullptr);
}

Result CUvwMapData::SetVertexCount(uint64_t nCount)
{
    return VertexUVWMap.Set(nCount, nullptr);
}

Result CUvwMapData::CopyContentTo(CUvwMapData* pTarget) const
{
    // Stops at the first failure, so the target may then hold a mix of new and former lists.
    KT_RETURN_IF_FAILED(CopyBuffer(UVWTriIndex, pTarget->UVWTriIndex));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexUVWMap, pTarget->VertexUVWMap));
    return AssignIndexListsResult(pTarget->Polygons, Polygons);
}

Result CUvwMapData::Clone(CRefPtr<CBase>& spOut)
{
    CRefPtr<CUvwMapData> spClone;
    try {
        spClone = new CUvwMapData(*this);
    } catch (...) {
        spOut = nullptr;
        return KTE_OUTOFMEMORY;
    }
    // On failure the local reference releases the incomplete clone, and spOut is not given it.
    KT_RETURN_IF_FAILED(CopyContentTo(spClone.Get()));
    spOut = spClone.Get();
    // spOut already holds the clone at this point, so the Result of OnCloned comes back together
    // with it.
    return spClone->OnCloned(this);
}

Result CUvwMapData::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    if (!pTarget)
        return KTE_INVALIDARG;
    // Checked before the base copy, so a target of the wrong class is left untouched and the cast
    // below is valid.
    if (!IsKindOf(pTarget, g_kCUvwMapDataInfo))
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(CNerith::CopyTo(pTarget, kReplaced, pOption));
    return CopyContentTo(static_cast<CUvwMapData*>(pTarget));
}

Result CUvwMapData::LoadIndexBuffers(IObjectStream* pStream)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    if (nCount != 0) {
        // Read whole; entries beyond the last full triangle are dropped.
        if (!FitsInRecord(nCount, 4))
            return KTE_INVALIDDATA;
        std::vector<unsigned int> kIndices;
        KT_RETURN_IF_FAILED(ReadChunkedBuffer(pStream, kIndices, nCount));
        // A count of 8 keeps 8 - 2 = 6 indices, two triangles. All 8 were taken off the stream, so
        // the next read starts at the vertex map's count.
        KT_RETURN_IF_FAILED(UVWTriIndex.Set(nCount - nCount % 3, kIndices.data()));
    }
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    const Result r = ReadBufferElements(pStream, VertexUVWMap, nCount);
    return KTOK(r) ? KTS_OK : r;
}

Result CUvwMapData::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    if (IsLegacyFile(pStream))
        return CUvwMapData::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    KT_RETURN_IF_FAILED(LoadIndexBuffers(pStream));
    // Records below version 102 end after the two buffers; reading on would take the bytes that
    // follow as a polygon count.
    if (pStream->GetClassVersion(&g_kCUvwMapDataInfo) < kVersionPolygons)
        return KTS_OK;
    uint32_t nPolygons = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nPolygons));
    // A polygon takes at least the 4 bytes of its length, even when empty, so 4 bytes per polygon
    // is the least the record must hold.
    if (!FitsInRecord(nPolygons, 4))
        return KTE_INVALIDDATA;
    // Drops polygons left from earlier content, since the chunked read below is not run for a zero
    // count.
    if (nPolygons == 0)
        return ResizeIndexListsResult(Polygons, 0);
    // The list grows with the polygons read, so that a count without its data sizes little.
    return ReadChunked(Polygons, nPolygons, [&](size_t nFirst, size_t nStep) {
        for (size_t i = nFirst; i < nFirst + nStep; ++i) {
            uint32_t nLength = 0;
            KT_RETURN_IF_FAILED(ReadValue(pStream, nLength));
            if (!FitsInRecord(nLength, 4))
                return KTE_INVALIDDATA;
            // Indexed without adding an element here: ReadChunked has already grown the list to
            // cover this range.
            CArrayList<uint32_t>& kList = Polygons[i];
            // The indices are read in chunks for the same reason as the polygons: a large length
            // without data behind it must not size the list up front.
            KT_RETURN_IF_FAILED(ReadChunked(kList, nLength, [&](size_t nFirstIndex, size_t nIndices) {
                for (size_t j = nFirstIndex; j < nFirstIndex + nIndices; ++j)
                    KT_RETURN_IF_FAILED(ReadValue(pStream, kList[j]));
                return KTS_OK;
            }));
        }
        return KTS_OK;
    });
}

Result CUvwMapData::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    // The version entry comes before the buffers in a legacy record, and the version test below
    // depends on it. No polygons are read on this path.
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCUvwMapDataInfo, pStream));
    KT_RETURN_IF_FAILED(LoadIndexBuffers(pStream));
    if (pStream->GetClassVersion(&g_kCUvwMapDataInfo) < kVersionUnsignedIndices) {
        ClearNegativeIndices(UVWTriIndex);
        ClearNegativeIndices(VertexUVWMap);
    }
    return KTS_OK;
}

Result CUvwMapData::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CNerith::Save(pStream));
    KT_RETURN_IF_FAILED(WriteCountedBuffer(pStream, UVWTriIndex));
    KT_RETURN_IF_FAILED(WriteCountedBuffer(pStream, VertexUVWMap));
    // Polygons come last, where Load expects them: their number, then a length and the indices for
    // each. A quad with indices 0 to 3 is written as 4, 0, 1, 2, 3.
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(Polygons.GetCount())));
    for (const CArrayList<uint32_t>& kList : Polygons) {
        KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(kList.GetCount())));
        for (uint32_t nIndex : kList)
            KT_RETURN_IF_FAILED(WriteValue(pStream, nIndex));
    }
    return KTS_OK;
}

uint64_t CUvwMapData::GetSaveSize() const
{
    // The 12 bytes are three 4-byte counts: triangle indices, vertex map and polygons. With 6
    // triangle indices, 4 vertex entries and one quad, the class adds 12 + 40 + 20 = 72 bytes.
    // This must change together with Save.
    uint64_t nSize = CNerith::GetSaveSize() + 12 + 4 * (UVWTriIndex.GetCount() + VertexUVWMap.GetCount());
    for (const CArrayList<uint32_t>& kList : Polygons)
        nSize += 4 + 4 * static_cast<uint64_t>(kList.GetCount());
    return nSize;
}

uint64_t CUvwMapData::GetMemorySize() const
{
    return CNerith::GetMemorySize() + (sizeof(CUvwMapData) - sizeof(CNerith)) +
           4 * (UVWTriIndex.GetCount() + VertexUVWMap.GetCount());
}

void CUvwMapData::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CUvwMapData Member");
    pVisitor->Enter();
    pVisitor->AddUIntBuffer(L"VertexUVWMap", &VertexUVWMap, true);
    pVisitor->AddUIntBuffer(L"UVWTriIndex", &UVWTriIndex, true);
    pVisitor->BeginGroup(L"Polygons");
    pVisitor->Enter();
    for (size_t i = 0; i < Polygons.GetCount(); ++i) {
        pVisitor->BeginElement(static_cast<int64_t>(i));
        pVisitor->Enter();
        pVisitor->AddIndexList(L"UVW Index", &Polygons[i], true);
        pVisitor->Leave();
    }
    // The first Leave closes the polygon group and the second the member group, so the CNerith
    // members are described beside this group and not inside it.
    pVisitor->Leave();
    pVisitor->Leave();
    CNerith::DescribeMembers(pVisitor);
}

} // namespace KT
