// Loading, saving, collecting, sizing and describing the CTriMesh part: LOD parameters,
// attribute ids, settings, the index buffer and the ranges, in every stored layout.

#include "framework/TriMesh.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/MemberVisitor.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <array>

namespace KT {

namespace {

// Class versions of the stored CTriMesh part that change its layout.
constexpr int32_t kVersionLodParams = 204;    // legacy: fields 1-4
// Below this version LoadLegacy finds no attribute ids and makes empty lists instead.
constexpr int32_t kVersionAttributeIds = 205; // legacy: fields 5-7
constexpr int32_t kVersionCastGI = 206;
// Brings the auxiliary buffer and the active attribute ranges together.
constexpr int32_t kVersionAuxBuffer = 207;
// Versions 208 to 210 store the two levels as 32-bit values and have no interpolation settings.
constexpr int32_t kVersionSubdivision = 208;
constexpr int32_t kVersionSmoothMesh = 209;
// From here on the levels are single bytes and the two interpolation settings follow them.
constexpr int32_t kVersionByteLevels = 211;
// Versions 212 and 213 hold one more byte after SmoothMesh, which is read and discarded.
constexpr int32_t kVersionDroppedByteFirst = 212;
constexpr int32_t kVersionDroppedByteLast = 213;

// Built on first use and kept until the program ends, so the pointer that DescribeMembers passes
// to the visitor stays valid.
const std::array<std::wstring, 3>& GetBoundaryNames()
{
    static const std::array<std::wstring, 3> s_kNames = {L"NONE", L"EDGE_ONLY", L"EDGE_AND_CORNER"};
    return s_kNames;
}

const std::array<std::wstring, 6>& GetUvNames()
{
    static const std::array<std::wstring, 6> s_kNames = {L"NONE",          L"CORNERS_ONLY", L"CORNERS_PLUS1",
                                                         L"CORNERS_PLUS2", L"BOUNDARIES",   L"ALL"};
    return s_kNames;
}

// A 32-bit value of which the low byte is kept.
Result ReadLowByte(IObjectStream* pStream, uint8_t& nValue)
{
    uint32_t nStored = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nStored));
    // Higher bits are dropped without an error: a stored 0x102 becomes 2.
    nValue = static_cast<uint8_t>(nStored & 0xFF);
    return KTS_OK;
}

} // namespace

// Reads the fields in the order Save writes them, with those added later guarded by the class
// version. A field that the stored version lacks keeps the value it had before the load.
Result CTriMesh::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    if (IsLegacyFile(pStream))
        return CTriMesh::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CGeometry::Load(pStream, pContext, pOption));
    // Cleared so that counts from an earlier load do not make ResolveReferences take ids that were
    // never queued.
    m_nLegacyUvwMapIds = 0;
    m_bAttributeIdsQueued = false;
    const int32_t nVersion = pStream->GetClassVersion(&g_kCTriMeshInfo);
    KT_RETURN_IF_FAILED(ReadValue(pStream, LodParam0));
    KT_RETURN_IF_FAILED(ReadValue(pStream, LodParam1));
    KT_RETURN_IF_FAILED(DataAttributes.RemoveAll());
    // Tells ResolveReferences that the slots of DataAttributes have ids waiting.
    m_bAttributeIdsQueued = true;
    KT_RETURN_IF_FAILED(ReadCountedUInt64Lists(pStream, pContext, DataAttributes));
    if (nVersion >= kVersionCastGI)
        KT_RETURN_IF_FAILED(ReadBool(pStream, CastGI));
    if (nVersion >= kVersionAuxBuffer) {
        uint32_t nCount = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
        KT_RETURN_IF_FAILED(ReadBufferElements(pStream, AuxUIntBuffer, nCount));
        KT_RETURN_IF_FAILED(ReadCountedRecords12(pStream, ActiveAttributeRanges));
    }
    // The member has the same name as its type and hides it here, so the type needs the namespace
    // in front.
    KT::SubdivisionSettings& s = SubdivisionSettings;
    if (nVersion >= kVersionSubdivision) {
        KT_RETURN_IF_FAILED(ReadBool(pStream, s.SubdivisionEnable));
        // The stored widths differ, so the wrong branch would shift all later fields. Settings
        // missing from the older layout keep their present values.
        if (nVersion >= kVersionByteLevels) {
            KT_RETURN_IF_FAILED(ReadValue(pStream, s.RealtimeLevel));
            KT_RETURN_IF_FAILED(ReadValue(pStream, s.FinalRenderLevel));
            KT_RETURN_IF_FAILED(ReadLowByte(pStream, s.VtxBoundaryInterplation));
            KT_RETURN_IF_FAILED(ReadLowByte(pStream, s.UvLinearInterplation));
        } else {
            KT_RETURN_IF_FAILED(ReadLowByte(pStream, s.RealtimeLevel));
            KT_RETURN_IF_FAILED(ReadLowByte(pStream, s.FinalRenderLevel));
        }
    }
    if (nVersion >= kVersionSmoothMesh)
        KT_RETURN_IF_FAILED(ReadBool(pStream, SmoothMesh));
    // The value is not used, but the byte must be consumed so that the next reader starts in the
    // right place.
    if (nVersion == kVersionDroppedByteFirst || nVersion == kVersionDroppedByteLast) {
        uint8_t nDropped = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nDropped));
    }
    // For versions below 213 a mesh without SmoothMesh gets subdivision enabled, whatever was
    // stored: version 210 with both flags false loads with SubdivisionEnable true. Below 209
    // SmoothMesh is not in the stream, so its value from before the load decides.
    if (nVersion < kVersionDroppedByteLast && !SmoothMesh)
        s.SubdivisionEnable = true;
    return KTS_OK;
}

