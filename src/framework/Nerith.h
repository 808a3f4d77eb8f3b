#pragma once

#include "KTFramework/KTTime.h"
#include "framework/Base.h"
#include "framework/DepthMapHelper.h"

#include <cstdint>
#include <unordered_set>

namespace KT {

class CControl;
class CNerith;
struct WorldUpdateCollector;

// The objects a data-update collection gathers; inserting twice keeps one entry.
using DataUpdateSet = std::unordered_set<CNerith*>;

// The class below CBase from which every scene and data object derives: two controller
// chains (host CControl objects that compute values of their owner), change flags of the
// transform (RTS) and data parts, the data-update depth and time, and the depth-map flag.
// No locks: one call per object at a time; each call touches only the object, its
// controllers and their owner's BlockModify.
class CNerith : public CBase, public IDepthMapHelper
{
public:
    // While set, IsRtsChanged and IsDataChanged answer false, SetDataChanged does nothing
    // and CollectDataUpdate never takes its up-to-date shortcut. Nothing sets it.
    static bool s_DisableChangeTracking;

    CNerith();
    // CBase copy; no controllers, flags and depths as after default construction.
    CNerith(const CNerith& kSource);
    // Releases the second chain's head, then the first's.
    ~CNerith() override;

    // CBase operations, extended by the controller chains (first chain, then second).
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    // KTE_INVALIDARG for a null context; then the first head, the second head, the CBase part.
    Result PropagateContext(void* pContext) override;
    const ClassInfo* GetClassInfo() const override;
    // Clones both chains and attaches them to the clone, whose depth map becomes dirty.
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // KTE_INVALIDDATA when the target is not a CNerith (after the CBase part was copied);
    // the target shares this object's controllers, its old heads go to kReplaced.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    // The first head, then the second (null included), then the CBase part.
    void ForEachReference(IReferenceCallback* pCallback) override;
    uint64_t GetMemorySize() const override;
    uint64_t GetSaveSize() const override;
    bool HasReferences() const override;
    // With true: ClearChanged.
    void OnModified(bool bModified) override;

    // IDepthMapHelper, backed by DepthMapDirty.
    void SetDepthMapDirty(bool bDirty) override;
    bool IsDepthMapDirty() const override;

    // Inserts this object into kSet when it needs a data update at nTime (always with
    // bForce). The two further flags are not read here. KTS_OK.
    virtual Result CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                     bool bFlag);
    // Spatial nodes collect themselves for a world-update pass; KTS_FALSE here.
    virtual Result CollectForWorldUpdate(WorldUpdateCollector& kCollector, bool bMarkedOnly);
    // When DataDepthDirty is set, recomputes DataUpdateDepth from 0 through the first chain's
    // controllers; then *pDepth = max(*pDepth, DataUpdateDepth). pDepth must not be null.
    // A controller's failure is returned (depth untouched).
    virtual Result ComputeDataUpdateDepth(KTTime nTime, int32_t* pDepth);
    // *pDepth = max(*pDepth, own depth + 1). pDepth must not be null.
    virtual Result GetDataUpdateDepth(KTTime nTime, int32_t* pDepth);
    // Evaluates the first chain with BlockModify set; true when something changed or the
    // depth map is dirty.
    virtual bool EvaluateControllers(KTTime nTime);
    virtual Result UpdateRTS(KTTime nTime);
    virtual Result UpdateData(KTTime nTime);
    virtual bool IsDataUpdateWanted() const;
    // Appends a controller, with those linked behind it, to the first chain.
    // KTE_INVALIDARG: null, owned, with children, or already in the chain. SetOwner failures.
    virtual Result AddController(CControl* pController);
    // Links pNew, with the controllers behind it, after pExisting of the first chain; what
    // was behind pExisting follows the end of pNew's sub-chain. KTE_INVALIDARG: pNew null,
    // owned or with children; pExisting not in the chain; pNew already in the chain.
    virtual Result InsertControllerAfter(CControl* pExisting, CControl* pNew);
    // Links pNew, with the controllers behind it, before pExisting (the head when pExisting
    // is the head, null on an empty chain included). KTE_INVALIDARG as for InsertControllerAfter.
    virtual Result InsertControllerBefore(CControl* pExisting, CControl* pNew);
    // Spatial nodes bind a data control to their Active flag; KTS_FALSE here.
    virtual Result ConnectDataControl(CControl* pControl);
    // Nothing here; the spatial node keeps the flag.
    virtual void SetRtsChanged(bool bChanged);
    virtual bool IsRtsChanged() const;
    virtual void SetDataChanged(bool bChanged);
    virtual bool IsDataChanged() const;
    virtual void ClearChanged();
    virtual bool IsPlayingUpdate() const;
    virtual void SetForceUpdate(bool bForce);
    virtual bool IsForceUpdate() const;
    virtual bool IsGlobalForceUpdate() const;
    // The first chain's guarded DoUpdateRTS and AfterUpdateRTS, in chain order; the first
    // DoUpdateRTS failure ends the walk.
    virtual Result DoUpdateRTS(KTTime nTime);
    // The first chain's guarded DoUpdateData and AfterUpdateData, then the second chain's
    // DoUpdateData; the first failure ends the walk.
    virtual Result DoUpdateData(KTTime nTime);

    // Passes the change and force flags down to an owned data object and collects it:
    // KTS_FALSE for a null pData, else pData's CollectDataUpdate.
    Result CollectDataObjectUpdate(CNerith* pData, DataUpdateSet& kSet, KTTime nTime, bool bForce,
                                   bool bResetDirtyWhenSkipped, bool bFlag);

    // Heads of the chains, or null; no reference taken.
    CControl* GetFirstController() const { return m_spFirstController.Get(); }
    CControl* GetSecondController() const { return m_spSecondController.Get(); }

    bool RtsDepthDirty = false;
    // When set, the next ComputeDataUpdateDepth recomputes DataUpdateDepth and clears it.
    bool DataDepthDirty = false;
    int32_t DataUpdateDepth = 0;
    KTTime DataUpdateTime = KTTIME_NEVER;
    bool RtsChanged = true;
    bool DataChanged = false;
    // Set by a spatial node when it collects itself for a world-update pass.
    bool RtsCollected = false;
    bool DepthMapDirty = false;

private:
    CRefPtr<CControl> m_spFirstController;
    CRefPtr<CControl> m_spSecondController;
};

} // namespace KT
