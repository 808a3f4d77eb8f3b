#pragma once

#include "foundation/Containers.h"
#include "framework/AttributeRange.h"
#include "framework/Buffer.h"
#include "framework/Geometry.h"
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
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                      bool bIncludeDerived, bool bMarkedOnly) override;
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
    // A copy for Clone: CGeometry copy and the settings.
    CTriMesh(const CTriMesh& kSource);
    // DataAttributes becomes nLists empty lists.
    Result ResetAttributeLists(size_t nLists);
};

} // namespace KT
