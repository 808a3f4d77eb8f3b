// Loading, saving, collecting, sizing and describing the CGeometry part: the attachment, the
// level-of-detail ids, the dynamic bounding boxes and the index lists, in the current and
// every legacy layout, and the old inline vertex record.

#include "framework/Geometry.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/MemberVisitor.h"
#include "KTFramework/ObjectStream.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <algorithm>

namespace KT {

namespace {

// Class versions of the stored CGeometry part that change its layout.
constexpr int32_t kVersionWideAttachment = 201; // legacy: 8-byte attachment id
// Records below this version hold their vertex data inline, and ConvertLegacyGeometryData turns it
// into a data object.
constexpr int32_t kVersionDataIds = 202;        // no inline vertex record; one data id
constexpr int32_t kVersionDataCount = 203;      // a counted list of data ids
constexpr int32_t kVersionBoxes = 204;          // legacy: the bound flag and the boxes
// Compared for equality, so records of version 205 alone have these eight bytes; 204 and 206 do
// not.
constexpr int32_t kVersionTwoValues = 205;      // two discarded values after the boxes
// Also compared for equality: from 208 on the section that follows the boxes has the layout
// LoadIndexLists reads and keeps.
constexpr int32_t kVersionDiscardedLists = 207; // a discarded index-list section
constexpr int32_t kVersionIndexLists = 208;

// LoadLegacy calls this after ReadClassVersion has consumed the version record of this class, and
// that order has to stay.
int32_t GetStoredVersion(IObjectStream* pStream)
{
    return pStream->GetClassVersion(&g_kCGeometryInfo);
}

// Reads values nobody uses where a failed read counts as zero: after the first failure
// nothing more is read and every further value is zero.
class CTolerantReader
{
public:
    // Borrows the stream, which must outlive the reader.
    explicit CTolerantReader(IObjectStream* pStream) : m_pStream(pStream) {}

    // Zero can mean a stored zero or a failure; HasFailed tells them apart.
    uint32_t ReadUInt32()
    {
        uint32_t nValue = 0;
        if (!m_bFailed && !KTOK(ReadValue(m_pStream, nValue))) {
            m_bFailed = true;
            // A failed read may have left part of a value behind, so it is reset.
            nValue = 0;
        }
        return nValue;
    }

    // Reads in steps through a fixed scratch array, so a large stored length causes no allocation.
    // 10,000 bytes go as 4096, 4096 and 1808; the loop ends at the first failed step.
    void Skip(uint64_t nBytes)
    {
        uint8_t akScratch[4096];
        while (!m_bFailed && nBytes != 0) {
            const uint64_t nStep = std::min<uint64_t>(nBytes, sizeof(akScratch));
            m_bFailed = !KTOK(m_pStream->Read(akScratch, nStep, nStep));
            nBytes -= nStep;
        }
    }

