/*
 * Checks the stored form of CTriMeshData by saving objects to a memory stream, comparing bytes
 * with golden files and loading them again. Loading has two phases that share a LoadContext: Load
 * reads the fields and collects the ids of referenced objects, and ResolveReferences then turns
 * those ids into pointers in the same order. GoldenScene supplies a filled object for the tests
 * that save, while LegacyRecord and CurrentBody assemble records by hand for layouts and counts
 * that saving would not produce. Stream versions 302 and 250 select the current and the legacy
 * layout.
 */
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"
#include "framework/TriMeshData.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// Handed to LoadFile as its factory: the class id of a stored record decides which empty object is
// created to receive it, and ids not listed here go on to the shared test factory.
CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCTriMeshDataInfo.classId)
        return new KT::CTriMeshData();
    if (nClassId == KT::g_kCUvwMapInfo.classId)
        return new KT::CUvwMap();
    if (nClassId == KT::g_kCUvwMapDataInfo.classId)
        return new KT::CUvwMapData();
    return CreateTestObject(nClassId);
}

// Callers name T explicitly because a braced list of plain integer literals would deduce int and
// clash with the unsigned int of the buffer.
template <typename T>
void Fill(KT::CBuffer<T>& kBuffer, std::initializer_list<T> kValues)
{
    std::vector<T> kCopy(kValues);
    ASSERT_EQ(kBuffer.Set(kCopy.size(), kCopy.data()), KTS_OK);
}

// The golden object: a quad of two triangles with position, normal and vertex indices and
// material ids, one unique vertex with its tangent record, one attribute range, and two UV
// channels sharing one topology.
struct GoldenScene
{
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    CRefPtr<KT::CUvwMapData> spTopology = new KT::CUvwMapData();
    CRefPtr<KT::CUvwMap> spFirst = new KT::CUvwMap();
    CRefPtr<KT::CUvwMap> spSecond = new KT::CUvwMap();

    GoldenScene()
    {
        spData->Name = L"golden";
        Fill<CVector3<float>>(spData->XYZ, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        Fill<CVector3<float>>(spData->Normal, {{0, 0, 1}});
        // One entry here means one unique vertex, and that count decides how many tangent records
        // are stored.
        Fill<unsigned int>(spData->VertexXYZMap, {2});
        EXPECT_EQ(spData->SetTriangleQuantity(2), KTS_OK);
        Fill<unsigned int>(spData->XYZTriIndex, {0, 1, 2, 0, 2, 3});
        Fill<unsigned int>(spData->VertexTriIndex, {0, 0, 0, 0, 0, 0});
        Fill<unsigned int>(spData->TriangleMtlID, {5, 6});
        Fill<KT::CTriMeshData::TangentIndexRecord>(spData->TangentIndex, {{1, 2, 3}});
        EXPECT_EQ(spData->AttributeRanges.Add({9, 0, 2}), KTS_OK);
        spTopology->Name = L"topology";
        Fill<unsigned int>(spTopology->UVWTriIndex, {0, 1, 2, 0, 2, 3});
        spFirst->Name = L"first";
        spSecond->Name = L"second";
        Fill<CVector3<float>>(spFirst->UVW, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        // Both channels point at the same topology object, so the saved file must contain it once
        // and loading must restore the sharing.
        spFirst->SetUvwMapData(spTopology.Get());
        spSecond->SetUvwMapData(spTopology.Get());
        EXPECT_EQ(spData->AddUvwMap(spFirst), KTS_OK);
        EXPECT_EQ(spData->AddUvwMap(spSecond), KTS_OK);
    }
};

// The triangle part of the golden object, the UV maps under the given ids.
std::vector<uint8_t> GoldenTriangleFields(uint64_t nFirst, uint64_t nSecond)
{
    CBytes b;
    b.U32(2);
    b.U32(1).U32(0).U32(1).U32(2).U32(0).U32(2).U32(3); // XYZTriIndex
    // The scene gives a normal but no values for these indices, and six zeros are stored. It has
    // no colours, so the next list is only a zero flag.
    b.U32(1).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0); // NormalTriIndex
    b.U32(0);                                           // ColorTriIndex
    b.U32(1).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0); // VertexTriIndex
    b.U32(1).U32(5).U32(6);                             // TriangleMtlID
    b.U32(0);                                           // Smooth
    b.U32(2).U64(nFirst).U64(nSecond);
    b.U32(1).U32(1).U32(2).U32(3);        // TangentIndex
    return b.U32(1).U32(9).U32(0).U32(2); // AttributeRanges
}

