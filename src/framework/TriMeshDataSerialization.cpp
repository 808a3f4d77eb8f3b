// Loading, saving, collecting, sizing and describing the CTriMeshData part: the triangles,
// their index buffers, the UV-map ids, the tangent records and the attribute ranges.

#include "framework/TriMeshData.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/MemberVisitor.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <limits>

namespace KT {

// Reads a count and that many 64-bit ids. The ids wait in the load context and the list gets its
// slots here; ResolveReferences fills them later. A count of zero leaves UvwMaps as it is.
Result CTriMeshData::ReadObjectReferenceList(IObjectStream* pStream, LoadContext* pContext)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    if (nCount == 0)
        return KTS_OK;
    if (!FitsInRecord(nCount, 8))
        return KTE_INVALIDDATA;
    // The ids are read before the list grows, so that a count without its data sizes nothing.
    KT_RETURN_IF_FAILED(ReadObjectIds(pStream, pContext, nCount));
    KT_RETURN_IF_FAILED(UvwMaps.SetCount(nCount));
    // Set only after the ids are queued and the slots exist, so ResolveReferences takes as many
    // ids as were read here.
    m_nLoadedUvwMapIds = nCount;
    return KTS_OK;
}

// Reads the fields in the order Save writes them. A change to the layout has to be made here, in
// Save and in GetSaveSize together; LoadLegacy uses this method too.
Result CTriMeshData::LoadTriangleFields(IObjectStream* pStream, LoadContext* pContext)
{
    // Cleared before the first read, so a load that fails early leaves no old count for
    // ResolveReferences.
    m_nLoadedUvwMapIds = 0;
    uint32_t nTriangles = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nTriangles));
    // Widened before multiplying, as the product could wrap in 32 bits. The largest accepted count
    // is 1431655765, whose corners number 4294967295.
    const uint64_t nCorners = 3 * static_cast<uint64_t>(nTriangles);
    // A 3n beyond 32 bits would leave index buffers shorter than the triangles.
    if (nCorners > std::numeric_limits<uint32_t>::max())
        return KTE_INVALIDDATA;
    TriangleQuantity = nTriangles;
    for (CBuffer<unsigned int>* pBuffer : {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex, &VertexTriIndex})
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, *pBuffer, nCorners));
    for (CBuffer<unsigned int>* pBuffer : {&TriangleMtlID, &Smooth})
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, *pBuffer, nTriangles));
    KT_RETURN_IF_FAILED(ReadObjectReferenceList(pStream, pContext));
    // The number of records is not stored beside them but follows from the vertices, so the base
    // part must be loaded first. It has to agree with the VertexXYZMap count that Save uses, or
    // the attribute ranges would be read from the wrong position.
    KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, TangentIndex, GetLoadedVertexCount()));
    const Result r = ReadCountedRecords12(pStream, AttributeRanges);
    // Other success codes become plain KTS_OK; failures pass through unchanged.
    return KTOK(r) ? KTS_OK : r;
}

Result CTriMeshData::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    // LoadLegacy reads the base part itself, so the branch comes before anything is read. The
    // qualified call stays in this class even if a derived class overrides LoadLegacy.
    if (IsLegacyFile(pStream))
        return CTriMeshData::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CGeometryData::Load(pStream, pContext, pOption));
    return LoadTriangleFields(pStream, pContext);
}

// Differs from Load in one step: the class version stands in the stream between the base part and
// the triangle fields and must be consumed there.
Result CTriMeshData::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometryData::Load(pStream, pContext, pOption));
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCTriMeshDataInfo, pStream));
    return LoadTriangleFields(pStream, pContext);
}

// The second phase of loading. The base class goes first because its part was loaded first, and
// the ids are taken in the order in which they were queued.
Result CTriMeshData::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometryData::ResolveReferences(pStream, pContext, pOption));
    for (uint64_t i = 0; i < m_nLoadedUvwMapIds; ++i) {
        uint64_t nId = 0;
        // The id is taken even when its slot no longer exists; otherwise the next reader of the
        // queue would receive an id meant for this list.
        KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
        if (i < UvwMaps.GetCount())
            UvwMaps[static_cast<size_t>(i)] = static_cast<CUvwMap*>(FindObjectOfClass(pStream, nId, g_kCUvwMapInfo));
    }
    // A second call then takes no ids that belong to others.
    m_nLoadedUvwMapIds = 0;
    return KTS_OK;
}

Result CTriMeshData::CollectForSave(IObjectStream* pStream, void* pOption)
{
    const Result r = CGeometryData::CollectForSave(pStream, pOption);
    // KTS_FALSE from the base class ends the collection as well, and the caller sees it; the UV
    // maps are then not visited.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    for (const auto& spMap : UvwMaps)
        if (spMap)
            KT_RETURN_IF_FAILED(spMap->CollectForSave(pStream, pOption));
    return KTS_OK;
}