    bool HasFailed() const { return m_bFailed; }

private:
    IObjectStream* m_pStream;
    bool m_bFailed = false;
};

// The section of class version 207: entries of an object id and index lists, discarded.
void SkipDiscardedIndexLists(IObjectStream* pStream)
{
    // An entry is an 8-byte id, a list count, and for each list a length followed by that many
    // 4-byte values. Nothing is returned, so a section that breaks off does not fail the load.
    CTolerantReader kReader(pStream);
    const uint32_t nEntries = kReader.ReadUInt32();
    // Without the HasFailed test, a large count followed by the end of the stream would keep the
    // loop turning over zeros up to four billion times.
    for (uint32_t nEntry = 0; nEntry < nEntries && !kReader.HasFailed(); ++nEntry) {
        kReader.Skip(8);
        const uint32_t nLists = kReader.ReadUInt32();
        // A list of 10 values is skipped as 40 bytes. The length is widened before the
        // multiplication, so it cannot wrap at 32 bits.
        for (uint32_t nList = 0; nList < nLists && !kReader.HasFailed(); ++nList)
            kReader.Skip(4 * static_cast<uint64_t>(kReader.ReadUInt32()));
    }
}

} // namespace

Result CGeometry::ConvertLegacyGeometryData(IObjectStream* pStream)
{
    // KTS_FALSE is a success code, so the callers carry on; it tells that no inline record was
    // there and that DataList is unchanged.
    if (GetStoredVersion(pStream) >= kVersionDataIds)
        return KTS_FALSE;
    CRefPtr<CGeometryData> spData;
    KT_RETURN_IF_FAILED(Guarded([&] {
        spData = new CGeometryData();
        return KTS_OK;
    }));
    // The object is filled before it enters DataList, so a failed read leaves the list as it was.
    KT_RETURN_IF_FAILED(spData->LoadGeometryFields(pStream, false));
    KT_RETURN_IF_FAILED(GuardedResize(DataList, 1));
    DataList[0] = spData;
    return KTS_OK;
}

// Reads the ids and sizes the list; the pointers are filled in later by ResolveReferences. nFilled
// limits how many ids may replace entries: with 3 stored ids and nFilled 1, all three are taken
// later but entry 0 alone is assigned.
Result CGeometry::LoadDataIds(IObjectStream* pStream, LoadContext* pContext, uint64_t nFilled)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    // Returns without resizing, so an object that ConvertLegacyGeometryData put into DataList
    // survives a count of 0.
    if (nCount == 0)
        return KTS_OK;
    // An id takes 8 bytes. Checked before the ids are read or the list grows.
    if (!FitsInRecord(nCount, 8))
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(ReadObjectIds(pStream, pContext, nCount));
    KT_RETURN_IF_FAILED(GuardedResize(DataList, nCount));
    // Set after the resize has succeeded. It must equal the number of ids read, since
    // ResolveReferences takes exactly this many.
    m_nLoadedDataIds = nCount;
    m_nFilledDataEntries = std::min<uint64_t>(nFilled, nCount);
    return KTS_OK;
}

Result CGeometry::LoadBoxes(IObjectStream* pStream, LoadContext* pContext)
{
    uint32_t nCount = 0;
    KT_RETURN_IF_FAILED(ReadValue(pStream, nCount));
    // Each box stores two 8-byte ids, hence 16 bytes.
    if (!FitsInRecord(nCount, 16))
        return KTE_INVALIDDATA;
    // The ids are read before the list grows, so that a count without its data sizes nothing.
    KT_RETURN_IF_FAILED(ReadObjectIds(pStream, pContext, 2 * static_cast<uint64_t>(nCount)));
    // Unlike LoadDataIds, a count of 0 resizes too and so removes boxes the node held before.
    KT_RETURN_IF_FAILED(GuardedResize(DynamicBoundingBoxes, nCount));
    m_nLoadedBoxes = nCount;
    return KTS_OK;
}

Result CGeometry::LoadIndexLists(IObjectStream* pStream, LoadContext* pContext)
{
    // A failed read of the entry count counts as no entries (stored files rely on it).
    uint32_t nEntries = 0;
    if (!KTOK(ReadValue(pStream, nEntries)))
        return KTS_OK;
    for (uint32_t nEntry = 0; nEntry < nEntries; ++nEntry) {
        // The id and its values travel separately until ResolveReferences pairs them by position,
        // so one id must be read for each list pushed below.
        KT_RETURN_IF_FAILED(ReadObjectReference(pStream, pContext));
        uint32_t nLength = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nLength));
        if (!FitsInRecord(nLength, 4))
            return KTE_INVALIDDATA;
        std::vector<uint32_t> kValues;
        KT_RETURN_IF_FAILED(ReadChunkedBuffer(pStream, kValues, nLength));
        KT_RETURN_IF_FAILED(Guarded([&] {
            // Reached once all values of the list have been read; moving hands them over without a
            // copy.
            m_kLoadedIndexLists.push_back(std::move(kValues));
            return KTS_OK;
        }));
    }
    return KTS_OK;
}