TEST(TriMeshDataSerialization, SavesAndLoadsTheGoldenFile)
{
    GoldenScene kScene;
    CMemoryObjectStream kOut;
    ASSERT_EQ(SaveObjects(kOut, {kScene.spData.Get()}), KTS_OK);
    // References are followed depth first, so the topology comes right after the first channel,
    // and the second channel does not add it again.
    ASSERT_EQ(kOut.GetAddedObjects().size(), 4u); // data, first, topology, second
    // The triangle part, byte for byte, ends the first record.
    const uint64_t nRecord = kScene.spData->GetSaveSize();
    // The qualified call measures the base class part alone. The bytes from there to nRecord are
    // what CTriMeshData itself writes.
    const uint64_t nGeometry = kScene.spData->CGeometryData::GetSaveSize();
    const std::vector<uint8_t>& kBytes = kOut.GetBytes();
    EXPECT_EQ(std::vector<uint8_t>(kBytes.begin() + static_cast<std::ptrdiff_t>(nGeometry),
                                   kBytes.begin() + static_cast<std::ptrdiff_t>(nRecord)),
              GoldenTriangleFields(kScene.spFirst->GetUniqueId(), kScene.spSecond->GetUniqueId()));
    // Unique ids are replaced by 1 to 4, in the order the objects were added, so the comparison
    // does not depend on the ids handed out in this run.
    ExpectGoldenFile("trimeshdata_v302.bin", ReplaceIds(kOut, {{kScene.spData->GetUniqueId(), 1},
                                                               {kScene.spFirst->GetUniqueId(), 2},
                                                               {kScene.spTopology->GetUniqueId(), 3},
                                                               {kScene.spSecond->GetUniqueId(), 4}}));

    CMemoryObjectStream kIn(302, ReadGoldenFile("trimeshdata_v302.bin"));
    LoadedFile kFile = LoadFile(kIn, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 4u);
    // Each object must read exactly the bytes of its record; reading fewer or more would hide a
    // mismatch between Save and Load.
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    // When the read index equals the number of ids, resolving has used up what loading collected.
    // A leftover or an extra read would pair later objects with the wrong ids.
    EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
    auto* pData = static_cast<KT::CTriMeshData*>(kFile.objects[0].Get());
    EXPECT_EQ(pData->TriangleQuantity, 2u);
    EXPECT_EQ(pData->XYZTriIndex[5], 3u);
    EXPECT_EQ(pData->NormalTriIndex.GetCount(), 6u);
    EXPECT_TRUE(pData->ColorTriIndex.IsEmpty());
    EXPECT_EQ(pData->TriangleMtlID[1], 6u);
    EXPECT_TRUE(pData->Smooth.IsEmpty());
    ASSERT_EQ(pData->TangentIndex.GetCount(), 1u);
    EXPECT_EQ(pData->TangentIndex[0].IndexC, 3u);
    ASSERT_EQ(pData->AttributeRanges.GetCount(), 1u);
    EXPECT_EQ(pData->AttributeRanges[0].FaceCount, 2u);
    ASSERT_EQ(pData->UvwMaps.GetCount(), 2u);
    EXPECT_EQ(pData->UvwMaps[0].Get(), kFile.objects[1].Get());
    EXPECT_EQ(pData->UvwMaps[1].Get(), kFile.objects[3].Get());
    EXPECT_EQ(pData->UvwMaps[0]->GetUvwMapData(), kFile.objects[2].Get());
    EXPECT_EQ(pData->UvwMaps[1]->GetUvwMapData(), pData->UvwMaps[0]->GetUvwMapData());
}