// Reads the layout in which the class version stands after the base part. The settings from CastGI
// onwards are not part of it and keep their values.
Result CTriMesh::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometry::Load(pStream, pContext, pOption));
    // Must come before the version is asked for, here and in ConvertLegacyTriMeshData.
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCTriMeshInfo, pStream));
    // Has to be reset before the conversion, which counts the queued UV ids in it.
    m_nLegacyUvwMapIds = 0;
    m_bAttributeIdsQueued = false;
    const int32_t nVersion = pStream->GetClassVersion(&g_kCTriMeshInfo);
    // From version 203 on this reads nothing, and loading goes on with the LOD parameters.
    KT_RETURN_IF_FAILED(ConvertLegacyTriMeshData(pStream, pContext));
    if (nVersion >= kVersionLodParams) {
        KT_RETURN_IF_FAILED(ReadValue(pStream, LodParam0));
        KT_RETURN_IF_FAILED(ReadValue(pStream, LodParam1));
    }
    KT_RETURN_IF_FAILED(DataAttributes.RemoveAll());
    if (nVersion >= kVersionAttributeIds) {
        m_bAttributeIdsQueued = true;
        return ReadCountedUInt64Lists(pStream, pContext, DataAttributes);
    }
    // Without stored ids there is still one list per data object, so the lists can be indexed like
    // DataList.
    return DataAttributes.SetCount(DataList.size());
}

// Takes the queued ids in load order: the base part, the UV maps of a converted mesh, then the
// attribute lists. Changing this order would give ids to the wrong slots.
Result CTriMesh::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometry::ResolveReferences(pStream, pContext, pOption));
    const CGeometryData* pFirst = GetFirstData();
    // Null when the first data object is not triangle data; the loop below then still takes its
    // ids but assigns nothing.
    auto* pData = IsKindOf(pFirst, g_kCTriMeshDataInfo) ? static_cast<CTriMeshData*>(GetFirstData()) : nullptr;
    for (uint64_t i = 0; i < m_nLegacyUvwMapIds; ++i) {
        uint64_t nId = 0;
        // Taken before any test, so that an id that cannot be used does not remain in the queue
        // for the attribute lists.
        KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
        auto* pMap = static_cast<CUvwMap*>(FindObjectOfClass(pStream, nId, g_kCUvwMapInfo));
        // An id that names no UV map leaves the placeholder.
        if (pData && pMap && i < pData->UvwMaps.GetCount())
            static_cast<void>(pData->SetUvwMap(static_cast<uint32_t>(i), pMap));
    }
    m_nLegacyUvwMapIds = 0;
    if (m_bAttributeIdsQueued) {
        // Cleared before the loop, so a failure inside it does not make a later call resolve the
        // lists again.
        m_bAttributeIdsQueued = false;
        for (auto& kList : DataAttributes)
            for (auto& spSlot : kList)
                KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, spSlot, g_kCBaseInfo));
    }
    return KTS_OK;
}

Result CTriMesh::CollectForSave(IObjectStream* pStream, void* pOption)
{
    const Result r = CGeometry::CollectForSave(pStream, pOption);
    // KTS_FALSE from the base class also ends the collection, and the attribute objects are then
    // not visited.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            if (spObject)
                KT_RETURN_IF_FAILED(spObject->CollectForSave(pStream, pOption));
    return KTS_OK;
}

// Writes a single layout, the one Load reads for versions above 213, without the extra byte of 212
// and 213. A new field needs its version test in Load and its bytes in GetSaveSize.
Result CTriMesh::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CGeometry::Save(pStream));
    KT_RETURN_IF_FAILED(WriteValue(pStream, LodParam0));
    KT_RETURN_IF_FAILED(WriteValue(pStream, LodParam1));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(DataAttributes.GetCount())));
    for (const auto& kList : DataAttributes) {
        KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(kList.GetCount())));
        // Null slots are written as well, so each list holds as many ids as its count says.
        for (const auto& spObject : kList)
            KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(spObject.Get())));
    }
    KT_RETURN_IF_FAILED(WriteBool(pStream, CastGI));
    // The same 32-bit count is written and used for the elements, so the two cannot disagree.
    const uint32_t nAux = static_cast<uint32_t>(AuxUIntBuffer.GetCount());
    KT_RETURN_IF_FAILED(WriteValue(pStream, nAux));
    KT_RETURN_IF_FAILED(WriteBufferElements(pStream, AuxUIntBuffer, nAux));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(ActiveAttributeRanges.GetCount())));
    for (const AttributeRange& kRange : ActiveAttributeRanges)
        KT_RETURN_IF_FAILED(WriteValue(pStream, kRange));
    const KT::SubdivisionSettings& s = SubdivisionSettings;
    KT_RETURN_IF_FAILED(WriteBool(pStream, s.SubdivisionEnable));
    KT_RETURN_IF_FAILED(WriteValue(pStream, s.RealtimeLevel));
    KT_RETURN_IF_FAILED(WriteValue(pStream, s.FinalRenderLevel));
    // Written as 32 bits because ReadLowByte reads four bytes for each of these two settings,
    // unlike the single-byte levels above.
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(s.VtxBoundaryInterplation)));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(s.UvLinearInterplation)));
    return WriteBool(pStream, SmoothMesh);
}

