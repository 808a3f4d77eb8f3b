// Appending one triangle data object to another under a transform.

#include "framework/TriMeshData.h"

#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"

#include <limits>
#include <set>

namespace KT {

bool CTriMeshData::HasCompleteCorners(uint64_t nCorners) const
{
    // A missing buffer passes, as does one longer than needed; only a buffer that is present but
    // too short fails. VertexTriIndex is not looked at.
    for (const CBuffer<unsigned int>* pBuffer : {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex})
        if (pBuffer->GetData() && pBuffer->GetCount() < nCorners)
            return false;
    for (const auto& spMap : UvwMaps) {
        const CUvwMapData* pTopology = spMap ? spMap->GetUvwMapData() : nullptr;
        if (!pTopology)
            return false;
        if (pTopology->UVWTriIndex.GetData() && pTopology->UVWTriIndex.GetCount() < nCorners)
            return false;
    }
    return true;
}

Result CTriMeshData::Append(CGeometryData* pOther, const CTransform* pTransform)
{
    if (!IsKindOf(pOther, g_kCTriMeshDataInfo))
        return KTE_INVALIDDATA;
    if (!pTransform)
        return KTE_INVALIDARG;
    auto* pData = static_cast<CTriMeshData*>(pOther);
    if (pData->UvwMaps.GetCount() != UvwMaps.GetCount())
        return KTE_FAIL;
    const uint64_t nTriangles = static_cast<uint64_t>(TriangleQuantity) + pData->TriangleQuantity;
    // The sums are done in 64 bits and cannot wrap: 1000000000 and 500000000 triangles make
    // 4500000000 corners, above the 32-bit limit, and are refused. Passing HasCompleteCorners also
    // guarantees that the UV entries dereferenced later are not empty.
    if (!HasCompleteCorners(3 * static_cast<uint64_t>(TriangleQuantity)) ||
        !pData->HasCompleteCorners(3 * static_cast<uint64_t>(pData->TriangleQuantity)) ||
        3 * nTriangles > std::numeric_limits<uint32_t>::max())
        return KTE_INVALIDDATA;
    if (pData != this)
        return AppendTriangles(*pData, pTransform);

    // Appending this object to itself: a copy is appended, with copies of its UV maps and
    // topologies (a topology shared by several maps copied once).
    CRefPtr<CBase> spCopy;
    // Clone brings no UV maps, so the loop adds their copies in the same order, which keeps entry
    // i of both lists paired. spCopy holds the copy alive until the append is done.
    KT_RETURN_IF_FAILED(Clone(spCopy));
    auto* pCopy = static_cast<CTriMeshData*>(spCopy.Get());
    CloneMap kMap;
    for (const auto& spMap : UvwMaps) {
        CRefPtr<CBase> spMapCopy;
        KT_RETURN_IF_FAILED(spMap->CloneWithMap(spMapCopy, kMap, nullptr));
        KT_RETURN_IF_FAILED(pCopy->UvwMaps.Add(CRefPtr<CUvwMap>(static_cast<CUvwMap*>(spMapCopy.Get()))));
    }
    return AppendTriangles(*pCopy, pTransform);
}

Result CTriMeshData::AppendTriangles(CTriMeshData& kOther, const CTransform* pTransform)
{
    // The counts are taken before anything grows, because they are the offsets for the other
    // object's indices: with 8 positions here, its corners 0, 1, 2 become 8, 9, 10.
    const uint32_t nPositions = static_cast<uint32_t>(XYZ.GetCount());
    const uint32_t nSmooth = static_cast<uint32_t>(Smooth.GetCount());
    const uint32_t nNormals = static_cast<uint32_t>(Normal.GetCount());
    const uint32_t nColors = static_cast<uint32_t>(Color.GetCount());
    TriangleQuantity += kOther.TriangleQuantity;
    KT_RETURN_IF_FAILED(AppendBufferData(TriangleMtlID, kOther.TriangleMtlID));
    // The other object is changed too, which is why it is not passed as const.
    for (CGeometryData* pData : {static_cast<CGeometryData*>(this), static_cast<CGeometryData*>(&kOther)}) {
        pData->VertexSmoothNormalMap.Clear();
        pData->VertexSmoothNormalFlag.Clear();
    }
    KT_RETURN_IF_FAILED(AppendRaised(XYZTriIndex, kOther.XYZTriIndex, nPositions));
    // Smooth values are raised by the number of Smooth entries, not by a vertex count: with 12
    // entries here, an appended 1 becomes 13.
    KT_RETURN_IF_FAILED(AppendRaised(Smooth, kOther.Smooth, nSmooth));
    KT_RETURN_IF_FAILED(AppendRaised(NormalTriIndex, kOther.NormalTriIndex, nNormals));
    KT_RETURN_IF_FAILED(AppendRaised(ColorTriIndex, kOther.ColorTriIndex, nColors));
    std::set<const CUvwMapData*> kMergedTopologies;
    for (size_t i = 0; i < UvwMaps.GetCount(); ++i) {
        CUvwMap& kMap = *UvwMaps[i];
        const CUvwMap& kOtherMap = *kOther.UvwMaps[i];
        try {
            // The topology is merged before the coordinates, while UVW still has its old count,
            // which is the offset needed. When two maps share a topology, the second skips this
            // step but still appends its own coordinates; merging twice would duplicate the
            // triangles.
            if (kMergedTopologies.insert(kMap.GetUvwMapData()).second)
                KT_RETURN_IF_FAILED(kMap.AppendTopology(kOtherMap, static_cast<uint32_t>(kMap.UVW.GetCount())));
        } catch (...) {
            return KTE_OUTOFMEMORY;
        }
        KT_RETURN_IF_FAILED(kMap.AppendCoordinates(kOtherMap));
    }
    // The raised indices point past the end of the vertex arrays until this last step has added
    // the other object's vertices.
    return CGeometryData::Append(&kOther, pTransform);
}

} // namespace KT
