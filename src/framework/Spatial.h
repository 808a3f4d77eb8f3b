#pragma once

#include "d3dx/D3DXMath.h"
#include "framework/Bound.h"
#include "framework/DepthCycleCheck.h"
#include "framework/Nerith.h"
#include "framework/Transform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace KT {

class ILodSelector;
struct WorldUpdateCollector;

// How a node is drawn; stored as a signed 32-bit value.
enum RenderState : int32_t
{
    RS_WireFrame = 0,
    RS_GouraudShading = 1,
    RS_Normal = 2,
    RS_WireFrameOnShade = 3,
    RS_XRay = 4,
    RS_BoundingMesh = 5,
};

// Stored with the node and described read-only; nothing else reads it.
struct StickyRecord
{
    bool Enable = false;
    KTTime Start = 0;
    KTTime End = 0;
};

// The scene node: a controller-driven object with a parent, a stored base transform, world
// matrices and bound, visibility and activity flags, a level-of-detail index and up to three
// owned attachments (CNerith-derived objects of the host; Attachment2 heads a chain linked
// through IAttachmentLink). It decides whether it needs a transform (RTS) or data update at
// a time, collects itself for a world-update pass and computes its place in the update
// order. Abstract: the geometry node computes the world bound.
// Nothing here composes WorldMatrix from the parent and Local: the world fields are written
// by whoever drives the RTS update (controllers, callers, the member description).
// No lock: collection, depth, copy and serialisation run on one thread at a time; the
// world update may run the RTS updates of the nodes of one level concurrently.
class CSpatial : public CNerith
{
public:
    // When set, IsGlobalForceUpdate answers true and a node updated at the requested time
    // can still need an update. Nothing sets it.
    static bool s_ForceAllUpdates;

    // A new node needs an RTS update (its RTS-changed flag is clear) and has a dirty depth map.
    CSpatial();
    // Copies the transforms, world fields, flags, CurrLod, Sticky.Enable and UsdPrimPath; no
    // parent, no attachments, update state as after default construction.
    CSpatial(const CSpatial& kSource);
    // Releases Attachment2, Attachment1 and Attachment0. The parent is not touched.
    ~CSpatial() override;

