#pragma once

#include "foundation/Containers.h"
#include "framework/AttributeRange.h"
#include "framework/Buffer.h"
#include "framework/Geometry.h"
#include "framework/RayCast.h"
#include "framework/TriMeshData.h"

#include <cstdint>
#include <mutex>

namespace KT {

// Level-of-detail parameters of a triangle mesh, data for the host.
struct LodParam
{
    float Threshold;
    float PopBias;
};

// Values of SubdivisionSettings::VtxBoundaryInterplation.
enum class VtxBoundaryInterpolation : uint8_t
{
    NONE = 0,
    EDGE_ONLY = 1,
    EDGE_AND_CORNER = 2,
};

// Values of SubdivisionSettings::UvLinearInterplation.
enum class UvLinearInterpolation : uint8_t
{
    NONE = 0,
    CORNERS_ONLY = 1,
    CORNERS_PLUS1 = 2,
    CORNERS_PLUS2 = 3,
    BOUNDARIES = 4,
    ALL = 5,
};

// Subdivision surface settings; the node keeps and stores them, IsSimpleRenderable reads
// SubdivisionEnable.
struct SubdivisionSettings
{
    bool SubdivisionEnable = true;
    uint8_t RealtimeLevel = 1;
    uint8_t FinalRenderLevel = 1;
    uint8_t VtxBoundaryInterplation = static_cast<uint8_t>(VtxBoundaryInterpolation::EDGE_ONLY);
    uint8_t UvLinearInterplation = static_cast<uint8_t>(UvLinearInterpolation::ALL);
};

// One list of attribute objects per data object.
using AttributeLists = CArrayList<CArrayList<CRefPtr<CBase>>>;

// The triangle-mesh node: a geometry node whose levels of detail are triangle data, with
// one list of attribute objects per level, display and subdivision settings, attribute
// ranges, an uninterpreted index buffer, and the two mutexes of its world-buffer updates.
// Invariant: DataAttributes has one list per DataList entry (the data-list operations keep
// it). Walks skip empty attribute slots, except ForEachReference. One thread at a time,
// except for the world-buffer updates.
class CTriMesh : public CGeometry
{
public:
    // When set, IsSimpleRenderable may answer true. Nothing sets it.
    static bool s_EnableSimpleRender;

    CTriMesh();
    ~CTriMesh() override;

    // Walks: CGeometry's, then every attribute object, lists and slots in order.
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    // KTE_INVALIDARG for a null context; the attribute objects first, then CGeometry's.
    Result PropagateContext(void* pContext) override;
    const ClassInfo* GetClassInfo() const override;
    int32_t GetClassVersion() const override;
    // A node without data objects or attribute lists, with the settings, AuxUIntBuffer and
    // ActiveAttributeRanges copied. KTE_OUTOFMEMORY (spOut null when the node cannot be made).
    Result Clone(CRefPtr<CBase>& spOut) override;
    // CGeometry's (KTS_FALSE passed on), then clones of the attribute objects.
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // CGeometry's; KTE_INVALIDDATA for a target that is not a CTriMesh; then the target
    // shares the attribute objects and copies the settings (not ShowEdge, ShowNormal), the
    // buffer and the ranges. KTE_OUTOFMEMORY.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout of class versions up to 214 after the geometry part. Stream failures
    // are returned unchanged; KTE_OUTOFMEMORY.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // File versions 301 and below: the class-version record (KTE_NEWERVERSION above 214),
    // the old triangle record below class version 203 (ConvertLegacyTriMeshData), the LOD
    // parameters from 204 and the attribute ids from 205.
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // CGeometry's, then the UV maps of an old triangle record (only CUvwMap objects replace
    // their placeholders) and the attribute slots, from the ids Load queued.
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // CGeometry's (KTS_FALSE passed on), then every attribute object.
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // "CTriMesh Member", then CGeometry's groups.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    uint64_t GetMemorySize() const override;
    // CGeometry's + 33 + the attribute id lists + 4 per buffer entry + 4 + 12 per range.
    uint64_t GetSaveSize() const override;
    // Every attribute slot (empty ones included), then CGeometry's.
    void ForEachReference(IReferenceCallback* pCallback) override;
    bool HasReferences() const override;
    // Unless forced, nothing when NeedsDataUpdate is false; else CGeometry's, then the
    // attribute objects as owned data objects. The first failure is returned.
    Result CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                             bool bFlag) override;
    // With a selector and two or more levels, CurrLod = the selector's level, at most the
    // last level; KTS_FALSE otherwise.
    Result SelectLod(ILodSelector* pSelector) override;
    // The CGeometry operations, keeping one empty attribute list per data object.
    Result SetData(CGeometryData* pData) override;
    Result SetDataListCopy(std::vector<CGeometryData*> kList) override;
    Result SetDataList(const std::vector<CGeometryData*>& kList) override;
    Result AddData(CGeometryData* pData) override;
    // CGeometry's, a KTS_FALSE turned into KTS_OK; the attribute list stays at its index.
    Result ReplaceData(CGeometryData* pOld, CGeometryData* pNew) override;
    bool IsSimpleRenderable() const override;
    // Refills the world buffers with the first data object's positions and normals (local
    // space, flags clear, updaters dropped), then the controllers' data steps. Empty
    // positions or normals clear their world buffer; without positions the world data
    // counts as unfilled. KTE_INVALIDDATA without a data object; KTE_OUTOFMEMORY; the
    // controllers' failure.
    Result DoUpdateData(KTTime nTime) override;
    // Once per refill, under WorldXYZMutex: runs the pending updaters (empty entries
    // skipped, exceptions contained), then, unless bUpdatersOnly, transforms WorldXYZ by
    // WorldMatrix. Safe from several threads.
    void UpdateWorldXYZ(bool bUpdatersOnly) override;
    // Once per refill, under WorldNormalMutex (then WorldXYZMutex): with ReCalculateNormal
    // the normals are computed from the world positions and the first data object's
    // triangles (ComputeVertexNormals); otherwise, or when those triangles cannot be used,
    // the stored normals are transformed by the inverse transpose of WorldMatrix's 3x3
    // part (zero for a part singular relative to its scale), not renormalised. Nothing
    // without world normals. Safe from several threads.
    void UpdateWorldNormal() override;

