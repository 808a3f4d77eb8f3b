/*
 * Keeps a channel's coordinates together with a topology object that is held by reference, and
 * carries both through searching, marking, cloning, loading and saving. Most operations handle the
 * CNerith part first and then pass the call on to the topology when there is one. Loading takes
 * two steps: LoadChannelFields reads either an old record with its topology inline or the
 * coordinates plus a queued topology id, and ResolveReferences later turns that id into the
 * object. The flag m_bTopologyIdQueued links the two steps.
 */
#include "framework/UvwMap.h"

#include "KTFramework/MemberVisitor.h"
#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/CloneByCopy.h"
#include "framework/Serialization.h"

namespace KT {

namespace {

// Class versions above this one store the coordinates and a topology id.
constexpr int32_t kVersionSelfContained = 200;

// An old record's counted index block: count, presence flag, then 3 * count (bTriangles)
// or count entries when present. An absent block sizes nothing, as absent coordinates do:
// a count without data must not allocate.
Result ReadOldIndexBlock(IObjectStream* pStream, CBuffer<unsigned int>& kIndices, bool bTriangles)
{
    uint32_t nCount = 0;
    uint32_t nPresent = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    KT_RETURN_IF_FAILED(ReadValue(pStream, nPresent));
    // Widened to 64 bits before the size check: a count of 1,500,000,000 triangles gives
    // 4,500,000,000 entries, which would wrap to 205,032,704 in 32 bits and could pass as a small
    // block.
    const uint64_t nEntries = (bTriangles ? 3 : 1) * static_cast<uint64_t>(nCount);
    if (!FitsInRecord(nEntries, 4))
        return KTE_INVALIDDATA;
    // The count is checked before the flag, so an oversized count fails the load even when its
    // block is absent.
    if (nPresent == 0)
        return KTS_OK;
    const Result r = ReadBufferElements(pStream, kIndices, nEntries);
    return KTOK(r) ? KTS_OK : r;
}

} // namespace

CUvwMap::CUvwMap() = default;

CUvwMap::CUvwMap(const CUvwMap& kSource) : CNerith(kSource), UVW(kSource.UVW) {}

CUvwMap::~CUvwMap()
{
    UVW.Clear();
    m_spTopology = nullptr;
}

CBase* CUvwMap::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                           bool bIncludeDerived, bool bMarkedOnly)
{
    CBase* pFound = CNerith::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    // The topology is searched only when the CNerith part found nothing, so a match in the channel
    // itself wins.
    if (!pFound && m_spTopology)
        pFound = m_spTopology->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    return pFound;
}

void CUvwMap::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                          const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    CNerith::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (m_spTopology)
        m_spTopology->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CUvwMap::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    const bool bOwn = CNerith::MarkByUniqueId(kIds);
    // Evaluated in its own statement, not behind a short-circuit on bOwn, so the topology gets its
    // marks even when the channel itself matched. The channel counts as marked when only its
    // topology did.
    const bool bTopology = m_spTopology && m_spTopology->MarkByUniqueId(kIds);
    Marked = bOwn || bTopology;
    return Marked;
}

void CUvwMap::ClearMark()
{
    CNerith::ClearMark();
    if (m_spTopology)
        m_spTopology->ClearMark();
}

const ClassInfo* CUvwMap::GetClassInfo() const
{
    return &g_kCUvwMapInfo;
}

int32_t CUvwMap::GetClassVersion() const
{
    return g_kCUvwMapInfo.GetVersion();
}

Result CUvwMap::Clone(CRefPtr<CBase>& spOut)
{
    const Result r = CloneByCopy(*this, spOut);
    // Copying UVW in the copy constructor yields no Result, so a differing element count is what
    // reveals a failed copy. The incomplete clone is then released.
    if (KTOK(r) && static_cast<CUvwMap*>(spOut.Get())->UVW.GetCount() != UVW.GetCount()) {
        spOut = nullptr;
        return KTE_OUTOFMEMORY;
    }
    return r;
}

Result CUvwMap::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    const Result r = CNerith::CloneWithMap(spOut, kMap, pOption);
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    // Guards the static_cast below: the map may hand back an object of another class.
    if (!IsKindOf(spOut.Get(), g_kCUvwMapInfo))
        return KTE_INVALIDDATA;
    if (m_spTopology) {
        CRefPtr<CBase> spTopology;
        KT_RETURN_IF_FAILED(m_spTopology->CloneWithMap(spTopology, kMap, pOption));
        // A mapped object that is not a CUvwMapData becomes a null topology instead of being cast
        // to the wrong type.
        static_cast<CUvwMap*>(spOut.Get())
            ->SetUvwMapData(IsKindOf(spTopology.Get(), g_kCUvwMapDataInfo) ? static_cast<CUvwMapData*>(spTopology.Get())
                                                                           : nullptr);
    }
    return KTS_OK;
}

Result CUvwMap::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    if (!pTarget)
        return KTE_INVALIDARG;
    if (!IsKindOf(pTarget, g_kCUvwMapInfo))
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(CNerith::CopyTo(pTarget, kReplaced, pOption));
    return CopyBuffer(UVW, static_cast<CUvwMap*>(pTarget)->UVW);
}