    // Walks: the CNerith part, then Attachment0, Attachment1, Attachment2.
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    // KTE_INVALIDARG for a null context; Attachment1, Attachment2, then the CNerith part
    // (Attachment0 is not given the context); the first failure is returned.
    Result PropagateContext(void* pContext) override;
    const ClassInfo* GetClassInfo() const override;
    int32_t GetClassVersion() const override;
    // The CNerith part, then clones of Attachment0, Attachment1 and Attachment2 (appended to
    // the clone's attachment chain when the clone has one already).
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // The CNerith part; KTE_INVALIDDATA when the target is not a CSpatial (its CSpatial part
    // unchanged); then the stored, world and display fields, and the target shares
    // Attachment1 and Attachment2 (what it held goes to kReplaced). Attachment0, the parent
    // and the update state of the target stay. KTE_OUTOFMEMORY when the copy cannot allocate;
    // the fields copied so far stay.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // Attachment1, Attachment2, Attachment0, as far as the stored class version has them.
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // The CNerith part (KTS_FALSE when collected already), then Attachment1, Attachment2,
    // Attachment0.
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // The "CSpatial Member" group, then the CNerith groups. "WorldInTransform" shows the
    // decomposed WorldMatrix in one process-wide record that every description overwrites,
    // so descriptions must not run on two threads at once.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    // Attachment1, Attachment2, Attachment0 (null ones included), then the CNerith part.
    void ForEachReference(IReferenceCallback* pCallback) override;
    uint64_t GetMemorySize() const override;
    // The CNerith part + 100 + the byte length of UsdPrimPath.
    uint64_t GetSaveSize() const override;
    bool HasReferences() const override;
    // Nothing unless forced or NeedsDataUpdate; then the CNerith part (result not used) and
    // the attachments as owned data objects; the first failure of those is returned.
    Result CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                             bool bFlag) override;
    // Once per pass (until EvaluateControllers): the node, its first chain's controllers and
    // its parent go to the collector. KTS_FALSE with bMarkedOnly for an unmarked node;
    // KTE_OUTOFMEMORY when a queue cannot grow.
    Result CollectForWorldUpdate(WorldUpdateCollector& kCollector, bool bMarkedOnly) override;
    // With DataDepthDirty set, rebuilds DataUpdateDepth from the controllers and raises it
    // above the node's self depth; then *pDepth = max(*pDepth, DataUpdateDepth). KTS_OK.
    Result ComputeDataUpdateDepth(KTTime nTime, int32_t* pDepth) override;
    // Binds a CDataControl of kind 1 to Active (a setter and a getter); KTS_FALSE and nothing
    // bound for null, another class or another kind.
    Result ConnectDataControl(CControl* pControl) override;
    // Stores the flag; a change marks the depth map dirty. Nothing while change tracking is off.
    void SetRtsChanged(bool bChanged) override;
    bool IsPlayingUpdate() const override;
    void SetForceUpdate(bool bForce) override;
    bool IsForceUpdate() const override;
    bool IsGlobalForceUpdate() const override;

    // The node's own depth-map flag (DepthMapDirty).
    void SetDepthMapDirty(bool bDirty) override;
    bool IsDepthMapDirty() const override;

    // True when the RTS-changed flag reads false, when forced, or when playing, visible and
    // active at a time other than RtsUpdateTime (any time with s_ForceAllUpdates), unless
    // SkipTimedUpdate.
    virtual bool NeedsRtsUpdate(KTTime nTime);
    // The same test with the data-changed flag and DataUpdateTime.
    virtual bool NeedsDataUpdate(KTTime nTime);
    // Unless forced, a node that needs no RTS update is skipped (its depth map flag lowered
    // with bResetDirtyWhenSkipped) with KTS_OK; otherwise CollectForWorldUpdate, whose failure
    // or KTS_FALSE is returned.
    virtual Result CollectIfNeeded(WorldUpdateCollector& kCollector, KTTime nTime, bool bForce,
                                   bool bResetDirtyWhenSkipped, bool bMarkedOnly);
    // Recomputes SelfDepth and MaxSelfDepth while RtsDepthDirty is set (from the parent's
    // depth and the first chain's controllers), then *pDepth = max(*pDepth, bUseMax ?
    // MaxSelfDepth : SelfDepth). KTS_FALSE when a cycle leads back to another start node.
    // pDepth must not be null; pCheck may be null (no cycle record).
    virtual Result UpdateSelfDepth(KTTime nTime, bool bUseMax, int32_t* pDepth, DepthCycleCheck* pCheck);
    // *pDepth = max(*pDepth, MaxSelfDepth after UpdateSelfDepth + 1); a failure is returned
    // with *pDepth untouched. pDepth must not be null.
    virtual Result GetSelfDepth(KTTime nTime, int32_t* pDepth, DepthCycleCheck* pCheck);
    // True at the first controller of the first chain whose QueryFlag answers true.
    virtual bool QueryControllers();
    // FindObject and FindObjects; pExtra and fnMatch are accepted and not used.
    virtual CBase* FindObjectFn(void* pExtra, const wchar_t* pName, NameCompareFunc pfnCompare,
                                std::function<bool(CBase*)> fnMatch, const ClassInfo* pClass, bool bIncludeDerived,
                                bool bMarkedOnly);
    virtual void FindObjectsFn(CArrayList<CBase*>& kFound, void* pExtra, const wchar_t* pName,
                               NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                               bool bMarkedOnly);
    virtual void SetActiveFlag(bool bActive);
    // KTS_FALSE here; the triangle mesh selects its level of detail.
    virtual Result SelectLod(ILodSelector* pSelector);
    // Recomputes WorldBound; the geometry node implements it.
    virtual Result GetWorldBoundingBox() = 0;
    // KTS_FALSE here; the geometry node fills the bound from its world positions.
    virtual Result ComputeWorldBoundFromVertex(CBound& kBound, bool bSkipHidden);
    virtual CSpatial* GetParent() const;
    virtual bool IsRoot() const;
    virtual bool IsParent(const CSpatial* pNode) const;
    // Stores the parent (may be null); no reference is held. Contract of the caller: the
    // parent outlives the link (nothing here clears it when the parent dies; see
    // ClearParentIf) and the parents never form a cycle, since the depth computation follows
    // them without a limit. A cycle is caught by a debug assertion.
    virtual void SetParent(CSpatial* pNode);
    // The parent becomes null when it is pNode.
    virtual void ClearParentIf(const CSpatial* pNode);
    virtual bool IsActive() const;
    // Nothing here; the geometry node clears its dynamic flags.
    virtual void ResetDynamicFlags();

    CRefPtr<CNerith> Attachment0;
    uint32_t Inherited = 0; // stored and copied; no bit is interpreted here
    CTransform Basis;       // the stored base transform
    CTransform Local;       // not stored
    float WorldScale[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float WorldRotate[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    D3DXMATRIX WorldMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    CBound WorldBound;
    CRefPtr<CNerith> Attachment1;
    CRefPtr<CNerith> Attachment2; // first object of a chain of attachments
    bool Active = true;
    bool IsHide = false;
    bool ForceCull = false;
    bool Freeze = false;
    int32_t RenderState = RS_Normal;
    bool SkipTimedUpdate = false;
    bool PlayingUpdate = true;
    bool ForceUpdate = false;
    int32_t SelfDepth = 0;
    int32_t MaxSelfDepth = 0;
    bool DepthMapDirty = true; // the node's own depth-map flag (hides CNerith's)
    uint64_t CurrLod = 0;
    StickyRecord Sticky;
    KTTime RtsUpdateTime = KTTIME_NEVER;
    std::string UsdPrimPath;

private:
    CSpatial* m_pParent = nullptr;
};

} // namespace KT