    // Picking on the first level's triangles. The corners are WorldXYZ (brought up to date
    // first on a dynamic node; on a static node with stale world positions the ray is moved
    // into local space and the hits back), or with bUseDataPositions the data object's own
    // positions, ray and hits then in its space. Every cast answers false without writing
    // its outputs when the node has no triangle data, no corner positions, fewer indices
    // than 3 * TriangleQuantity or an index beyond the positions, or a world matrix
    // without inverse where one is needed.
    //
    // Appends a record for every triangle the ray (Origin, Direction) meets that no range
    // of kExcluded holds, in triangle order; whether this ray hit. bUnused is not read.
    virtual bool IntersectRayAll(const Ray& kRay, bool bTwoSided, bool bUnused, const FaceRanges& kExcluded,
                                 std::vector<RayHit>& kHits);
    // The nearest hit within [TMin, TMax], computed in parallel: kRay.TMax becomes its
    // parameter and kHit is filled; Origin, Direction, TMin and Extra stay the caller's.
    virtual bool IntersectRayNearest(Ray& kRay, bool bTwoSided, bool bUseDataPositions, const FaceRanges& kExcluded,
                                     RayHit& kHit);
    // The nearest hit along origin + t * direction (t >= 0), serially, no exclusions.
    virtual bool IntersectRayNearestSerial(const CVector3<float>& kOrigin, const CVector3<float>& kDirection,
                                           bool bTwoSided, uint32_t& nTriangle, float& fDistance,
                                           CVector3<float>& kPoint, CVector3<float>& kNormal, bool bUseDataPositions);

    // CGeometry's SetDataAt, a non-negative result turned into KTS_OK.
    Result SetDataAtIndex(uint32_t nIndex, CGeometryData* pData);

    AttributeLists DataAttributes;
    CBuffer<unsigned int> AuxUIntBuffer; // stored, copied; not interpreted
    CArrayList<AttributeRange> ActiveAttributeRanges;
    LodParam LodParam0{0.3f, 0.05f};
    LodParam LodParam1{0.1f, 0.025f};
    bool ShowEdge = false;
    bool ShowNormal = false;
    std::mutex WorldXYZMutex;
    std::mutex WorldNormalMutex;
    bool CastGI = true;
    KT::SubdivisionSettings SubdivisionSettings;
    bool SmoothMesh = false;

private:
    struct CastSetup;
    // Chooses the corners and the space of a cast; false when the node cannot be cast on.
    bool PrepareCast(bool bUseDataPositions, CastSetup& kSetup);

    // The triangle record that class versions below 203 kept in the node: the first data
    // object becomes a CTriMeshData with its vertex buffers and the record's triangles,
    // ranges and one placeholder UV map per stored id. KTS_FALSE (nothing read) from 203
    // on. Counts whose data exceed a record, or whose 3n does not fit 32 bits, give
    // KTE_INVALIDDATA; so does a node without a first data object. Stream failures;
    // KTE_OUTOFMEMORY.
    Result ConvertLegacyTriMeshData(IObjectStream* pStream, LoadContext* pContext);

    // What the last Load queued for ResolveReferences.
    uint64_t m_nLegacyUvwMapIds = 0;
    bool m_bAttributeIdsQueued = false;

    // A copy for Clone: CGeometry copy and the settings.
    CTriMesh(const CTriMesh& kSource);
    // DataAttributes becomes nLists empty lists.
    Result ResetAttributeLists(size_t nLists);
};

} // namespace KT
