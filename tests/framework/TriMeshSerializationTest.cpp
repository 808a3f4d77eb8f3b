/*
 * Checks the stored form of the triangle mesh, both current and legacy. A golden scene is saved,
 * compared byte for byte with a stored file and loaded back, while records of older versions are
 * put together by hand from small byte builders. Loading takes two steps that share one
 * LoadContext: Load reads the body and collects object ids, then ResolveReferences uses up those
 * ids and sets the pointers. Other tests cut records short, give them oversized counts, or list
 * the members the mesh describes.
 */
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"
#include "framework/TriMesh.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// Handed to LoadFile, which needs an object for each stored class id. Ids other than the three
// mesh classes go on to the fixtures' factory, which is how the test attribute gets created.
CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCTriMeshInfo.classId)
        return new KT::CTriMesh();
    if (nClassId == KT::g_kCTriMeshDataInfo.classId)
        return new KT::CTriMeshData();
    if (nClassId == KT::g_kCUvwMapInfo.classId)
        return new KT::CUvwMap();
    return CreateTestObject(nClassId);
}

// The golden node: one level of one triangle, an attribute list with an object and an
// empty slot, the index buffer, one range and settings other than the defaults.
struct GoldenScene
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    CRefPtr<CTestNerith> spAttribute = new CTestNerith(L"attribute");

    // The points come before SetTriangleQuantity so that the index array gets sized, and SetData
    // comes before DataAttributes[0] is touched. The float settings are exact binary fractions, so
    // they can be compared for equality after a load.
    GoldenScene()
    {
        spMesh->Name = L"golden";
        const CVector3<float> akPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        EXPECT_EQ(spData->XYZ.Set(3, akPoints), KTS_OK);
        EXPECT_EQ(spData->SetTriangleQuantity(1), KTS_OK);
        EXPECT_EQ(spMesh->SetData(spData.Get()), KTS_OK);
        EXPECT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(spAttribute.Get())), KTS_OK);
        EXPECT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>()), KTS_OK);
        const unsigned int anAux[] = {8, 9};
        EXPECT_EQ(spMesh->AuxUIntBuffer.Set(2, anAux), KTS_OK);
        EXPECT_EQ(spMesh->ActiveAttributeRanges.Add({3, 0, 1}), KTS_OK);
        spMesh->LodParam0 = {0.5f, 0.25f};
        spMesh->CastGI = false;
        spMesh->ShowEdge = true;
        spMesh->SubdivisionSettings.RealtimeLevel = 3;
        spMesh->SubdivisionSettings.UvLinearInterplation = 2;
        spMesh->SmoothMesh = true;
    }
};

TEST(TriMeshSerialization, SavesAndLoadsTheGoldenFile)
{
    GoldenScene kScene;
    CMemoryObjectStream kOut;
    ASSERT_EQ(SaveObjects(kOut, {kScene.spMesh.Get()}), KTS_OK);
    ASSERT_EQ(kOut.GetAddedObjects().size(), 3u); // mesh, data, attribute
    // GetSaveSize must predict exactly what Save writes, summed here over the three records.
    EXPECT_EQ(kOut.GetBytes().size(),
              kScene.spMesh->GetSaveSize() + kScene.spData->GetSaveSize() + kScene.spAttribute->GetSaveSize());
    // Unique ids are given out at run time, so they are replaced by 1, 2 and 3 before the bytes
    // are compared with the file.
    ExpectGoldenFile("trimesh_v302.bin", ReplaceIds(kOut, {{kScene.spMesh->GetUniqueId(), 1},
                                                           {kScene.spData->GetUniqueId(), 2},
                                                           {kScene.spAttribute->GetUniqueId(), 3}}));

    // Reads the stored file and not kOut, so the load is tested against the fixed bytes.
    CMemoryObjectStream kIn(302, ReadGoldenFile("trimesh_v302.bin"));
    LoadedFile kFile = LoadFile(kIn, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 3u);
    // Each object must consume exactly its own record; one byte too few or too many would shift
    // the start of the next. The line below checks that resolving used up each id that loading had
    // collected.
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
    auto* pMesh = static_cast<KT::CTriMesh*>(kFile.objects[0].Get());
    EXPECT_EQ(pMesh->Name, L"golden");
    ASSERT_EQ(pMesh->DataList.size(), 1u);
    EXPECT_EQ(pMesh->DataList[0].Get(), kFile.objects[1].Get());
    ASSERT_EQ(pMesh->DataAttributes.GetCount(), 1u);
    ASSERT_EQ(pMesh->DataAttributes[0].GetCount(), 2u);
    EXPECT_EQ(pMesh->DataAttributes[0][0].Get(), kFile.objects[2].Get());
    EXPECT_EQ(pMesh->DataAttributes[0][1].Get(), nullptr);
    EXPECT_EQ(pMesh->AuxUIntBuffer[1], 9u);
    EXPECT_EQ(pMesh->ActiveAttributeRanges[0].ID, 3u);
    EXPECT_EQ(pMesh->LodParam0.PopBias, 0.25f);
    EXPECT_FALSE(pMesh->CastGI);
    EXPECT_FALSE(pMesh->ShowEdge); // not stored
    EXPECT_EQ(pMesh->SubdivisionSettings.RealtimeLevel, 3u);
    EXPECT_EQ(pMesh->SubdivisionSettings.UvLinearInterplation, 2u);
    EXPECT_TRUE(pMesh->SmoothMesh);
    EXPECT_EQ(pMesh->WorldXYZ.GetCount(), 3u);
}

