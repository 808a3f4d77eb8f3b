#pragma once

#include "foundation/Vector3.h"
#include "framework/Buffer.h"
#include "framework/GeometryData.h"
#include "framework/RenderResHolder.h"
#include "framework/Spatial.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace KT {

// One box of a dynamic geometry's world bound: an owned box object of the host (exposing
// its corners through IBoxCorners) placed in the world by another node's WorldMatrix.
struct DynamicBoundingBox
{
    CRefPtr<CNerith> Box;
    CSpatial* TransformBy = nullptr; // not counted
};

// The corners of the axis-aligned box around the sixteen points of akFirst and akSecond.
void MergeBoxCorners(const CVector3<float> (&akFirst)[8], const CVector3<float> (&akSecond)[8],
                     CVector3<float> (&akOut)[8]);

// The spatial node that carries geometry: a level-of-detail list of shared data objects
// (finest first, vertex counts never increasing along the list), world-space positions and
// normals with the flags that say whether they are current, updaters run before a
// world-position update, dynamic bounding boxes, an owned attachment and index lists keyed
// by other objects. Used through CTriMesh, which fills and transforms the world buffers.
// No lock of its own: the subclass serialises its world-buffer updates; WorldXYZUpdated,
// NormalUpdated and UpdatersUpdated are atomic because those updates read them unlocked.
// Walks skip empty DataList entries and boxes (an id a load could not resolve).
class CGeometry : public CSpatial, public CRenderResHolder
{
public:
    // When set, IsDataUpdateWanted answers true. Nothing sets it.
    static bool s_AlwaysWantDataUpdate;
    static bool GetAlwaysWantDataUpdate() { return s_AlwaysWantDataUpdate; }

    CGeometry();
    // CSpatial copy; the world buffers, the index lists, IsBone,
    // UpdateDynamicWorldBoundFromVertex, the world and update flags, IsDynamic and
    // WorldDataFilled copied; no data objects, boxes, attachment, updaters or render
    // resource; the other dynamic and render flags cleared.
    CGeometry(const CGeometry& kSource);
    ~CGeometry() override;

