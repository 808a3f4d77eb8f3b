// Loading, saving, sizing and describing the CGeometryData part: positions, material ids,
// normals, colours and the five vertex maps.

#include "framework/GeometryData.h"

#include "KTFramework/MemberVisitor.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

namespace KT {

namespace {

// The class version from which the current layout stores the two smooth-normal maps.
constexpr int32_t kVersionSmoothMaps = 101;

// A count, then a presence flag, then count elements when the flag is set.
template <typename T>
Result ReadCountedFlaggedBuffer(IObjectStream* pStream, CBuffer<T>& kBuffer)
{
    // Normals and colours carry a count of their own because their number need not match the
    // positions, unlike the material ids and vertex maps, which borrow a count read earlier.
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    return ReadFlaggedBuffer(pStream, kBuffer, nCount);
}

// Mirrors ReadCountedFlaggedBuffer. The same 32-bit count goes into the record and into the
// flagged part, so the two agree; an empty buffer still writes its count of 0, because the reader
// expects those four bytes.
template <typename T>
Result WriteCountedFlaggedBuffer(IObjectStream* pStream, const CBuffer<T>& kBuffer)
{
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(kBuffer.GetCount())));
    return WriteFlaggedBuffer(pStream, kBuffer, static_cast<uint32_t>(kBuffer.GetCount()));
}

} // namespace

// The fields have no tags, so the order of reads must match the order of writes in Save exactly. A
// failure returns at once and leaves the buffers read so far in place, with Bound not yet
// recomputed.
Result CGeometryData::LoadGeometryFields(IObjectStream* pStream, bool bSmoothMaps)
{
    uint32_t nPositions = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nPositions));
    KT_RETURN_IF_FAILED(ReadBufferElements(pStream, XYZ, nPositions));
    // Has no stored count: there is one id per position, so nPositions serves for both.
    KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, XYZMtlID, nPositions));
    KT_RETURN_IF_FAILED(ReadCountedFlaggedBuffer(pStream, Normal));
    KT_RETURN_IF_FAILED(ReadCountedFlaggedBuffer(pStream, Color));
    uint32_t nVertices = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nVertices));
    // Kept separately because a map can be absent from the record while the count is still stored;
    // the size of VertexXYZMap could then not supply it.
    m_nLoadedVertexCount = nVertices;
    KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, VertexXYZMap, nVertices));
    KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, VertexNormalMap, nVertices));
    KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, VertexColorMap, nVertices));
    // Older records hold no bytes for these two maps, and reading them anyway would consume the
    // start of whatever follows.
    if (bSmoothMaps) {
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, VertexSmoothNormalMap, nVertices));
        KT_RETURN_IF_FAILED(ReadFlaggedBuffer(pStream, VertexSmoothNormalFlag, nVertices));
    }
    // The bound is not part of the record, so it has to be derived once the positions are in.
    UpdateBound();
    return KTS_OK;
}

Result CGeometryData::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    // Decided before anything is read, since LoadLegacy reads the CNerith part itself. The
    // qualified call bypasses virtual dispatch, so this class's part alone is read even when the
    // object is of a derived class.
    if (IsLegacyFile(pStream))
        return CGeometryData::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    // A stored version of 100 skips the smooth-normal maps, 101 reads them.
    return LoadGeometryFields(pStream, pStream->GetClassVersion(&g_kCGeometryDataInfo) >= kVersionSmoothMaps);
}

Result CGeometryData::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CNerith::Load(pStream, pContext, pOption));
    // In this layout the version record sits between the CNerith part and the fields, and must be
    // consumed to reach them.
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCGeometryDataInfo, pStream));
    // Legacy records have no smooth-normal maps, whatever version was just read.
    return LoadGeometryFields(pStream, false);
}