// A current record of a CTriMesh without data, at stored class version nVersion.
std::vector<uint8_t> CurrentBody(int32_t nVersion, bool bSubdivision, bool bSmooth, uint32_t nLevel)
{
    CBytes b;
    CurrentSpatialPart(b, 7, "mesh");
    b.U64(0).U32(0).U8(0).U8(0).U32(0).U32(0);           // CGeometry 208: nothing
    F32(F32(F32(F32(b, 0.5f), 0.25f), 0.125f), 0.0625f); // LOD parameters
    b.U32(1).U32(0);                                     // one empty attribute list
    // This byte is CastGI. Stored as 0, it differs from the default of true that a version 205
    // record leaves in place.
    if (nVersion >= 206)
        b.U8(0);
    // Two AuxUIntBuffer entries, 4 and 5, then one attribute range of three values.
    if (nVersion >= 207)
        b.U32(2).U32(4).U32(5).U32(1).U32(1).U32(2).U32(3);
    // From 211 on the level is a single byte and the boundary setting a separate 32-bit value of
    // 2. Before that the level fills 32 bits, of which the loader keeps the low byte.
    if (nVersion >= 208) {
        b.U8(bSubdivision);
        if (nVersion >= 211)
            b.U8(static_cast<uint8_t>(nLevel)).U8(1).U32(2).U32(0);
        else
            b.U32(nLevel).U32(0x101);
    }
    if (nVersion >= 209)
        b.U8(bSmooth);
    // These two versions carry one extra byte that later ones lack. The value is arbitrary: the
    // loader only has to step over it, which the read position check proves.
    if (nVersion == 212 || nVersion == 213)
        b.U8(0xEE);
    return b;
}