// The 33 bytes are the fixed fields: 16 for the two LOD parameters, 1 for CastGI, 4 for the
// auxiliary count, 1 for SubdivisionEnable, 2 for the levels, 8 for the interpolation settings and
// 1 for SmoothMesh. The single 4 is the range count. Five auxiliary values and two ranges add 20 +
// 4 + 24 = 48.
uint64_t CTriMesh::GetSaveSize() const
{
    return CGeometry::GetSaveSize() + 33 + GetUInt64ListsSaveSize(DataAttributes) +
           4 * static_cast<uint64_t>(static_cast<uint32_t>(AuxUIntBuffer.GetCount())) + 4 +
           12 * static_cast<uint64_t>(ActiveAttributeRanges.GetCount());
}

// The attribute lists count with their stored size, so the objects they refer to are not included.
// The sizeof difference leaves out what the base class part occupies.
uint64_t CTriMesh::GetMemorySize() const
{
    return CGeometry::GetMemorySize() + (sizeof(CTriMesh) - sizeof(CGeometry)) +
           GetUInt64ListsSaveSize(DataAttributes) + AuxUIntBuffer.GetByteSize() + 4 +
           12 * static_cast<uint64_t>(ActiveAttributeRanges.GetCount());
}

// Gives the visitor pointers to the live members, so a visitor that writes through them changes
// the mesh. Each Enter needs its Leave.
void CTriMesh::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CTriMesh Member");
    pVisitor->Enter();
    // The pairs are copied, but they hold pointers, so the visitor still reaches the members
    // themselves.
    for (auto kGroup : {std::make_pair(L"LodParam0", &LodParam0), std::make_pair(L"LodParam1", &LodParam1)}) {
        pVisitor->BeginGroup(kGroup.first);
        pVisitor->Enter();
        pVisitor->AddFloat(L"Threshold", &kGroup.second->Threshold, false);
        pVisitor->AddFloat(L"PopBias", &kGroup.second->PopBias, false);
        pVisitor->Leave();
    }
    // ShowEdge and ShowNormal are described here, but Save does not write them and Load does not
    // read them.
    pVisitor->AddBool(L"ShowEdge", &ShowEdge, true);
    pVisitor->AddBool(L"ShowNormal", &ShowNormal, true);
    pVisitor->AddBool(L"CastGI", &CastGI, false);
    pVisitor->BeginArray(L"ActiveAttributeRanges", ActiveAttributeRanges.GetCount());
    pVisitor->Enter();
    for (size_t i = 0; i < ActiveAttributeRanges.GetCount(); ++i) {
        pVisitor->BeginElement(static_cast<int64_t>(i));
        pVisitor->Enter();
        pVisitor->AddUInt(L"ID", &ActiveAttributeRanges[i].ID, false);
        pVisitor->AddUInt(L"FaceStart", &ActiveAttributeRanges[i].FaceStart, false);
        pVisitor->AddUInt(L"FaceCount", &ActiveAttributeRanges[i].FaceCount, false);
        pVisitor->Leave();
    }
    pVisitor->Leave();
    KT::SubdivisionSettings& s = SubdivisionSettings;
    pVisitor->BeginGroup(L"SubdivisionSettings");
    pVisitor->Enter();
    pVisitor->AddBool(L"SubdivisionEnable", &s.SubdivisionEnable, false);
    pVisitor->AddUInt8(L"RealtimeLevel", &s.RealtimeLevel, false);
    pVisitor->AddUInt8(L"FinalRenderLevel", &s.FinalRenderLevel, false);
    // The names are passed as a bare pointer with their count, taken from the same array so that
    // the two stay in step when a name is added.
    pVisitor->AddEnumList(L"VtxBoundaryInterplation", &s.VtxBoundaryInterplation, GetBoundaryNames().data(),
                          static_cast<int32_t>(GetBoundaryNames().size()), false);
    pVisitor->AddEnumList(L"UvLinearInterplation", &s.UvLinearInterplation, GetUvNames().data(),
                          static_cast<int32_t>(GetUvNames().size()), false);
    pVisitor->Leave();
    pVisitor->AddBool(L"SmoothMesh", &SmoothMesh, false);
    pVisitor->Leave();
    // Called after the group is closed, so the members of the base class do not appear inside it.
    CGeometry::DescribeMembers(pVisitor);
}

} // namespace KT