Result CGeometryData::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CNerith::Save(pStream));
    const uint32_t nPositions = static_cast<uint32_t>(XYZ.GetCount());
    KT_RETURN_IF_FAILED(WriteValue(pStream, nPositions));
    KT_RETURN_IF_FAILED(WriteBufferElements(pStream, XYZ, nPositions));
    KT_RETURN_IF_FAILED(WriteFlaggedBuffer(pStream, XYZMtlID, nPositions));
    KT_RETURN_IF_FAILED(WriteCountedFlaggedBuffer(pStream, Normal));
    KT_RETURN_IF_FAILED(WriteCountedFlaggedBuffer(pStream, Color));
    // One length governs all five maps, taken from VertexXYZMap, so that map must be filled
    // whenever another one is.
    const uint32_t nVertices = static_cast<uint32_t>(VertexXYZMap.GetCount());
    KT_RETURN_IF_FAILED(WriteValue(pStream, nVertices));
    // The same order as in LoadGeometryFields. The smooth-normal maps are written even when empty,
    // because a reader of the current version expects their place in the record.
    for (const CBuffer<unsigned int>* pMap :
         {&VertexXYZMap, &VertexNormalMap, &VertexColorMap, &VertexSmoothNormalMap, &VertexSmoothNormalFlag})
        KT_RETURN_IF_FAILED(WriteFlaggedBuffer(pStream, *pMap, nVertices));
    return KTS_OK;
}

uint64_t CGeometryData::GetSaveSize() const
{
    // Narrowed to 32 bits to agree with the count Save writes, then widened so the products cannot
    // wrap: 400,000,000 positions need 4,800,000,000 bytes, more than 32 bits can hold.
    const uint64_t nPositions = static_cast<uint32_t>(XYZ.GetCount());
    const uint64_t nVertices = static_cast<uint32_t>(VertexXYZMap.GetCount());
    // Four bytes for the count and twelve for the three floats of a position, so 8 positions take
    // 4 + 96 = 100 bytes ahead of the material ids.
    uint64_t nSize = CNerith::GetSaveSize() + 4 + 12 * nPositions + GetFlaggedBufferSaveSize(XYZMtlID, nPositions);
    nSize += 4 + GetFlaggedBufferSaveSize(Normal, static_cast<uint32_t>(Normal.GetCount()));
    nSize += 4 + GetFlaggedBufferSaveSize(Color, static_cast<uint32_t>(Color.GetCount()));
    // The single vertex count shared by the five maps, which add no counts of their own.
    nSize += 4;
    for (const CBuffer<unsigned int>* pMap :
         {&VertexXYZMap, &VertexNormalMap, &VertexColorMap, &VertexSmoothNormalMap, &VertexSmoothNormalFlag})
        nSize += GetFlaggedBufferSaveSize(*pMap, nVertices);
    return nSize;
}

uint64_t CGeometryData::GetMemorySize() const
{
    // The difference of the sizeof values adds this class's own members without counting the
    // CNerith bytes twice; the buffers' contents are added on top.
    return CNerith::GetMemorySize() + (sizeof(CGeometryData) - sizeof(CNerith)) + XYZ.GetByteSize() +
           Normal.GetByteSize() + Color.GetByteSize() + XYZMtlID.GetByteSize() + VertexXYZMap.GetByteSize() +
           VertexNormalMap.GetByteSize() + VertexColorMap.GetByteSize() + VertexSmoothNormalMap.GetByteSize() +
           VertexSmoothNormalFlag.GetByteSize();
}

void CGeometryData::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CGeometryData Members");
    pVisitor->Enter();
    pVisitor->AddVector3Buffer(L"XYZ", &XYZ, false);
    pVisitor->AddVector3Buffer(L"Normal", &Normal, false);
    pVisitor->AddVector3Buffer(L"Color", &Color, false);
    pVisitor->AddUIntBuffer(L"VertexXYZMap", &VertexXYZMap, false);
    pVisitor->AddUIntBuffer(L"VertexNormalMap", &VertexNormalMap, false);
    pVisitor->AddUIntBuffer(L"VertexColorMap", &VertexColorMap, false);
    pVisitor->AddUIntBuffer(L"XYZMtlID", &XYZMtlID, false);
    pVisitor->AddUIntBuffer(L"VertexSmoothNormalMap", &VertexSmoothNormalMap, false);
    pVisitor->AddUIntBuffer(L"VertexSmoothNormalFlag", &VertexSmoothNormalFlag, false);
    pVisitor->AddBound(L"Bound", &Bound, true);
    pVisitor->Leave();
    // Called after Leave, so the CNerith groups stand beside this group and not inside it.
    CNerith::DescribeMembers(pVisitor);
}

} // namespace KT
