#pragma once

#include "foundation/Containers.h"
#include "framework/Buffer.h"
#include "framework/Nerith.h"

#include <cstdint>

namespace KT {

// The polygons of a UV topology: one list of UVW indices per polygon.
using IndexLists = CArrayList<CArrayList<uint32_t>>;

// Appends a copy of kList. KTE_OUTOFMEMORY (kLists unchanged); else KTS_OK.
Result PushBackIndexListResult(IndexLists& kLists, const CArrayList<uint32_t>& kList);
// nCount lists: the surplus destroyed, new ones empty. KTE_OUTOFMEMORY; else KTS_OK.
Result ResizeIndexListsResult(IndexLists& kLists, size_t nCount);
// kLists becomes a copy of kSource. KTE_OUTOFMEMORY (kLists unchanged); else KTS_OK.
Result AssignIndexListsResult(IndexLists& kLists, const IndexLists& kSource);

// The topology of a UV channel: which entries of the channel's UVW array every vertex,
// triangle corner and polygon corner of the owning triangle data uses. Several channels
// may share one topology (by reference); it is saved once as a record of its own. Holds
// indices only and checks none of them. No lock: callers serialise access.
class CUvwMapData : public CNerith
{
public:
    CUvwMapData();
    // CNerith copy with empty lists (Clone fills them).
    CUvwMapData(const CUvwMapData& kSource);
    ~CUvwMapData() override;

    const ClassInfo* GetClassInfo() const override;
    int32_t GetClassVersion() const override;
    // A new topology with this one's lists, then its OnCloned. KTE_OUTOFMEMORY (spOut
    // untouched when the lists cannot be copied, null when the object cannot be made).
    Result Clone(CRefPtr<CBase>& spOut) override;
    // KTE_INVALIDARG for a null target, KTE_INVALIDDATA for one that is not a CUvwMapData,
    // both before anything is copied; then the CNerith part and the three lists.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout; files of version 301 and below go to LoadLegacy. Counts whose data
    // exceed a record give KTE_INVALIDDATA; a stored triangle-index count that is not a
    // multiple of 3 is read whole and its surplus dropped. Stream failures are returned
    // unchanged; KTE_OUTOFMEMORY.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // The legacy part (no polygons); negative indices of class versions below 101 become 0.
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // "CUvwMapData Member" with the polygons, then the CNerith groups.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    uint64_t GetMemorySize() const override;
    // CNerith's + 12 + 4 per index + 4 + 4 * length per polygon.
    uint64_t GetSaveSize() const override;

    // UVWTriIndex = 3 * nTriangles zeros; KTS_FALSE (unchanged) for 0; KTE_OUTOFMEMORY.
    Result SetTriangleCount(uint64_t nTriangles);
    // VertexUVWMap = nCount zeros; same codes.
    Result SetVertexCount(uint64_t nCount);
    // Copies the three lists into pTarget (not null). KTE_OUTOFMEMORY stops the copy.
    Result CopyContentTo(CUvwMapData* pTarget) const;

    CBuffer<unsigned int> VertexUVWMap;
    CBuffer<unsigned int> UVWTriIndex; // three per triangle
    IndexLists Polygons;

private:
    // The two buffers of every layout.
    Result LoadIndexBuffers(IObjectStream* pStream);
};

// Every entry that is negative as a signed 32-bit value becomes 0 (old records).
void ClearNegativeIndices(CBuffer<unsigned int>& kIndices);

} // namespace KT