// A legacy record: no UV ids resolve (the id names no object), one range.
std::vector<uint8_t> LegacyRecord()
{
    CBytes b;
    LegacyNerithPart(b, 0, "legacy");
    b.I32(1).I32(1); // CGeometryData 1.01
    b.U32(3);
    Vec(Vec(Vec(b, {0, 0, 0}), {1, 0, 0}), {0, 1, 0});
    b.U32(0).U32(0).U32(0).U32(0).U32(0).U32(1).U32(1).U32(0).U32(0).U32(0); // one unique vertex
    b.I32(1).I32(1);                                                         // CTriMeshData 1.01
    // One triangle with corners 0, 1, 2, then zero flags for the normal, colour, vertex, material
    // and smooth lists.
    b.U32(1).U32(1).U32(0).U32(1).U32(2).U32(0).U32(0).U32(0).U32(0).U32(0);
    b.U32(1).U64(0x99);
    // The flag is followed by a single record because the geometry part above announced one unique
    // vertex.
    b.U32(1).U32(4).U32(5).U32(6);
    b.U32(1).U32(1).U32(0).U32(1);
    return Record(KT::g_kCTriMeshDataInfo.classId, b);
}

TEST(TriMeshDataSerialization, LoadsTheLegacyGoldenFile)
{
    ExpectGoldenFile("trimeshdata_v250.bin", LegacyRecord());
    CMemoryObjectStream kStream(250, Body(ReadGoldenFile("trimeshdata_v250.bin")));
    KT::CTriMeshData kData;
    KT::LoadContext kContext;
    ASSERT_EQ(kData.Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
    ASSERT_EQ(kData.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kContext.readIndex, kContext.ids.GetCount());
    EXPECT_EQ(kData.Name, L"legacy");
    EXPECT_EQ(kData.TriangleQuantity, 1u);
    EXPECT_EQ(kData.XYZTriIndex[2], 2u);
    ASSERT_EQ(kData.UvwMaps.GetCount(), 1u);
    // An id without an object is no error: the slot stays in the list as null, so the positions of
    // the other channels do not move.
    EXPECT_EQ(kData.UvwMaps[0].Get(), nullptr);
    EXPECT_EQ(kData.TangentIndex[0].IndexB, 5u);
    EXPECT_EQ(kData.AttributeRanges[0].FaceCount, 1u);
}

// A current record of a data object without positions and vertex maps, then the triangle
// fields given.
std::vector<uint8_t> CurrentBody(const std::vector<uint8_t>& kTriangleFields, uint32_t nVertexMapCount = 0)
{
    CBytes b;
    CurrentNerithPart(b, 3, "t");
    b.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(nVertexMapCount).U32(0).U32(0).U32(0).U32(0).U32(0);
    return b.Append(kTriangleFields);
}

TEST(TriMeshDataSerialization, FieldsWithoutEntriesLeaveTheBuffers)
{
    // No triangles with the flags set, a tangent flag without unique vertices, no UV ids:
    // nothing is read into the buffers and the list stays as it was.
    const std::vector<uint8_t> kBody =
        CurrentBody(CBytes().U32(0).U32(1).U32(1).U32(1).U32(1).U32(1).U32(1).U32(0).U32(1).U32(0));
    CMemoryObjectStream kStream(302, kBody);
    KT::CTriMeshData kData;
    Fill<unsigned int>(kData.XYZTriIndex, {7, 7, 7});
    Fill<unsigned int>(kData.Smooth, {1});
    Fill<KT::CTriMeshData::TangentIndexRecord>(kData.TangentIndex, {{4, 4, 4}});
    CRefPtr<KT::CUvwMap> spKept = new KT::CUvwMap();
    ASSERT_EQ(kData.AddUvwMap(spKept), KTS_OK);
    KT::LoadContext kContext;
    ASSERT_EQ(kData.Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kStream.GetReadPosition(), kBody.size());
    ASSERT_EQ(kData.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kData.XYZTriIndex.GetCount(), 3u);
    EXPECT_EQ(kData.Smooth.GetCount(), 1u);
    EXPECT_EQ(kData.TangentIndex[0].IndexA, 4u);
    ASSERT_EQ(kData.UvwMaps.GetCount(), 1u);
    EXPECT_EQ(kData.UvwMaps[0].Get(), spKept.Get());
}

TEST(TriMeshDataSerialization, LengthsFollowTheInvariantsWhateverTheBuffersHold)
{
    GoldenScene kScene;
    // The record has to stay readable when buffers disagree with the counts. With 2 triangles the
    // corner list is stored as 6 entries, here 1, 2, 0, 0, 0, 0, and the material list is cut to
    // 2. One unique vertex leaves one of the two tangent records.
    Fill<unsigned int>(kScene.spData->XYZTriIndex, {1, 2});         // short of 6
    Fill<unsigned int>(kScene.spData->TriangleMtlID, {5, 6, 7, 8}); // beyond 2
    kScene.spData->TangentIndex.Clear();
    Fill<KT::CTriMeshData::TangentIndexRecord>(kScene.spData->TangentIndex, {{1, 1, 1}, {2, 2, 2}});
    CMemoryObjectStream kStream;
    ASSERT_EQ(kScene.spData->Save(&kStream), KTS_OK);
    // GetSaveSize has to use the same derived lengths as Save; taking them from the buffers would
    // give a different size here.
    EXPECT_EQ(kStream.GetBytes().size(), kScene.spData->GetSaveSize());
    CMemoryObjectStream kIn(302, Body(kStream.GetBytes()));
    KT::CTriMeshData kLoaded;
    KT::LoadContext kContext;
    ASSERT_EQ(kLoaded.Load(&kIn, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kIn.GetReadPosition(), kIn.GetBytes().size());
    ASSERT_EQ(kLoaded.XYZTriIndex.GetCount(), 6u);
    EXPECT_EQ(kLoaded.XYZTriIndex[1], 2u);
    EXPECT_EQ(kLoaded.XYZTriIndex[5], 0u);
    EXPECT_EQ(kLoaded.TriangleMtlID.GetCount(), 2u);
    EXPECT_EQ(kLoaded.TangentIndex.GetCount(), 1u);
}

TEST(TriMeshDataSerialization, EveryTruncationFails)
{
    // The golden object has corner lists, ids, a tangent record and a range, so the cuts fall
    // inside data as well as between fields. The legacy record goes through the same check because
    // its layout differs.
    GoldenScene kScene;
    CMemoryObjectStream kStream;
    ASSERT_EQ(kScene.spData->Save(&kStream), KTS_OK);
    const auto fnCreate = [] { return new KT::CTriMeshData(); };
    ExpectEveryTruncationFails(302, Body(kStream.GetBytes()), fnCreate);
    ExpectEveryTruncationFails(250, Body(LegacyRecord()), fnCreate);
}

TEST(TriMeshDataSerialization, RefusesCountsLargerThanARecord)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> body;
        KT::Result expected;
    };
    // Sizes are chosen around the 32-bit limit. 0x55555556 * 3 wraps to 2, which would pass as a
    // tiny list. 0x15555556 triangles need 12 bytes each, 8 bytes more than 4 GiB, while
    // 0x15555555 stays 4 bytes below and fails only when the data is missing. For 8-byte ids the
    // step lies between 0x1FFFFFFF and 0x20000000.
    const Case kCases[] = {
        {"a 3n that wraps in 32 bits", CurrentBody(CBytes().U32(0x55555556u).U32(1)), KTE_INVALIDDATA},
        {"corner indices of 4 GiB", CurrentBody(CBytes().U32(0x15555556u).U32(1)), KTE_INVALIDDATA},
        {"corner indices without data", CurrentBody(CBytes().U32(0x15555555u).U32(1)), CMemoryObjectStream::kShortRead},
        {"UV ids of 4 GiB", CurrentBody(CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0x20000000u)),
         KTE_INVALIDDATA},
        {"UV ids without data", CurrentBody(CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0x1FFFFFFFu)),
         CMemoryObjectStream::kShortRead},
        {"tangents of 4 GiB",
         CurrentBody(CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(1), 0x15555556u),
         KTE_INVALIDDATA},
        {"ranges without data",
         CurrentBody(CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0xFFFFFFFFu)),
         CMemoryObjectStream::kShortRead},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CMemoryObjectStream kStream(302, c.body);
        KT::CTriMeshData kData;
        KT::LoadContext kContext;
        EXPECT_EQ(kData.Load(&kStream, &kContext, nullptr), c.expected);
        // A refused count must leave the object's lists as they were, which for a new object means
        // empty.
        EXPECT_TRUE(kData.XYZTriIndex.IsEmpty());
        EXPECT_TRUE(kData.UvwMaps.IsEmpty());
        EXPECT_TRUE(kData.TangentIndex.IsEmpty());
    }
}

