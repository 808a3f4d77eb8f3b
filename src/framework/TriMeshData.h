#pragma once

#include "foundation/Containers.h"
#include "framework/AttributeRange.h"
#include "framework/GeometryData.h"
#include "framework/UvwMap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace KT {

class CProgress;

// The data object of a triangle mesh's level of detail: geometry data plus the triangles
// indexing its attribute arrays, its UV channels, the per-vertex tangent triangles and the
// attribute ranges. Corner k of triangle t is entry 3t + k of the per-corner buffers.
// Invariants the stored record relies on: TriangleMtlID and Smooth, when present, have
// TriangleQuantity entries; the four per-corner buffers, when present, 3 * TriangleQuantity;
// TangentIndex one per unique vertex (the VertexXYZMap count); a UV map is listed once.
// Save writes those lengths whatever the buffers hold (missing entries as zeros). No lock.
class CTriMeshData : public CGeometryData
{
public:
    // The unique vertices of the first triangle that uses a vertex.
    struct TangentIndex
    {
        uint32_t IndexA = 0;
        uint32_t IndexB = 0;
        uint32_t IndexC = 0;
    };
    // The record type under a name of its own: the member TangentIndex hides the struct's.
    using TangentIndexRecord = struct TangentIndex;

    // The attribute indices of one triangle corner: position, normal and colour indices
    // where those buffers are present, then the UV indices of the UV maps whose topology
    // has triangle indices, at most twelve in all; the rest 0. Ordered lexicographically.
    using VertexKey = std::array<uint32_t, 12>;

    // When set, CloneWithMap shares this object instead of cloning it. Nothing sets it.
    static bool s_ShareDataOnClone;

    CTriMeshData();
    // CGeometryData copy; triangles, index buffers, ranges and tangents copied; no UV maps.
    CTriMeshData(const CTriMeshData& kSource);
    // ClearTriangles (releasing the UV maps), then the buffers.
    ~CTriMeshData() override;