Result CGeometry::Load(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    // Chosen before the first read, because LoadLegacy starts with the CSpatial part itself. The
    // qualified name keeps a derived class's override from being called.
    if (IsLegacyFile(pStream))
        return CGeometry::LoadLegacy(pStream, pContext, pOption);
    KT_RETURN_IF_FAILED(CSpatial::Load(pStream, pContext, pOption));
    // Cleared so that leftovers from an earlier load cannot make ResolveReferences take more ids
    // than this record supplies.
    m_nLoadedDataIds = m_nFilledDataEntries = m_nLoadedBoxes = 0;
    m_kLoadedIndexLists.clear();
    const int32_t nVersion = GetStoredVersion(pStream);
    // The inline vertex record lies directly between the CSpatial part and the attachment id, so
    // it has to be consumed here.
    KT_RETURN_IF_FAILED(ConvertLegacyGeometryData(pStream));
    KT_RETURN_IF_FAILED(ReadObjectReference(pStream, pContext));
    // Below 203 the stored ids fill at most the first entry.
    const uint64_t nFilled = nVersion >= kVersionDataCount ? UINT64_MAX : nVersion == kVersionDataIds ? 1 : 0;
    // From 203 on each id fills its entry and at 202 the first one does. Below 202 none does, so
    // the object converted from the inline record stays in entry 0.
    KT_RETURN_IF_FAILED(LoadDataIds(pStream, pContext, nFilled));
    KT_RETURN_IF_FAILED(ReadBool(pStream, IsBone));
    KT_RETURN_IF_FAILED(ReadBool(pStream, UpdateDynamicWorldBoundFromVertex));
    KT_RETURN_IF_FAILED(LoadBoxes(pStream, pContext));
    // Both values are taken in one 8-byte read and dropped, to bring the stream to the byte after
    // them.
    if (nVersion == kVersionTwoValues) {
        uint64_t nTwoDiscardedValues = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nTwoDiscardedValues));
    }
    if (nVersion == kVersionDiscardedLists)
        SkipDiscardedIndexLists(pStream);
    if (nVersion >= kVersionIndexLists)
        KT_RETURN_IF_FAILED(LoadIndexLists(pStream, pContext));
    return KTS_OK;
}

Result CGeometry::LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CSpatial::Load(pStream, pContext, pOption));
    // The version record comes after the CSpatial part in this layout, and each choice below
    // depends on it.
    KT_RETURN_IF_FAILED(ReadClassVersion(g_kCGeometryInfo, pStream));
    m_nLoadedDataIds = m_nFilledDataEntries = m_nLoadedBoxes = 0;
    m_kLoadedIndexLists.clear();
    const int32_t nVersion = GetStoredVersion(pStream);
    KT_RETURN_IF_FAILED(ConvertLegacyGeometryData(pStream));
    // Records below 201 store the attachment id in 4 bytes. Reading 8 would swallow the start of
    // the next field.
    KT_RETURN_IF_FAILED(nVersion >= kVersionWideAttachment ? ReadObjectReference(pStream, pContext)
                                                           : ReadObjectReference32(pStream, pContext));
    // This version stores exactly one id with no count in front, so the counters are set by hand.
    // The entry is null until ResolveReferences looks the id up.
    if (nVersion == kVersionDataIds) {
        KT_RETURN_IF_FAILED(ReadObjectReference(pStream, pContext));
        KT_RETURN_IF_FAILED(GuardedResize(DataList, 1));
        DataList[0] = nullptr;
        m_nLoadedDataIds = m_nFilledDataEntries = 1;
    } else if (nVersion >= kVersionDataCount) {
        KT_RETURN_IF_FAILED(LoadDataIds(pStream, pContext, UINT64_MAX));
    }
    KT_RETURN_IF_FAILED(ReadBool(pStream, IsBone));
    // The record grows with the version: at 203 it ends after IsBone, at 204 the flag and the
    // boxes follow, and at 205 eight more bytes. Below 204 the flag and the boxes keep their
    // present values.
    if (nVersion >= kVersionBoxes) {
        KT_RETURN_IF_FAILED(ReadBool(pStream, UpdateDynamicWorldBoundFromVertex));
        KT_RETURN_IF_FAILED(LoadBoxes(pStream, pContext));
    }
    if (nVersion == kVersionTwoValues) {
        uint64_t nTwoDiscardedValues = 0;
        KT_RETURN_IF_FAILED(ReadValue(pStream, nTwoDiscardedValues));
    }
    return KTS_OK;
}

