// The triangle record of class versions below 203 of a triangle mesh, converted into a
// triangle data object.

#include "framework/TriMesh.h"

#include "KTFramework/LoadContext.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <limits>

namespace KT {

namespace {

// From this version on UV ids take 8 bytes, below it 4.
constexpr int32_t kVersionWideUvwIds = 201;
// The one version that stores tangent records in this layout; for the others below 203 they are
// rebuilt from the triangles.
constexpr int32_t kVersionTangentRecords = 202;
constexpr int32_t kVersionTrianglesInData = 203;
// Below this version the first stored UV id and null ids are skipped.
constexpr int32_t kVersionEveryUvwId = 200;

// The tangent record of class version 202: three vertex numbers, then 12 bytes unused.
struct TangentIndex_Branch22
{
    uint32_t IndexA;
    uint32_t IndexB;
    uint32_t IndexC;
    uint32_t Unused[3];
};

// The records are read straight into an array of this type, so any padding or extra field would
// shift the ones after it.
static_assert(sizeof(TangentIndex_Branch22) == 24, "stored as 24 bytes");

} // namespace

// Replaces the first data object by a CTriMeshData with copies of its geometry, then fills in the
// triangles from the stream. LoadLegacy calls it after the base part, when that data object
// exists. From version 203 on it reads nothing and returns KTS_FALSE.
Result CTriMesh::ConvertLegacyTriMeshData(IObjectStream* pStream, LoadContext* pContext)
{
    const int32_t nVersion = pStream->GetClassVersion(&g_kCTriMeshInfo);
    if (nVersion >= kVersionTrianglesInData)
        return KTS_FALSE;
    const CGeometryData* pOld = GetFirstData();
    if (!pOld)
        return KTE_INVALIDDATA;
    CRefPtr<CTriMeshData> spData;
    KT_RETURN_IF_FAILED(Guarded([&] {
        spData = new CTriMeshData();
        return KTS_OK;
    }));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->XYZ, spData->XYZ));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->XYZMtlID, spData->XYZMtlID));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->Normal, spData->Normal));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->Color, spData->Color));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->VertexXYZMap, spData->VertexXYZMap));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->VertexNormalMap, spData->VertexNormalMap));
    KT_RETURN_IF_FAILED(CopyBuffer(pOld->VertexColorMap, spData->VertexColorMap));
    // Needs the copied positions, so it comes after the copies.
    spData->UpdateBound();
    // pOld must not be used from here on, as the list no longer refers to it. If a later read
    // fails, the partly filled new object stays in the list.
    DataList[0] = spData.Get();

    uint32_t nTriangles = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nTriangles));
    const uint64_t nCorners = 3 * static_cast<uint64_t>(nTriangles);
    if (nCorners > std::numeric_limits<uint32_t>::max() || !FitsInRecord(nCorners, 4))
        return KTE_INVALIDDATA;
    // The index blocks size their buffers by what they hold, so that a count without its
    // data sizes nothing (rather than zero-filling 3n entries first).
    spData->TriangleQuantity = nTriangles;
    for (CBuffer<unsigned int>* pBuffer :
         {&spData->XYZTriIndex, &spData->NormalTriIndex, &spData->ColorTriIndex, &spData->VertexTriIndex})
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, *pBuffer, nCorners));
    for (CBuffer<unsigned int>* pBuffer : {&spData->TriangleMtlID, &spData->Smooth})
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, *pBuffer, nTriangles));

    uint32_t nUvwMaps = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nUvwMaps));
    const bool bWideIds = nVersion >= kVersionWideUvwIds;
    // The width of an id depends on the version, so the count is checked against 8 or 4 bytes for
    // each.
    if (!FitsInRecord(nUvwMaps, bWideIds ? 8 : 4))
        return KTE_INVALIDDATA;
    for (uint32_t i = 0; i < nUvwMaps; ++i) {
        uint64_t nId = 0;
        if (bWideIds) {
            KT_RETURN_IF_FAILED(ReadValue(pStream, nId));
        } else {
            uint32_t nId32 = 0;
            KT_RETURN_IF_FAILED(ReadValue(pStream, nId32));
            nId = nId32;
        }
        // The id is read before it is skipped, which keeps the stream position right. In version
        // 199 the ids 10, 0, 12, 13 leave 12 and 13: the first is dropped by its place, the second
        // as null.
        if (nVersion < kVersionEveryUvwId && (i == 0 || nId == 0))
            continue;
        // Each kept id is queued along with one placeholder map, so CTriMesh::ResolveReferences
        // can match them by position.
        KT_RETURN_IF_FAILED(pContext->ids.Add(nId));
        CRefPtr<CUvwMap> spPlaceholder;
        KT_RETURN_IF_FAILED(Guarded([&] {
            spPlaceholder = new CUvwMap();
            return KTS_OK;
        }));
        KT_RETURN_IF_FAILED(spData->AddUvwMap(spPlaceholder));
        ++m_nLegacyUvwMapIds;
    }

    const uint64_t nVertices = spData->VertexXYZMap.GetCount();
    if (nVersion == kVersionTangentRecords) {
        uint32_t nFlag = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nFlag));
        // Without vertices no records are read, even if the flag is set.
        if (nFlag != 0 && nVertices != 0) {
            // The stored record is twice as long as the one kept, so it goes through a temporary
            // buffer and its last 12 bytes are dropped.
            CBuffer<TangentIndex_Branch22> kRecords;
            KT_RETURN_IF_FAILED(ReadBufferElements(pStream, kRecords, nVertices));
            KT_RETURN_IF_FAILED(spData->TangentIndex.Set(nVertices, nullptr));
            for (uint64_t i = 0; i < nVertices; ++i)
                spData->TangentIndex[i] = {kRecords[i].IndexA, kRecords[i].IndexB, kRecords[i].IndexC};
        }
    } else {
        // Works from the VertexTriIndex just read; a null progress means no reports.
        KT_RETURN_IF_FAILED(spData->RebuildTangentIndex(nVertices, nullptr));
    }
    KT_RETURN_IF_FAILED(ReadCountedRecords12(pStream, spData->AttributeRanges));
    // Normals are computed for versions below 202. The result is dropped, so a failure here does
    // not fail the load.
    if (nVersion < kVersionTangentRecords)
        static_cast<void>(spData->ComputeVertexNormals());
    return KTS_OK;
}

} // namespace KT