    // Walks: the CGeometryData part, then the UV maps (empty entries skipped).
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    // Every UV map is asked.
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    // CNerith's, then every UV map's; the first failure is returned.
    Result PropagateContext(void* pContext) override;
    const ClassInfo* GetClassInfo() const override;
    // A copy without UV maps. KTE_OUTOFMEMORY (spOut null).
    Result Clone(CRefPtr<CBase>& spOut) override;
    // With s_ShareDataOnClone this object itself; else CGeometryData's (KTS_FALSE passed
    // on), then the UV maps through the same map, a map shared by two entries cloned once.
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // CGeometryData's; KTE_INVALIDDATA for a target that is not a CTriMeshData; then the
    // triangles and buffers, the target shares this object's UV maps (its own go to
    // kReplaced), and the ranges. KTE_OUTOFMEMORY.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout after the geometry part; files of version 301 and below go to
    // LoadLegacy. A triangle count whose 3n does not fit 32 bits, and counts whose data
    // exceed a record, give KTE_INVALIDDATA; stream failures are returned unchanged;
    // KTE_OUTOFMEMORY.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // KTE_NEWERVERSION above class version 101.
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // The UV maps from the ids Load queued; only CUvwMap objects are taken.
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // CGeometryData's (KTS_FALSE passed on), then every UV map.
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // "CTriMeshData Member", then the CGeometryData groups.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    // Every UV map entry (empty ones included), then CGeometryData's.
    void ForEachReference(IReferenceCallback* pCallback) override;
    uint64_t GetMemorySize() const override;
    uint64_t GetSaveSize() const override;
    bool HasReferences() const override;
    // CNerith's, then every UV map as an owned data object. The first failure is returned.
    Result CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                             bool bFlag) override;

    // Appends pOther, a CTriMeshData with as many UV maps, under the transform: its
    // triangles with their indices moved past this object's attribute arrays, its UV maps
    // merged pairwise into this object's (a topology shared by several maps once), then
    // its attribute arrays (CGeometryData::Append). Both objects lose their smooth-normal
    // maps. pOther may be this object (a copy is appended). Checked before anything
    // changes: KTE_INVALIDDATA for a null or other argument, an empty UV entry or one
    // without topology, per-corner buffers shorter than the triangles, or more triangles
    // than 32-bit corner indices can number; KTE_FAIL for another number of UV maps.
    // KTE_OUTOFMEMORY (the steps done before stay). VertexTriIndex, TangentIndex and the
    // ranges still describe the former triangles until a Rebuild.
    Result Append(CGeometryData* pOther, const CTransform* pTransform) override;
    // RebuildVertices into a list that is then dropped.
    virtual Result Rebuild(CProgress* pProgress);
    // Numbers the unique vertices (distinct corner keys, in ascending key order) into
    // VertexTriIndex, fills the vertex maps and the UV maps' vertex maps from the keys,
    // then RebuildTangentIndex; kKeys receives the sorted unique keys. Reports progress to
    // pProgress (may be null), ending with Step(true). KTE_INVALIDARG without triangles
    // (nothing reported); KTE_INVALIDDATA (nothing changed) for a UV entry without
    // topology or a per-corner buffer shorter than XYZTriIndex; KTE_OUTOFMEMORY.
    Result RebuildVertices(std::vector<VertexKey>& kKeys, CProgress* pProgress);
    // Gives each of nVertices vertices the three vertex numbers of the first triangle that
    // uses it (others keep (0, 0, 0)). Without vertices, without VertexTriIndex for every
    // triangle, or with a vertex number not below nVertices, TangentIndex is cleared and
    // KTS_FALSE answered. Reports progress as RebuildVertices. KTE_OUTOFMEMORY.
    Result RebuildTangentIndex(uint64_t nVertices, CProgress* pProgress);

    // Starts the triangles over with nTriangles: ClearTriangles, then XYZTriIndex,
    // NormalTriIndex and ColorTriIndex get 3 * nTriangles zeros where XYZ, Normal and Color
    // are present. KTE_INVALIDARG (nothing changed) for 0 or when 3 * nTriangles does not
    // fit 32 bits; KTE_OUTOFMEMORY (the buffers sized so far stay).
    Result SetTriangleQuantity(uint32_t nTriangles);
    // No triangles: the per-triangle and per-corner buffers and TangentIndex cleared, the
    // UV maps released; AttributeRanges kept. Marks the object modified.
    void ClearTriangles();
    // Appends a UV map. KTE_INVALIDARG for null; KTS_FALSE when it is listed already.
    Result AddUvwMap(CRefPtr<CUvwMap> spMap);
    // Replaces entry nIndex. KTE_OUTOFRANGE for an index not below the count;
    // KTE_INVALIDARG for null; KTS_FALSE when the map is listed already.
    Result SetUvwMap(uint32_t nIndex, CRefPtr<CUvwMap> spMap);
    // This object's Normal from its XYZ: the area-weighted face normals of the triangles
    // summed per normal index, then divided by their length (zero sums stay zero).
    // KTS_FALSE without normals; KTE_INVALIDDATA, nothing written, when a buffer the
    // triangles need is missing or shorter than 3 * TriangleQuantity, or an index is out of
    // range. Not the world-buffer routine of the mesh node.
    Result ComputeVertexNormals();

    uint32_t TriangleQuantity = 0;
    CBuffer<unsigned int> TriangleMtlID;
    CBuffer<unsigned int> Smooth; // stored, copied and appended; not interpreted
    CBuffer<unsigned int> XYZTriIndex;
    CBuffer<unsigned int> NormalTriIndex;
    CBuffer<unsigned int> ColorTriIndex;
    CBuffer<unsigned int> VertexTriIndex;
    CArrayList<CRefPtr<CUvwMap>> UvwMaps; // an entry may be empty after a load
    CArrayList<AttributeRange> AttributeRanges;
    CBuffer<TangentIndexRecord> TangentIndex;

private:
    // The key of corner nCorner.
    VertexKey MakeVertexKey(uint64_t nCorner) const;
    // Whether every UV entry has a topology and every per-corner buffer present (the UV
    // maps' triangle indices included) holds at least nCorners entries.
    bool HasCompleteCorners(uint64_t nCorners) const;
    Result AppendTriangles(CTriMeshData& kOther, const CTransform* pTransform);
    // The triangle part after the geometry part and its class-version record.
    Result LoadTriangleFields(IObjectStream* pStream, LoadContext* pContext);
    // A uint32 count u, then u ids queued; UvwMaps sized to u (u = 0 leaves it).
    Result ReadObjectReferenceList(IObjectStream* pStream, LoadContext* pContext);

    // How many UV-map ids the last Load queued.
    uint64_t m_nLoadedUvwMapIds = 0;
};

} // namespace KT