// Takes ids in the order loading read them: the CSpatial part, the attachment, the data objects,
// the boxes and the index lists. Every id has to be taken, used or not, or each later reference
// would receive its neighbour's id.
Result CGeometry::ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption)
{
    KT_RETURN_IF_FAILED(CSpatial::ResolveReferences(pStream, pContext, pOption));
    KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, GeometryAttachment, g_kCNerithInfo));
    for (uint64_t i = 0; i < m_nLoadedDataIds; ++i) {
        uint64_t nId = 0;
        KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
        // Tested after the id is taken, so an id beyond the filled entries is consumed and
        // dropped. The size test covers a list that has become shorter since loading.
        if (i < m_nFilledDataEntries && i < DataList.size())
            DataList[static_cast<size_t>(i)] =
                static_cast<CGeometryData*>(FindObjectOfClass(pStream, nId, g_kCGeometryDataInfo));
    }
    // The world buffers are sized here because the counts are unknown until the data object has
    // been found. With no data object they are left alone.
    if (const CGeometryData* pData = GetFirstData()) {
        KT_RETURN_IF_FAILED(SetWorldXYZBuffer(pData->XYZ.GetCount()));
        KT_RETURN_IF_FAILED(SetWorldNormalBuffer(pData->Normal.GetCount()));
    }
    for (uint64_t i = 0; i < m_nLoadedBoxes && i < DynamicBoundingBoxes.size(); ++i) {
        DynamicBoundingBox& kBox = DynamicBoundingBoxes[static_cast<size_t>(i)];
        // The box id comes first and the node id second, as Save writes them. The box is looked up
        // merely as a CNerith; ComputeBoxesBound tests later whether it can supply corners.
        KT_RETURN_IF_FAILED(ResolveObjectReference(pStream, pContext, this, kBox.Box, g_kCNerithInfo));
        uint64_t nId = 0;
        KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
        kBox.TransformBy = static_cast<CSpatial*>(FindObjectOfClass(pStream, nId, g_kCSpatialInfo));
    }
    for (std::vector<uint32_t>& kList : m_kLoadedIndexLists) {
        uint64_t nId = 0;
        KT_RETURN_IF_FAILED(TakeNextId(pContext, nId));
        KT_RETURN_IF_FAILED(Guarded([&] {
            // Lists are visited in the order they were read, which pairs each one with its own id.
            ObjectIndexLists.emplace(FindObjectOfClass(pStream, nId, g_kCBaseInfo), std::move(kList));
            return KTS_OK;
        }));
    }
    // With the counters at zero and the lists gone, a second call takes no data, box or list ids.
    m_nLoadedDataIds = m_nFilledDataEntries = m_nLoadedBoxes = 0;
    m_kLoadedIndexLists.clear();
    return KTS_OK;
}

Result CGeometry::CollectForSave(IObjectStream* pStream, void* pOption)
{
    const Result r = CSpatial::CollectForSave(pStream, pOption);
    // KTS_FALSE from the base part also ends the walk and is passed on, so nothing this node
    // refers to is collected then.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    if (GeometryAttachment)
        KT_RETURN_IF_FAILED(GeometryAttachment->CollectForSave(pStream, pOption));
    for (const auto& spData : DataList)
        if (spData)
            KT_RETURN_IF_FAILED(spData->CollectForSave(pStream, pOption));
    // The box object is walked from here. TransformBy is not, although Save writes its id.
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes)
        if (kBox.Box)
            KT_RETURN_IF_FAILED(kBox.Box->CollectForSave(pStream, pOption));
    return KTS_OK;
}