TEST(TriMeshDataSerialization, ResolveTakesOnlyUvwMaps)
{
    const std::vector<uint8_t> kBody =
        CurrentBody(CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(2).U64(0x41).U64(0x42).U32(0).U32(0));
    CMemoryObjectStream kStream(302, kBody);
    CRefPtr<KT::CUvwMapData> spTopology = new KT::CUvwMapData();
    CRefPtr<KT::CUvwMap> spMap = new KT::CUvwMap();
    // The first id names an object of the wrong class. It is treated like an unknown id and leaves
    // a null slot, and the map behind it still arrives at index 1.
    kStream.AddKnownObject(0x41, spTopology.Get());
    kStream.AddKnownObject(0x42, spMap.Get());
    KT::CTriMeshData kData;
    KT::LoadContext kContext;
    ASSERT_EQ(kData.Load(&kStream, &kContext, nullptr), KTS_OK);
    ASSERT_EQ(kData.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
    ASSERT_EQ(kData.UvwMaps.GetCount(), 2u);
    EXPECT_EQ(kData.UvwMaps[0].Get(), nullptr);
    EXPECT_EQ(kData.UvwMaps[1].Get(), spMap.Get());
}

TEST(TriMeshDataSerialization, DescribesTangentsAndRanges)
{
    KT::CTriMeshData kData;
    Fill<KT::CTriMeshData::TangentIndexRecord>(kData.TangentIndex, {{1, 2, 3}});
    CRecordingMemberVisitor kVisitor;
    kData.DescribeMembers(&kVisitor);
    // Groups, arrays and elements must nest with matching Enter and Leave lines. The empty range
    // list still opens and closes its array, with a count of 0. Index fields of a tangent record
    // are writable, while the quantity and the index buffers are read-only.
    const std::vector<std::wstring> kExpected = {L"BeginGroup CTriMeshData Member",
                                                 L"Enter",
                                                 L"AddUInt TriangleQuantity ro",
                                                 L"AddUIntBuffer TriangleMtlID ro",
                                                 L"AddUIntBuffer Smooth ro",
                                                 L"AddUIntBuffer XYZTriIndex ro",
                                                 L"AddUIntBuffer NormalTriIndex ro",
                                                 L"AddUIntBuffer ColorTriIndex ro",
                                                 L"AddUIntBuffer VertexTriIndex ro",
                                                 L"BeginArray TangentIndex 1",
                                                 L"Enter",
                                                 L"BeginElement 0",
                                                 L"Enter",
                                                 L"AddUInt IndexA  rw",
                                                 L"AddUInt IndexB  rw",
                                                 L"AddUInt IndexC  rw",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"BeginArray AttributeRanges 0",
                                                 L"Enter",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"BeginGroup CGeometryData Members"};
    // Only the beginning is compared, since the lines of the base class follow. The length has to
    // be asserted first, because the iterator arithmetic below would otherwise run past the end.
    ASSERT_GE(kVisitor.GetLines().size(), kExpected.size());
    EXPECT_EQ(std::vector<std::wstring>(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + kExpected.size()),
              kExpected);
    // Fields are recorded in step with the lines, so entry 14 belongs to the IndexB line. It must
    // be the address of the live record, not of a copy, for edits to reach the object.
    EXPECT_EQ(kVisitor.GetFields()[14], &kData.TangentIndex[0].IndexB);
}

} // namespace