TEST(TriMeshSerialization, LoadsEveryCurrentLayout)
{
    struct Case
    {
        int32_t version;
        bool subdivision;
        bool smooth;
        uint32_t storedLevel;
        bool expectedSubdivision;
        uint8_t expectedLevel;
        uint8_t expectedBoundary;
    };
    // Subdivision is stored as false in all but the last case, yet only version 213 loads it as
    // false: earlier versions always end up enabled. Version 210 stores level 0x102 and must give
    // 2, its low byte. Versions 205 and 207 store no subdivision settings, so their expected
    // values are the defaults.
    const Case kCases[] = {
        {205, false, false, 0, true, 1, 1}, {207, false, false, 0, true, 1, 1},  {210, false, false, 0x102, true, 2, 1},
        {212, false, false, 4, true, 4, 2}, {213, false, false, 4, false, 4, 2}, {214, true, true, 5, true, 5, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> kBody = CurrentBody(c.version, c.subdivision, c.smooth, c.storedLevel);
        ExpectGoldenFile("trimesh_v302_cv" + std::to_string(c.version) + ".bin",
                         Record(KT::g_kCTriMeshInfo.classId, kBody));
        CMemoryObjectStream kStream(302, Body(ReadGoldenFile("trimesh_v302_cv" + std::to_string(c.version) + ".bin")));
        // The body does not contain its class version, so the stream has to be told before Load
        // picks a layout.
        kStream.SetStoredClassVersion(KT::g_kCTriMeshInfo, c.version);
        CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
        KT::LoadContext kContext;
        ASSERT_EQ(spMesh->Load(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kStream.GetReadPosition(), kBody.size());
        ASSERT_EQ(spMesh->ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kContext.readIndex, kContext.ids.GetCount());
        EXPECT_EQ(spMesh->LodParam1.PopBias, 0.0625f);
        EXPECT_EQ(spMesh->DataAttributes.GetCount(), 1u);
        EXPECT_EQ(spMesh->CastGI, c.version < 206);
        EXPECT_EQ(spMesh->AuxUIntBuffer.GetCount(), c.version >= 207 ? 2u : 0u);
        EXPECT_EQ(spMesh->SubdivisionSettings.SubdivisionEnable, c.expectedSubdivision);
        EXPECT_EQ(spMesh->SubdivisionSettings.RealtimeLevel, c.expectedLevel);
        EXPECT_EQ(spMesh->SubdivisionSettings.VtxBoundaryInterplation, c.expectedBoundary);
        EXPECT_EQ(spMesh->SmoothMesh, c.smooth);
    }
}

// A legacy record: the spatial part, CGeometry 2.01 with an inline vertex record of four
// positions, normals and a four-entry position map, then CTriMesh at nVersion.
CBytes LegacyHead(int32_t nVersion)
{
    CBytes b;
    LegacySpatialPart(b, 7, "legacy");
    b.I32(2).I32(1);
    b.U32(4);
    for (float f : {0.0f, 1.0f})
        for (float g : {0.0f, 1.0f})
            Vec(b, {f, g, 0});
    b.U32(0).U32(4).U32(1);
    for (int i = 0; i < 4; ++i)
        Vec(b, {0, 0, 1});
    b.U32(0).U32(0).U32(4).U32(1).U32(0).U32(1).U32(2).U32(3).U32(0).U32(0);
    b.U64(0).U8(0); // attachment, IsBone
    // Legacy records carry their version inside the body as two numbers, so 202 is written as 2
    // and 2, and 150 as 1 and 50. No SetStoredClassVersion call is needed for them.
    return b.I32(nVersion / 100).I32(nVersion % 100);
}

// The old triangle record: two triangles, all six flags set, the UV ids, ranges.
CBytes& OldTriangles(CBytes& b, int32_t nVersion, const std::vector<uint64_t>& kUvwIds)
{
    b.U32(2);
    // Four index fields, each a flag of 1 and the corners of triangles (0, 1, 2) and (1, 3, 2).
    // The two fields after them hold one value per triangle, with Smooth as the last.
    for (int nField = 0; nField < 4; ++nField)
        b.U32(1).U32(0).U32(1).U32(2).U32(1).U32(3).U32(2);
    b.U32(1).U32(5).U32(6).U32(1).U32(0).U32(1);
    b.U32(static_cast<uint32_t>(kUvwIds.size()));
    // UV map ids grew from 32 to 64 bits with version 201.
    for (uint64_t nId : kUvwIds) {
        if (nVersion >= 201)
            b.U64(nId);
        else
            b.U32(static_cast<uint32_t>(nId));
    }
    // Only version 202 stores tangents: a flag, then for each of the four vertices three indices
    // and three more values that do not reach the loaded record. Vertex 3 gets 3, 13 and 23.
    if (nVersion == 202) {
        b.U32(1);
        for (uint32_t v = 0; v < 4; ++v)
            b.U32(v).U32(v + 10).U32(v + 20).U32(0xDD).U32(0xDD).U32(0xDD);
    }
    return b.U32(1).U32(9).U32(0).U32(2);
}

TEST(TriMeshSerialization, ConvertsTheOldTriangleRecord)
{
    CBytes b202 = LegacyHead(202);
    const size_t nHead = b202.Get().size();
    // The fixed 248 bytes are 4 for the triangle count, 4 * 28 for the index fields, 2 * 12 for
    // the per-triangle fields, 4 for the id count, 4 + 96 for the tangents and 4 for the range
    // count. Two ids add 16 and one range 12.
    OldTriangles(b202, 202, {0x41, 0x42});
    // 248 + 8c + 12r bytes for n = 2, c = 2, k = 4, r = 1.
    EXPECT_EQ(b202.Get().size() - nHead, 248u + 16 + 12);
    ExpectGoldenFile("trimesh_v250_cv202.bin", Record(KT::g_kCTriMeshInfo.classId, b202));

    CMemoryObjectStream kStream(250, Body(ReadGoldenFile("trimesh_v250_cv202.bin")));
    CRefPtr<KT::CUvwMap> spMap = new KT::CUvwMap();
    CRefPtr<KT::CUvwMapData> spNotAMap = new KT::CUvwMapData();
    kStream.AddKnownObject(0x41, spMap.Get());
    // Registered under an id the record uses for a UV map, but of another class, so it must not
    // end up in UvwMaps.
    kStream.AddKnownObject(0x42, spNotAMap.Get());
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    KT::LoadContext kContext;
    ASSERT_EQ(spMesh->Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
    ASSERT_EQ(spMesh->ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kContext.readIndex, kContext.ids.GetCount());
    ASSERT_EQ(spMesh->DataList.size(), 1u);
    auto* pData = dynamic_cast<KT::CTriMeshData*>(spMesh->DataList[0].Get());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->XYZ.GetCount(), 4u);
    EXPECT_EQ(pData->Bound.Max, (CVector3<float>{1, 1, 0}));
    EXPECT_EQ(pData->TriangleQuantity, 2u);
    EXPECT_EQ(pData->XYZTriIndex[5], 2u);
    EXPECT_EQ(pData->VertexTriIndex[3], 1u);
    EXPECT_EQ(pData->Smooth[1], 1u);
    ASSERT_EQ(pData->TangentIndex.GetCount(), 4u);
    EXPECT_EQ(pData->TangentIndex[3].IndexC, 23u);
    EXPECT_EQ(pData->AttributeRanges[0].FaceCount, 2u);
    // Load already creates a placeholder map per id, as the version 150 test sees without
    // resolving. Resolving replaces slot 0 and leaves the placeholder in slot 1, so the slots keep
    // their positions.
    ASSERT_EQ(pData->UvwMaps.GetCount(), 2u);
    EXPECT_EQ(pData->UvwMaps[0].Get(), spMap.Get());
    EXPECT_NE(pData->UvwMaps[1].Get(), nullptr); // the placeholder: 0x42 is no UV map
    EXPECT_EQ(spMesh->DataAttributes.GetCount(), 1u);
}

TEST(TriMeshSerialization, OlderLegacyVersions)
{
    // Class version 150: 32-bit ids, entry 0 and null ids skipped; tangents rebuilt and
    // normals recomputed.
    CBytes b150 = LegacyHead(150);
    // Of these four ids, 5 goes because it is entry 0 and 0 because it is null. That leaves 7 and
    // 9, hence two maps.
    OldTriangles(b150, 150, {5, 0, 7, 9});
    ExpectGoldenFile("trimesh_v250_cv150.bin", Record(KT::g_kCTriMeshInfo.classId, b150));
    CMemoryObjectStream kStream(250, b150);
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    KT::LoadContext kContext;
    ASSERT_EQ(spMesh->Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
    auto* pData = static_cast<KT::CTriMeshData*>(spMesh->DataList[0].Get());
    EXPECT_EQ(pData->UvwMaps.GetCount(), 2u);
    ASSERT_GE(kContext.ids.GetCount(), 2u);
    // Counted from the end, because the parts read earlier may have added ids of their own.
    EXPECT_EQ(kContext.ids[kContext.ids.GetCount() - 2], 7u);
    EXPECT_EQ(kContext.ids[kContext.ids.GetCount() - 1], 9u);
    ASSERT_EQ(pData->TangentIndex.GetCount(), 4u);
    EXPECT_EQ(pData->TangentIndex[3].IndexA, 1u); // vertex 3 is first used by triangle (1, 3, 2)
    // Recomputed from the triangles, which face -z, instead of the stored (0, 0, 1).
    EXPECT_EQ(pData->Normal[0], (CVector3<float>{0, 0, -1}));

    // Class versions 203 and 204: no triangle record; one empty attribute list per level.
    for (int32_t nVersion : {203, 204}) {
        SCOPED_TRACE(nVersion);
        CBytes b = LegacyHead(nVersion);
        // Version 204 appends four floats that 203 does not have, and both records must be read to
        // their very end.
        if (nVersion == 204)
            F32(F32(F32(F32(b, 1), 2), 3), 4);
        CMemoryObjectStream kOld(250, b);
        CRefPtr<KT::CTriMesh> spOld = new KT::CTriMesh();
        KT::LoadContext kOldContext;
        ASSERT_EQ(spOld->Load(&kOld, &kOldContext, nullptr), KTS_OK);
        EXPECT_EQ(kOld.GetReadPosition(), kOld.GetBytes().size());
        EXPECT_EQ(spOld->DataAttributes.GetCount(), 1u);
        // With no triangle record to convert, the level keeps the plain geometry data built from
        // the vertex record.
        EXPECT_EQ(dynamic_cast<KT::CTriMeshData*>(spOld->DataList[0].Get()), nullptr);
    }
}

TEST(TriMeshSerialization, EveryTruncationFails)
{
    GoldenScene kScene;
    CMemoryObjectStream kStream;
    ASSERT_EQ(kScene.spMesh->Save(&kStream), KTS_OK);
    // Builds a new mesh on request, so one failed load cannot influence the next.
    const auto fnCreate = [] { return new KT::CTriMesh(); };
    ExpectEveryTruncationFails(302, Body(kStream.GetBytes()), fnCreate);
    CBytes b202 = LegacyHead(202);
    OldTriangles(b202, 202, {0x41});
    ExpectEveryTruncationFails(250, b202, fnCreate);
}

TEST(TriMeshSerialization, RefusesCountsLargerThanARecord)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> body;
        KT::Result expected;
    };
    // 3 * 0x55555556 wraps to 2. 3 * 0x15555556 is 0x40000002, which fits, but at four bytes each
    // it needs 0x100000008 bytes. 0x20000000 ids of eight bytes need 0x100000000, again past 32
    // bits. One id fewer needs 0xFFFFFFF8, which passes the size check and then fails for want of
    // data. The seven zeros are the triangle count and the six absent fields.
    const Case kCases[] = {
        {"a 3n that wraps in 32 bits", CBytes(LegacyHead(201)).U32(0x55555556u).U32(1), KTE_INVALIDDATA},
        {"triangle indices beyond a record", CBytes(LegacyHead(201)).U32(0x15555556u).U32(1), KTE_INVALIDDATA},
        {"UV ids beyond a record",
         CBytes(LegacyHead(201)).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0x20000000u), KTE_INVALIDDATA},
        {"UV ids without data",
         CBytes(LegacyHead(201)).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0x1FFFFFFFu),
         CMemoryObjectStream::kShortRead},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CMemoryObjectStream kStream(250, c.body);
        CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
        KT::LoadContext kContext;
        EXPECT_EQ(spMesh->Load(&kStream, &kContext, nullptr), c.expected);
    }
}