// Writes one layout, the one Load reads for version 208 and later; a change of order here needs
// the same change in Load and in ResolveReferences.
Result CGeometry::Save(IObjectStream* pStream)
{
    KT_RETURN_IF_FAILED(CSpatial::Save(pStream));
    KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(GeometryAttachment.Get())));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(DataList.size())));
    for (const auto& spData : DataList)
        KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(spData.Get())));
    KT_RETURN_IF_FAILED(WriteBool(pStream, IsBone));
    KT_RETURN_IF_FAILED(WriteBool(pStream, UpdateDynamicWorldBoundFromVertex));
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(DynamicBoundingBoxes.size())));
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes) {
        KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(kBox.Box.Get())));
        KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(kBox.TransformBy)));
    }
    // The entry count is written even when it is 0, and GetSaveSize counts its four bytes.
    KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(ObjectIndexLists.size())));
    for (const auto& kEntry : ObjectIndexLists) {
        KT_RETURN_IF_FAILED(WriteValue(pStream, GetStoredId(kEntry.first)));
        KT_RETURN_IF_FAILED(WriteValue(pStream, static_cast<uint32_t>(kEntry.second.size())));
        for (uint32_t nValue : kEntry.second)
            KT_RETURN_IF_FAILED(WriteValue(pStream, nValue));
    }
    return KTS_OK;
}

uint64_t CGeometry::GetSaveSize() const
{
    // The 22 fixed bytes are the attachment id (8), three counts (12) and two flags (2). With 2
    // data objects and 1 box this gives 22 + 16 + 16 = 54 bytes on top of the CSpatial part.
    uint64_t nSize = CSpatial::GetSaveSize() + 22 + 8 * static_cast<uint64_t>(DataList.size()) +
                     16 * static_cast<uint64_t>(DynamicBoundingBoxes.size());
    for (const auto& kEntry : ObjectIndexLists)
        nSize += 12 + 4 * static_cast<uint64_t>(kEntry.second.size());
    return nSize;
}

uint64_t CGeometry::GetMemorySize() const
{
    // Counts 8 bytes for each data entry and 16 for each box: 3 entries and 2 boxes add 8 * (3 +
    // 4) = 56. The objects behind the pointers are not in the sum.
    return CSpatial::GetMemorySize() + (sizeof(CGeometry) - sizeof(CSpatial)) +
           8 * (static_cast<uint64_t>(DataList.size()) + 2 * static_cast<uint64_t>(DynamicBoundingBoxes.size()));
}

void CGeometry::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CGeometry Member");
    pVisitor->Enter();
    // Has to run before WorldNormal is handed over, so that the visitor is given refreshed
    // normals. Describing a node is therefore not a pure read.
    UpdateWorldNormal();
    pVisitor->AddVector3Buffer(L"WorldXYZ", &WorldXYZ, true);
    pVisitor->AddVector3Buffer(L"WorldNormal", &WorldNormal, true);
    pVisitor->AddBool(L"IsBone", &IsBone, false);
    pVisitor->AddBool(L"UpdateDynamicWorldBoundFromVertex", &UpdateDynamicWorldBoundFromVertex, false);
    // The atomic flags are shown through read-only copies valid for the call.
    bool bNormalUpdated = NormalUpdated;
    // The copies are locals, so a visitor must not keep their addresses after this method returns.
    bool bWorldXYZUpdated = WorldXYZUpdated;
    bool bUpdatersUpdated = UpdatersUpdated;
    pVisitor->AddBool(L"NormalUpdated", &bNormalUpdated, true);
    pVisitor->AddBool(L"WorldXYZUpdated", &bWorldXYZUpdated, true);
    pVisitor->AddBool(L"Updaters Updated", &bUpdatersUpdated, true);
    pVisitor->AddBool(L"ReCalculateNormal", &ReCalculateNormal, true);
    pVisitor->AddBool(L"IsDynamic", &IsDynamic, true);
    pVisitor->AddBool(L"Cloth Simulating", &ClothSimulating, true);
    pVisitor->BeginGroup(L"Dynamic Bounding Box");
    pVisitor->Enter();
    // An element shows just its TransformBy node and is labelled with its index. Each Enter needs
    // its own Leave, or the following elements would nest inside this one.
    for (size_t i = 0; i < DynamicBoundingBoxes.size(); ++i) {
        pVisitor->BeginElement(static_cast<int64_t>(i));
        pVisitor->Enter();
        pVisitor->AddObjectRef(L"Transform By", DynamicBoundingBoxes[i].TransformBy);
        pVisitor->Leave();
    }
    pVisitor->Leave();
    // Closes the outer group, so the CSpatial groups that follow start at the level this one began
    // on.
    pVisitor->Leave();
    CSpatial::DescribeMembers(pVisitor);
}

} // namespace KT
