// Merging one UV channel into another.

#include "framework/UvwMap.h"

#include "framework/BufferOperations.h"

namespace KT {

Result CUvwMap::AppendTopology(const CUvwMap& kOther, uint32_t nBase)
{
    CUvwMapData* pTarget = m_spTopology.Get();
    const CUvwMapData* pSource = kOther.m_spTopology.Get();
    // Tested here as well as in Append, since this half can be called on its own.
    if (!pTarget || !pSource)
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(AppendRaised(pTarget->UVWTriIndex, pSource->UVWTriIndex, nBase));
    KT_RETURN_IF_FAILED(AppendRaised(pTarget->VertexUVWMap, pSource->VertexUVWMap, nBase));
    // A copy first: the source may be the list that grows.
    IndexLists kPolygons;
    KT_RETURN_IF_FAILED(AssignIndexListsResult(kPolygons, pSource->Polygons));
    for (CArrayList<uint32_t>& kPolygon : kPolygons) {
        for (uint32_t& nIndex : kPolygon)
            nIndex += nBase;
        // Polygons are added one by one, so a failure leaves the earlier ones in the target.
        KT_RETURN_IF_FAILED(PushBackIndexListResult(pTarget->Polygons, kPolygon));
    }
    // Marks only the topology; the channel itself is marked by AppendCoordinates.
    pTarget->SetModified(true);
    return KTS_OK;
}

Result CUvwMap::AppendCoordinates(const CUvwMap& kOther)
{
    KT_RETURN_IF_FAILED(AppendBufferData(UVW, kOther.UVW));
    SetModified(true);
    return KTS_OK;
}

Result CUvwMap::Append(const CUvwMap* pOther)
{
    if (!pOther || !m_spTopology || !pOther->m_spTopology)
        return KTE_INVALIDDATA;
    // The base must be taken before AppendCoordinates lets UVW grow. With 4 entries here and 3 in
    // pOther, its index 2 becomes 6, which is where its entry 2 lands after the append.
    KT_RETURN_IF_FAILED(AppendTopology(*pOther, static_cast<uint32_t>(UVW.GetCount())));
    return AppendCoordinates(*pOther);
}

} // namespace KT