    // CSpatial's, then every TransformBy and index-list key that has a clone takes it (a
    // key whose clone is already a key keeps that entry).
    Result RemapReferences(const CloneMap& kMap) override;
    // Walks: the CSpatial part, the attachment, the data objects, the boxes.
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    // The boxes are asked, but their answers do not count.
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    // pContext is a CBase tree: each TransformBy is looked up again in it by its name
    // (exact, CSpatial or derived). Then the attachment and data objects, then CSpatial's.
    // KTE_INVALIDARG for a null context; the first failure is returned.
    Result PropagateContext(void* pContext) override;
    const ClassInfo* GetClassInfo() const override;
    int32_t GetClassVersion() const override;
    // CSpatial's (KTS_FALSE passed on), then clones of the attachment, the data objects and
    // the boxes through the map; TransformBy names the source node until RemapReferences.
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // CSpatial's; KTE_INVALIDDATA for a target that is not a CGeometry; then the world
    // buffers, IsBone and UpdateDynamicWorldBoundFromVertex, and the target shares the
    // attachment, data objects and boxes (what it held goes to kReplaced) and copies the
    // index lists. KTE_OUTOFMEMORY.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout of class versions up to 208 (and the old inline vertex record below
    // 202). Counts whose data exceed a record give KTE_INVALIDDATA; stream failures are
    // returned unchanged, except in the two index-list sections (class version 207, and the
    // entry count of 208), where a failed read counts as zero and loading goes on.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // File versions 301 and below; KTE_NEWERVERSION above class version 208.
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // Takes the ids Load queued, in their order: attachment, data objects, boxes, index-list
    // keys. Found objects are class-checked; an unknown id leaves the field empty.
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // CSpatial's (KTS_FALSE passed on), then the attachment, data objects and boxes.
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // "CGeometry Member" (after bringing the normals up to date), then CSpatial's groups.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    // The attachment, the data objects, the boxes (null ones included), then CSpatial's.
    void ForEachReference(IReferenceCallback* pCallback) override;
    uint64_t GetMemorySize() const override;
    // CSpatial's + 22 + 8 per data object + 16 per box + 12 + 4 * length per index list.
    uint64_t GetSaveSize() const override;
    bool HasReferences() const override;
    // Unless forced, nothing when NeedsDataUpdate is false; else CSpatial's, then the data
    // objects and the attachment as owned data objects. The first failure is returned.
    Result CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                             bool bFlag) override;
    // Active and visible, or the process-wide switch, or world buffers never filled.
    bool IsDataUpdateWanted() const override;
    // Recomputes WorldBound (static: the first data object's bound through WorldMatrix;
    // dynamic: by the flags). KTE_INVALIDDATA, WorldBound unchanged, when what the rule
    // needs is missing: no first data object, a box entry without a box that exposes its
    // corners, or without a TransformBy node. Else KTS_OK.
    Result GetWorldBoundingBox() override;
    // kBound = the box of the world positions, made current first. KTS_FALSE (kBound
    // untouched) for a hidden node with bSkipHidden.
    Result ComputeWorldBoundFromVertex(CBound& kBound, bool bSkipHidden) override;
    // Clears IsDynamic, BoundFromData, BoundHeld, NonSimpleFlag1, NonSimpleFlag2,
    // BoundFromVertex and AuxDynamicFlag.
    void ResetDynamicFlags() override;

    // Nothing.
    virtual void ReservedGeometryHook();
    // Appends pOther's first data object to this node's first one (changed in place for
    // every node sharing it) through the data object's Append, then sizes the world
    // buffers to its positions and normals. KTE_INVALIDARG for a null node or transform;
    // KTE_INVALIDDATA when either node has no first data object; Append's failure;
    // KTE_OUTOFMEMORY.
    virtual Result AppendGeometry(CGeometry* pOther, const CTransform* pTransform);
    // Marks the world normals current; CTriMesh computes them.
    virtual void UpdateWorldNormal();
    // Marks the world positions current; CTriMesh runs the updaters and transforms them.
    virtual void UpdateWorldXYZ(bool bUpdatersOnly);
    // DataList becomes this one object. KTE_INVALIDARG for null; KTE_OUTOFMEMORY.
    virtual Result SetData(CGeometryData* pData);
    // SetDataList with a copy of the list.
    virtual Result SetDataListCopy(std::vector<CGeometryData*> kList);
    // DataList becomes the list. KTE_INVALIDARG for an empty list or a null entry;
    // KTE_LODORDER when an entry has more vertices than the one before it. Checked first.
    virtual Result SetDataList(const std::vector<CGeometryData*>& kList);
    // Appends a coarser level. KTE_INVALIDARG for null; KTE_LODORDER when it has more
    // vertices than the last level.
    virtual Result AddData(CGeometryData* pData);
    // Replaces the first occurrence of pOld through SetDataAt. KTE_INVALIDARG for a null
    // argument; KTS_FALSE when pOld is not listed.
    virtual Result ReplaceData(CGeometryData* pOld, CGeometryData* pNew);
    // Replaces one level. KTE_INVALIDARG for null or an index out of range; KTE_LODORDER
    // when it has more vertices than the finer neighbour, or not strictly more than the
    // coarser one.
    virtual Result SetDataAt(uint64_t nIndex, CGeometryData* pData);
    // False here.
    virtual bool IsSimpleRenderable() const;

    // The world buffer set to nCount zeros (KTS_FALSE for 0, buffer unchanged;
    // KTE_OUTOFMEMORY).
    Result SetWorldXYZBuffer(uint64_t nCount);
    Result SetWorldNormalBuffer(uint64_t nCount);
    // The first data object, or null.
    CGeometryData* GetFirstData() const { return DataList.empty() ? nullptr : DataList.front().Get(); }

    std::vector<std::function<void()>> Updaters;
    CBuffer<CVector3<float>> WorldXYZ;
    CBuffer<CVector3<float>> WorldNormal;
    CRefPtr<CNerith> GeometryAttachment;
    // Kept, copied, remapped and stored; nothing computes with them. Keys are not counted.
    std::map<CBase*, std::vector<uint32_t>> ObjectIndexLists;
    std::vector<CRefPtr<CGeometryData>> DataList;
    bool IsBone = false;
    std::vector<DynamicBoundingBox> DynamicBoundingBoxes;
    bool UpdateDynamicWorldBoundFromVertex = false;
    std::atomic<bool> NormalUpdated{false};
    std::atomic<bool> WorldXYZUpdated{false};
    std::atomic<bool> UpdatersUpdated{false};
    bool ReCalculateNormal = true;
    bool IsDynamic = false;
    bool BoundFromData = false;
    bool BoundHeld = false;
    bool NonSimpleFlag1 = false;
    bool NonSimpleFlag2 = false;
    bool BoundFromVertex = false;
    bool AuxDynamicFlag = false;
    bool ClothSimulating = false;
    bool NonSimpleFlag3 = false;
    bool WorldDataFilled = false;

private:
    // The old inline vertex record of class versions below 202 into a new data object that
    // becomes the only level. KTS_FALSE (nothing read) from class version 202 on.
    Result ConvertLegacyGeometryData(IObjectStream* pStream);
    // The data count and ids; they fill the first nFilled entries when resolved (all of them
    // with nFilled at its largest).
    Result LoadDataIds(IObjectStream* pStream, LoadContext* pContext, uint64_t nFilled);
    // The box count and the two ids of each box.
    Result LoadBoxes(IObjectStream* pStream, LoadContext* pContext);
    // The index lists of class version 208 and above, held until their keys are resolved.
    Result LoadIndexLists(IObjectStream* pStream, LoadContext* pContext);
    // WorldXYZUpdated set by calling UpdateWorldXYZ(false) at most twice.
    void MakeWorldXYZCurrent();
    // The world bound of the dynamic bounding boxes into kBound; KTE_INVALIDDATA.
    Result ComputeBoxesBound(CBound& kBound) const;

    // What the last Load queued, for ResolveReferences: the data ids and how many entries
    // they fill, the boxes, and the index lists in stored order (their keys are the ids
    // queued after the boxes).
    uint64_t m_nLoadedDataIds = 0;
    uint64_t m_nFilledDataEntries = 0;
    uint64_t m_nLoadedBoxes = 0;
    std::vector<std::vector<uint32_t>> m_kLoadedIndexLists;
};

} // namespace KT