TEST(TriMeshSerialization, DescribesItsSettings)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CRecordingMemberVisitor kVisitor;
    spMesh->DescribeMembers(&kVisitor);
    const std::vector<std::wstring> kExpected = {L"BeginGroup CTriMesh Member",
                                                 L"Enter",
                                                 L"BeginGroup LodParam0",
                                                 L"Enter",
                                                 L"AddFloat Threshold rw",
                                                 L"AddFloat PopBias rw",
                                                 L"Leave",
                                                 L"BeginGroup LodParam1",
                                                 L"Enter",
                                                 L"AddFloat Threshold rw",
                                                 L"AddFloat PopBias rw",
                                                 L"Leave",
                                                 L"AddBool ShowEdge ro",
                                                 L"AddBool ShowNormal ro",
                                                 L"AddBool CastGI rw",
                                                 L"BeginArray ActiveAttributeRanges 0",
                                                 L"Enter",
                                                 L"Leave",
                                                 L"BeginGroup SubdivisionSettings",
                                                 L"Enter",
                                                 L"AddBool SubdivisionEnable rw",
                                                 L"AddUInt8 RealtimeLevel rw",
                                                 L"AddUInt8 FinalRenderLevel rw"};
    // Has to stop the test when lines are missing: the range below and the indices up to n + 5
    // would otherwise run past the end.
    ASSERT_GE(kVisitor.GetLines().size(), kExpected.size() + 6);
    EXPECT_EQ(std::vector<std::wstring>(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + kExpected.size()),
              kExpected);
    // Lines n and n + 1 belong to the subdivision group and are not compared. The checks resume
    // where that group closes, and end with the CGeometry group following after the mesh's own has
    // closed.
    const size_t n = kExpected.size();
    EXPECT_EQ(kVisitor.GetLines()[n + 2], L"Leave");
    EXPECT_EQ(kVisitor.GetLines()[n + 3], L"AddBool SmoothMesh rw");
    EXPECT_EQ(kVisitor.GetLines()[n + 4], L"Leave");
    EXPECT_EQ(kVisitor.GetLines()[n + 5], L"BeginGroup CGeometry Member");
}

} // namespace