Result CUvwMap::LoadShared(IObjectStream* pStream, LoadContext* pContext)
{
    static_cast<void>(pContext);
    // This test has to come before the first read: LoadChannelFields takes KTS_FALSE to mean that
    // the stream still stands at the coordinate count.
    if (pStream->GetClassVersion(&g_kCUvwMapInfo) > kVersionSelfContained)
        return KTS_FALSE;
    CRefPtr<CUvwMapData> spTopology;
    const Result rNew = Guarded([&] {
        spTopology = new CUvwMapData();
        return KTS_OK;
    });
    if (!KTOK(rNew)) {
        m_spTopology = nullptr;
        return rNew;
    }
    // Attached before its blocks are read. If a later read fails, the channel keeps this partly
    // filled topology, not the one it had before.
    m_spTopology = spTopology;
    uint32_t nCoordinates = 0;
    uint32_t nPresent = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCoordinates));
    KT_RETURN_IF_FAILED(ReadValue(pStream, nPresent));
    // Absent coordinates size nothing.
    if (nPresent != 0)
        KT_RETURN_IF_FAILED(ReadBufferElements(pStream, UVW, nCoordinates));
    // The order is fixed by the record: coordinates, triangle indices, vertex map, each with its
    // own count and presence flag.
    KT_RETURN_IF_FAILED(ReadOldIndexBlock(pStream, spTopology->UVWTriIndex, true));
    KT_RETURN_IF_FAILED(ReadOldIndexBlock(pStream, spTopology->VertexUVWMap, false));
    ClearNegativeIndices(spTopology->UVWTriIndex);
    ClearNegativeIndices(spTopology->VertexUVWMap);
    return KTS_OK;
}

Result CUvwMap::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    // The class-qualified call bypasses virtual dispatch, so a derived class's LoadLegacy is not
    // entered from here.
    if (IsLegacyFile(pStream))
        return CUvwMap::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    return LoadChannelFields(pStream, pContext);
}

Result CUvwMap::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    // A legacy record has a class-version entry between the CNerith part and the channel fields.
    // It must be consumed before LoadChannelFields, which picks the layout by class version.
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCUvwMapInfo, pStream));
    return LoadChannelFields(pStream, pContext);
}

Result CUvwMap::LoadChannelFields(IObjectStream* pStream, LoadContext* pContext)
{
    // Cleared first, because an old record queues no id and a read may fail. A flag left over from
    // an earlier load would make ResolveReferences look for an id that was never queued.
    m_bTopologyIdQueued = false;
    const Result r = LoadShared(pStream, pContext);
    // Anything but KTS_FALSE is final: the old record was read completely, or reading it failed.
    // Only KTS_FALSE leads on to the current layout.
    if (r != KTS_FALSE)
        return r;
    uint32_t nCoordinates = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCoordinates));
    KT_RETURN_IF_FAILED(ReadBufferElements(pStream, UVW, nCoordinates));
    KT_RETURN_IF_FAILED(ReadObjectReference(pStream, pContext));
    m_bTopologyIdQueued = true;
    return KTS_OK;
}

Result CUvwMap::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    // CNerith goes first, as it did in Load, so references are resolved in the order in which they
    // were read.
    KT_RETURN_IF_FAILED(CNerith::ResolveReferences(pStream, pContext, pOption));
    if (m_bTopologyIdQueued) {
        // Reset before the attempt, so a repeated call does not resolve the same id twice, even
        // after a failure.
        m_bTopologyIdQueued = false;
        KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, m_spTopology, g_kCUvwMapDataInfo));
    }
    return KTS_OK;
}

Result CUvwMap::CollectForSave(IObjectStream* pStream, void* pOption)
{
    const Result r = CNerith::CollectForSave(pStream, pOption);
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    if (m_spTopology)
        KT_RETURN_IF_FAILED(m_spTopology->CollectForSave(pStream, pOption));
    return KTS_OK;
}

Result CUvwMap::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CNerith::Save(pStream));
    const uint32_t nCoordinates = static_cast<uint32_t>(UVW.GetCount());
    KT_RETURN_IF_FAILED(WriteValue(pStream, nCoordinates));
    // Uses the same 32-bit count that was just written, so the stored count and the number of
    // elements agree. The sequence of count, coordinates and id is the one LoadChannelFields
    // reads.
    KT_RETURN_IF_FAILED(WriteBufferElements(pStream, UVW, nCoordinates));
    return WriteValue(pStream, GetStoredId(m_spTopology.Get()));
}

uint64_t CUvwMap::GetSaveSize() const
{
    // The fixed 12 bytes are the 4-byte count and the 8-byte topology id; a coordinate takes three
    // 4-byte floats. 100 coordinates thus add 12 + 1200 = 1212 bytes. The count is narrowed to 32
    // bits just as in Save.
    return CNerith::GetSaveSize() + 12 + 12 * static_cast<uint64_t>(static_cast<uint32_t>(UVW.GetCount()));
}

uint64_t CUvwMap::GetMemorySize() const
{
    // Subtracting sizeof(CNerith) leaves only the fields this class adds to its base. The topology
    // is not included, as other channels may share it.
    return CNerith::GetMemorySize() + (sizeof(CUvwMap) - sizeof(CNerith)) + UVW.GetByteSize();
}

void CUvwMap::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CUvwMap Member");
    pVisitor->Enter();
    pVisitor->AddVector3Buffer(L"UVW", &UVW, false);
    pVisitor->Leave();
    CNerith::DescribeMembers(pVisitor);
}

void CUvwMap::ForEachReference(IReferenceCallback* pCallback)
{
    pCallback->OnReference(m_spTopology.Get(), true);
    CNerith::ForEachReference(pCallback);
}

bool CUvwMap::HasReferences() const
{
    return m_spTopology || CNerith::HasReferences();
}

} // namespace KT
