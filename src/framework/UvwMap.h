#pragma once

#include "foundation/Vector3.h"
#include "framework/Buffer.h"
#include "framework/Nerith.h"
#include "framework/UvwMapData.h"

namespace KT {

// One UV channel of a triangle data object: its coordinates (u, v, w per entry, carried
// and never interpreted) and a counted reference to its topology, which other channels may
// share; in a file the channel names the topology by its unique id. No lock: callers
// serialise access to a channel and to a shared topology.
class CUvwMap : public CNerith
{
public:
    CUvwMap();
    // CNerith copy and a copy of UVW; no topology.
    CUvwMap(const CUvwMap& kSource);
    ~CUvwMap() override;

    // Walks: the CNerith part, then the topology.
    CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass, bool bIncludeDerived,
                      bool bMarkedOnly) override;
    void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                     const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly) override;
    bool MarkByUniqueId(const std::set<uint64_t>& kIds) override;
    void ClearMark() override;
    const ClassInfo* GetClassInfo() const override;
    int32_t GetClassVersion() const override;
    // A channel without topology. KTE_OUTOFMEMORY (spOut null).
    Result Clone(CRefPtr<CBase>& spOut) override;
    // CNerith's (KTS_FALSE passed on), then the topology through the same map, so that
    // channels sharing a topology are cloned sharing one clone.
    Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption) override;
    // KTE_INVALIDARG for a null target, KTE_INVALIDDATA for one that is not a CUvwMap, both
    // before anything is copied; then the CNerith part and UVW. The target keeps its topology.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout (coordinates and the topology id) or the old self-contained record of
    // class versions 200 and below (LoadShared). Counts whose data exceed a record give
    // KTE_INVALIDDATA; stream failures are returned unchanged; KTE_OUTOFMEMORY.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // The topology from the id Load queued: only a CUvwMapData is taken.
    Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // CNerith's (KTS_FALSE passed on), then the topology, written once however many
    // channels share it.
    Result CollectForSave(IObjectStream* pStream, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    // The topology (null included), then CNerith's.
    void ForEachReference(IReferenceCallback* pCallback) override;
    uint64_t GetMemorySize() const override;
    // CNerith's + 12 + 12 per coordinate.
    uint64_t GetSaveSize() const override;
    bool HasReferences() const override;

    // Merges pOther into this channel: its topology's index lists, each index raised by
    // this channel's UVW count, are appended to this channel's topology, then its
    // coordinates to UVW; both are marked modified. Both channels need a topology
    // (KTE_INVALIDDATA otherwise, nothing changed). pOther may share this channel's
    // topology or be this channel. KTE_OUTOFMEMORY (steps done before stay).
    Result Append(const CUvwMap* pOther);
    // The two halves of Append, for channels that share a topology: the index lists raised
    // by nBase, and the coordinates.
    Result AppendTopology(const CUvwMap& kOther, uint32_t nBase);
    Result AppendCoordinates(const CUvwMap& kOther);

    // The topology, or null; no reference taken.
    CUvwMapData* GetUvwMapData() const { return m_spTopology.Get(); }
    // Shares pTopology (may be null): reference taken on it before the old one is released.
    void SetUvwMapData(CUvwMapData* pTopology) { m_spTopology = pTopology; }
    // The old self-contained record into a new topology of its own; blocks stored absent
    // size nothing. KTS_FALSE, nothing read, for class versions above 200; else as Load.
    Result LoadShared(IObjectStream* pStream, LoadContext* pContext);

    CBuffer<CVector3<float>> UVW;

private:
    // The record after the CNerith part (and its class-version record): the old record or
    // the coordinates and the topology id.
    Result LoadChannelFields(IObjectStream* pStream, LoadContext* pContext);

    CRefPtr<CUvwMapData> m_spTopology;
    // Whether the last Load queued a topology id for ResolveReferences.
    bool m_bTopologyIdQueued = false;
};

} // namespace KT
