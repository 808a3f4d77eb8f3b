// Numbering the unique vertices of a triangle data object and its tangent triangles.

#include "framework/TriMeshData.h"

#include "foundation/Guarded.h"
#include "foundation/Progress.h"
#include "foundation/ProgressAdapter.h"
#include "framework/BufferOperations.h"

#include <algorithm>

namespace KT {

namespace {

// The reports of one rebuild pass. Its last report, however the pass ends, is Step(true).
class CRebuildProgress
{
public:
    explicit CRebuildProgress(CProgress* pProgress) : m_pProgress(pProgress), m_kAdapter(pProgress) {}
    ~CRebuildProgress() { Step(); }
    // A copy would send a second closing step when it is destroyed.
    CRebuildProgress(const CRebuildProgress&) = delete;
    CRebuildProgress& operator=(const CRebuildProgress&) = delete;

    void SetValue(float fAmount)
    {
        // A null progress is allowed, and the result is dropped, so what the progress object
        // answers does not stop the rebuild.
        if (m_pProgress)
            static_cast<void>(m_pProgress->SetValue(fAmount));
    }
    void Step()
    {
        if (m_pProgress)
            static_cast<void>(m_pProgress->Step(true));
    }
    // Step(true), then SetValue(fAmount): the step announced before is done.
    void Next(float fAmount) { static_cast<void>(m_kAdapter.SetProgress(fAmount)); }

private:
    // Not owned. The destructor still reports through it, so it must outlive this object.
    CProgress* m_pProgress;
    CProgressAdapter m_kAdapter;
};

// Whether a UV map takes part in the keys: its topology has triangle indices.
const CUvwMapData* KeyTopology(const CRefPtr<CUvwMap>& spMap)
{
    const CUvwMapData* pTopology = spMap->GetUvwMapData();
    return pTopology->UVWTriIndex.GetData() ? pTopology : nullptr;
}

} // namespace

// Packs the attribute indices of one corner into a key; corners with equal keys become one vertex.
// A missing buffer takes no slot, so later entries move up: position 7, no normals, colour 2 and
// one UV index 5 give 7, 2, 5 and then zeros. RebuildVertices unpacks in this same order, so the
// two must change together.
CTriMeshData::VertexKey CTriMeshData::MakeVertexKey(uint64_t nCorner) const
{
    // Unfilled slots are zero, so they compare equal and do not split vertices.
    VertexKey kKey{};
    size_t nFilled = 0;
    for (const CBuffer<unsigned int>* pBuffer : {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex})
        if (pBuffer->GetData())
            kKey[nFilled++] = (*pBuffer)[nCorner];
    for (const auto& spMap : UvwMaps) {
        // UV maps past the key's capacity do not separate vertices: corners that differ only there
        // share a vertex.
        if (nFilled == kKey.size())
            break;
        if (const CUvwMapData* pTopology = KeyTopology(spMap))
            kKey[nFilled++] = pTopology->UVWTriIndex[nCorner];
    }
    return kKey;
}

Result CTriMeshData::Rebuild(CProgress* pProgress)
{
    std::vector<VertexKey> kKeys;
    return RebuildVertices(kKeys, pProgress);
}

Result CTriMeshData::RebuildVertices(std::vector<VertexKey>& kKeys, CProgress* pProgress)
{
    if (TriangleQuantity == 0)
        return KTE_INVALIDARG;
    // Both checks come before the first write, so a refused mesh keeps its buffers as they were.
    const uint64_t nCorners = XYZTriIndex.GetCount();
    if (!HasCompleteCorners(nCorners))
        return KTE_INVALIDDATA;
    CRebuildProgress kProgress(pProgress);
    kProgress.SetValue(0.1f);
    KT_RETURN_IF_FAILED(VertexTriIndex.Set(nCorners, nullptr));
    kProgress.Next(0.3f);

    KT_RETURN_IF_FAILED(Guarded([&] {
        std::vector<VertexKey> kCornerKeys;
        kCornerKeys.reserve(static_cast<size_t>(nCorners));
        for (uint64_t c = 0; c < nCorners; ++c)
            kCornerKeys.push_back(MakeVertexKey(c));
        kProgress.Next(0.2f);
        // The sorted copy gives the vertex numbers, while kCornerKeys stays in corner order for
        // the lookup. Corners with position indices 5, 3, 5 and nothing else give the unique keys
        // 3, 5 and the vertex numbers 1, 0, 1.
        kKeys = kCornerKeys;
        std::sort(kKeys.begin(), kKeys.end());
        kKeys.erase(std::unique(kKeys.begin(), kKeys.end()), kKeys.end());
        // Every corner key is present in kKeys, so lower_bound lands exactly on it and its offset
        // is the vertex number.
        for (uint64_t c = 0; c < nCorners; ++c)
            VertexTriIndex[c] =
                static_cast<unsigned int>(std::lower_bound(kKeys.begin(), kKeys.end(), kCornerKeys[c]) - kKeys.begin());
        return KTS_OK;
    }));

    const uint64_t nVertices = kKeys.size();
    KT_RETURN_IF_FAILED(ResetVertexMaps(nVertices));
    for (const auto& spMap : UvwMaps)
        if (KeyTopology(spMap))
            KT_RETURN_IF_FAILED(spMap->GetUvwMapData()->SetVertexCount(nVertices));
    kProgress.Next(0.2f);

    // The reverse of MakeVertexKey: p moves through the slots with the same order and the same
    // skips. If a map existed without its triangle index buffer, or the other way round, the later
    // values would go into the wrong maps.
    for (uint64_t v = 0; v < nVertices; ++v) {
        const VertexKey& kKey = kKeys[static_cast<size_t>(v)];
        size_t p = 0;
        for (CBuffer<unsigned int>* pMap : {&VertexXYZMap, &VertexNormalMap, &VertexColorMap})
            if (pMap->GetData())
                (*pMap)[v] = kKey[p++];
        for (const auto& spMap : UvwMaps) {
            if (p == kKey.size())
                break;
            // The same test as where the key entries were taken and the map was sized.
            if (KeyTopology(spMap))
                spMap->GetUvwMapData()->VertexUVWMap[v] = kKey[p++];
        }
    }
    kProgress.Next(0.2f);
    // The nested call reports on the same progress object and sends its closing step before this
    // method sends its own.
    KT_RETURN_IF_FAILED(RebuildTangentIndex(VertexXYZMap.GetCount(), pProgress));
    SetModified(true);
    return KTS_OK;
}

// Gives each vertex the three corners of the first triangle that uses it. For triangles (0,1,2)
// and (2,1,3), vertices 0 to 2 get the first and vertex 3 the second. Without vertices or usable
// indices the records are cleared and KTS_FALSE is returned.
Result CTriMeshData::RebuildTangentIndex(uint64_t nVertices, CProgress* pProgress)
{
    CRebuildProgress kProgress(pProgress);
    kProgress.SetValue(1.0f);
    const uint64_t nCorners = 3 * static_cast<uint64_t>(TriangleQuantity);
    // The loop below indexes TangentIndex and kAssigned by these values without another test.
    const bool bUsable = nVertices != 0 && IndicesInRange(VertexTriIndex, nCorners, nVertices);
    if (!bUsable) {
        TangentIndex.Clear();
        return KTS_FALSE;
    }
    KT_RETURN_IF_FAILED(TangentIndex.Set(nVertices, nullptr));
    std::vector<bool> kAssigned;
    KT_RETURN_IF_FAILED(Guarded([&] {
        kAssigned.resize(static_cast<size_t>(nVertices), false);
        return KTS_OK;
    }));
    // The portion of one block of 100 triangles (only reported when there is one).
    const float fStep = TriangleQuantity >= 100 ? 1.0f / static_cast<float>(TriangleQuantity / 100) : 0.0f;
    // Counts the vertices that have their record, so the loop ends early once none is left.
    uint64_t nDone = 0;
    for (uint64_t t = 0; t < TriangleQuantity && nDone < nVertices; ++t) {
        // Reports fall on triangles 99, 199 and so on: 250 triangles give two reports of 0.5.
        const bool bReport = t % 100 == 99;
        if (bReport)
            kProgress.SetValue(fStep);
        const TangentIndexRecord kTriangle{VertexTriIndex[3 * t], VertexTriIndex[3 * t + 1], VertexTriIndex[3 * t + 2]};
        for (uint32_t v : {kTriangle.IndexA, kTriangle.IndexB, kTriangle.IndexC}) {
            if (!kAssigned[v]) {
                TangentIndex[v] = kTriangle;
                kAssigned[v] = true;
                ++nDone;
            }
        }
        if (bReport)
            kProgress.Step();
    }
    return KTS_OK;
}

} // namespace KT