// Writes the base part and then the triangle fields. Counts come before their data because the
// loader sizes its buffers from them.
Result CTriMeshData::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CGeometryData::Save(pStream));
    const uint64_t nCorners = 3 * static_cast<uint64_t>(TriangleQuantity);
    KT_RETURN_IF_FAILED(WriteValue(pStream, TriangleQuantity));
    for (const CBuffer<unsigned int>* pBuffer : {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex, &VertexTriIndex})
        KT_RETURN_IF_FAILED(WriteFlaggedBuffer(pStream, *pBuffer, nCorners));
    for (const CBuffer<unsigned int>* pBuffer : {&TriangleMtlID, &Smooth})
        KT_RETURN_IF_FAILED(WriteFlaggedBuffer(pStream, *pBuffer, TriangleQuantity));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(UvwMaps.GetCount())));
    // A null slot is written too, so the number of ids matches the count before them.
    for (const auto& spMap : UvwMaps)
        KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(spMap.Get())));
    // One record per vertex; the loader has to derive this same count from the base part.
    KT_RETURN_IF_FAILED(WriteFlaggedBuffer(pStream, TangentIndex, static_cast<uint32_t>(VertexXYZMap.GetCount())));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(AttributeRanges.GetCount())));
    for (const AttributeRange& kRange : AttributeRanges)
        KT_RETURN_IF_FAILED(WriteValue(pStream, kRange));
    return KTS_OK;
}

// Has to match Save field by field. The trailing lists add a 4-byte count each: 2 UV maps take 4 +
// 16 = 20 bytes and 3 attribute ranges take 4 + 36 = 40.
uint64_t CTriMeshData::GetSaveSize() const
{
    const uint64_t nCorners = 3 * static_cast<uint64_t>(TriangleQuantity);
    // The 4 bytes are TriangleQuantity.
    uint64_t nSize = CGeometryData::GetSaveSize() + 4;
    for (const CBuffer<unsigned int>* pBuffer : {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex, &VertexTriIndex})
        nSize += GetFlaggedBufferSaveSize(*pBuffer, nCorners);
    for (const CBuffer<unsigned int>* pBuffer : {&TriangleMtlID, &Smooth})
        nSize += GetFlaggedBufferSaveSize(*pBuffer, TriangleQuantity);
    nSize += 4 + 8 * static_cast<uint64_t>(UvwMaps.GetCount());
    nSize += GetFlaggedBufferSaveSize(TangentIndex, static_cast<uint32_t>(VertexXYZMap.GetCount()));
    return nSize + 4 + 12 * static_cast<uint64_t>(AttributeRanges.GetCount());
}

// The sizeof difference adds just the members this class has beyond its base. UV maps count as 8
// bytes per slot, without the memory of the maps themselves.
uint64_t CTriMeshData::GetMemorySize() const
{
    return CGeometryData::GetMemorySize() + (sizeof(CTriMeshData) - sizeof(CGeometryData)) +
           TriangleMtlID.GetByteSize() + Smooth.GetByteSize() + XYZTriIndex.GetByteSize() +
           NormalTriIndex.GetByteSize() + ColorTriIndex.GetByteSize() + VertexTriIndex.GetByteSize() +
           8 * static_cast<uint64_t>(UvwMaps.GetCount()) + TangentIndex.GetByteSize() +
           12 * static_cast<uint64_t>(AttributeRanges.GetCount());
}

// Hands the visitor pointers to the live fields, so the buffers must not be resized while it still
// uses them. Enter and Leave have to stay paired, or what follows ends up at the wrong depth.
void CTriMeshData::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CTriMeshData Member");
    pVisitor->Enter();
    pVisitor->AddUInt(L"TriangleQuantity", &TriangleQuantity, true);
    pVisitor->AddUIntBuffer(L"TriangleMtlID", &TriangleMtlID, true);
    pVisitor->AddUIntBuffer(L"Smooth", &Smooth, true);
    pVisitor->AddUIntBuffer(L"XYZTriIndex", &XYZTriIndex, true);
    pVisitor->AddUIntBuffer(L"NormalTriIndex", &NormalTriIndex, true);
    pVisitor->AddUIntBuffer(L"ColorTriIndex", &ColorTriIndex, true);
    pVisitor->AddUIntBuffer(L"VertexTriIndex", &VertexTriIndex, true);
    pVisitor->BeginArray(L"TangentIndex", TangentIndex.GetCount());
    pVisitor->Enter();
    for (uint64_t i = 0; i < TangentIndex.GetCount(); ++i) {
        pVisitor->BeginElement(static_cast<int64_t>(i));
        pVisitor->Enter();
        pVisitor->AddUInt(L"IndexA ", &TangentIndex[i].IndexA, false);
        pVisitor->AddUInt(L"IndexB ", &TangentIndex[i].IndexB, false);
        pVisitor->AddUInt(L"IndexC ", &TangentIndex[i].IndexC, false);
        pVisitor->Leave();
    }
    pVisitor->Leave();
    pVisitor->BeginArray(L"AttributeRanges", AttributeRanges.GetCount());
    pVisitor->Enter();
    for (size_t i = 0; i < AttributeRanges.GetCount(); ++i) {
        pVisitor->BeginElement(static_cast<int64_t>(i));
        pVisitor->Enter();
        pVisitor->AddUInt(L"ID", &AttributeRanges[i].ID, false);
        pVisitor->AddUInt(L"FaceStart", &AttributeRanges[i].FaceStart, false);
        pVisitor->AddUInt(L"FaceCount", &AttributeRanges[i].FaceCount, false);
        pVisitor->Leave();
    }
    pVisitor->Leave();
    pVisitor->Leave();
    // The base class follows after this group is closed, so its members stand beside the group and
    // not inside it.
    CGeometryData::DescribeMembers(pVisitor);
}

} // namespace KT
