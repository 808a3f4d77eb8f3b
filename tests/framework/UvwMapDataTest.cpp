/*
 * Pins down the stored byte layout of a topology made of triangle indices, a vertex map and
 * polygon index lists. The helpers build records field by field; these are compared with what Save
 * writes and with golden files, and the files are then loaded back, so writer and reader are held
 * to the same bytes. Older layouts, truncated records and oversized counts are tried as well. The
 * last tests cover copying, cloning and the description of members.
 */
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/TestObjects.h"

#include "framework/ClassRecords.h"
#include "framework/UvwMapData.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

// Builds one polygon; an empty initializer list gives a polygon without corners. Results of Add
// are dropped, so a failure shows only as a wrong count later.
KT::CArrayList<uint32_t> List(std::initializer_list<uint32_t> kValues)
{
    KT::CArrayList<uint32_t> kList;
    for (uint32_t n : kValues)
        static_cast<void>(kList.Add(n));
    return kList;
}

std::vector<uint32_t> Values(const KT::CBuffer<unsigned int>& kBuffer)
{
    return std::vector<uint32_t>(kBuffer.GetData(), kBuffer.GetData() + kBuffer.GetCount());
}

// The golden topology: two triangles, two vertices, polygons of 4, 3 and 0 corners.
void FillGolden(KT::CUvwMapData& kTopology)
{
    kTopology.Name = L"golden";
    // The two buffers are replaced by Set, but the polygons are appended. Filling a topology twice
    // without clearing its polygons would leave six instead of three.
    const unsigned int anTriangles[] = {0, 1, 2, 2, 3, 0};
    const unsigned int anVertices[] = {3, 1};
    ASSERT_EQ(kTopology.UVWTriIndex.Set(6, anTriangles), KTS_OK);
    ASSERT_EQ(kTopology.VertexUVWMap.Set(2, anVertices), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, List({0, 1, 2, 3})), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, List({4, 5, 6})), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, List({})), KTS_OK);
}

// Each array is a 32-bit count followed by its entries: 6 and the triangle indices, then 2 and the
// vertex map. The polygon block starts with its own count of 3, and each polygon again carries a
// count, ending with the 0 of the empty one. Without bPolygons the whole block is missing, its
// count included, as in the older layout.
CBytes& GoldenFields(CBytes& b, bool bPolygons)
{
    b.U32(6).U32(0).U32(1).U32(2).U32(2).U32(3).U32(0).U32(2).U32(3).U32(1);
    if (bPolygons)
        b.U32(3).U32(4).U32(0).U32(1).U32(2).U32(3).U32(3).U32(4).U32(5).U32(6).U32(0);
    return b;
}

std::vector<uint8_t> CurrentRecord(bool bPolygons)
{
    CBytes b;
    CurrentNerithPart(b, 0, "golden");
    return Record(KT::g_kCUvwMapDataInfo.classId, GoldenFields(b, bPolygons));
}

// A legacy record of class version 1.nMinor: one triangle (0, -1, 2) and one vertex (-5).
std::vector<uint8_t> LegacyRecord(int32_t nMinor)
{
    CBytes b;
    LegacyNerithPart(b, 0, "golden");
    // The class version stands in the record itself here, as 1 and nMinor, ahead of the counted
    // arrays. There is no polygon block.
    b.I32(1).I32(nMinor).U32(3).U32(0).I32(-1).U32(2).U32(1).I32(-5);
    return Record(KT::g_kCUvwMapDataInfo.classId, b);
}

KT::Result LoadBody(const std::vector<uint8_t>& kRecord, int32_t nFileVersion, int32_t nClassVersion,
                    KT::CUvwMapData& kTopology, uint64_t* pReadPosition = nullptr)
{
    CMemoryObjectStream kStream(nFileVersion, Body(kRecord));
    // Zero means that no class version is registered with the stream. A record of the current form
    // carries no version among its fields, so the layout without polygons can be told apart only
    // through this call.
    if (nClassVersion != 0)
        kStream.SetStoredClassVersion(KT::g_kCUvwMapDataInfo, nClassVersion);
    KT::LoadContext kContext;
    const KT::Result r = kTopology.Load(&kStream, &kContext, nullptr);
    // Written whatever Load returned, so a caller can also see how far a failed load got.
    if (pReadPosition)
        *pReadPosition = kStream.GetReadPosition();
    return r;
}

TEST(UvwMapData, SavesTheGoldenRecordByteForByte)
{
    KT::CUvwMapData kTopology;
    FillGolden(kTopology);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kTopology.Save(&kStream), KTS_OK);
    EXPECT_EQ(kStream.GetBytes().size(), kTopology.GetSaveSize());
    EXPECT_EQ(WithoutSavedId(kStream.GetBytes()), CurrentRecord(true));
    ExpectGoldenFile("uvwmapdata_v302.bin", WithoutSavedId(kStream.GetBytes()));

    KT::CUvwMapData kEmpty;
    // An empty topology adds just its three counts of 4 bytes each to the size of the base part.
    EXPECT_EQ(kEmpty.GetSaveSize(), kEmpty.CNerith::GetSaveSize() + 12);
    CMemoryObjectStream kEmptyStream;
    ASSERT_EQ(kEmpty.Save(&kEmptyStream), KTS_OK);
    EXPECT_EQ(kEmptyStream.GetBytes().size(), kEmpty.GetSaveSize());
}

TEST(UvwMapData, LoadsEveryStoredLayout)
{
    struct Case
    {
        const char* file;
        std::vector<uint8_t> record;
        int32_t fileVersion;
        int32_t classVersion;
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> vertices;
        size_t polygons;
    };
    // The two legacy rows hold the same stored values but load differently. Minor version 0 turns
    // negative entries into 0, so -1 and -5 both become 0. Minor version 1 keeps the bits, so they
    // become 0xFFFFFFFF and 0xFFFFFFFB.
    const Case kCases[] = {
        {"uvwmapdata_v302.bin", CurrentRecord(true), 302, 0, {0, 1, 2, 2, 3, 0}, {3, 1}, 3},
        {"uvwmapdata_v302_cv101.bin", CurrentRecord(false), 302, 101, {0, 1, 2, 2, 3, 0}, {3, 1}, 0},
        {"uvwmapdata_v250_cv100.bin", LegacyRecord(0), 250, 0, {0, 0, 2}, {0}, 0},
        {"uvwmapdata_v250_cv101.bin", LegacyRecord(1), 250, 0, {0, 0xFFFFFFFFu, 2}, {0xFFFFFFFBu}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        // Ties the file to the hand-built record first, so the load below, which reads the file,
        // is known to run on the expected bytes.
        ExpectGoldenFile(c.file, c.record);
        KT::CUvwMapData kTopology;
        uint64_t nRead = 0;
        ASSERT_EQ(LoadBody(ReadGoldenFile(c.file), c.fileVersion, c.classVersion, kTopology, &nRead), KTS_OK);
        // The body is 12 bytes shorter than the full record. Matching the position exactly shows
        // that the load neither stopped early nor read too far.
        EXPECT_EQ(nRead, c.record.size() - 12);
        EXPECT_EQ(kTopology.Name, L"golden");
        EXPECT_EQ(Values(kTopology.UVWTriIndex), c.triangles);
        EXPECT_EQ(Values(kTopology.VertexUVWMap), c.vertices);
        ASSERT_EQ(kTopology.Polygons.GetCount(), c.polygons);
        if (c.polygons) {
            EXPECT_EQ(kTopology.Polygons[0].GetCount(), 4u);
            EXPECT_EQ(kTopology.Polygons[1][2], 6u);
            EXPECT_EQ(kTopology.Polygons[2].GetCount(), 0u);
        }
    }
}

TEST(UvwMapData, TriangleIndicesThatAreNoMultipleOfThree)
{
    // Seven stored entries: all are read, six kept, and the vertex map after them is intact.
    CBytes b;
    CurrentNerithPart(b, 1, "t");
    // The count 7 is followed by 1 to 7, then a vertex map holding just 9, then no polygons. A
    // reader that stopped after six entries would take the stored 7 for the vertex count.
    b.U32(7).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(7).U32(1).U32(9).U32(0);
    KT::CUvwMapData kTopology;
    uint64_t nRead = 0;
    ASSERT_EQ(LoadBody(Record(0, b), 302, 0, kTopology, &nRead), KTS_OK);
    EXPECT_EQ(nRead, b.Get().size());
    EXPECT_EQ(Values(kTopology.UVWTriIndex), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(kTopology.VertexUVWMap), (std::vector<uint32_t>{9}));
}

TEST(UvwMapData, EveryTruncationFails)
{
    const auto fnCreate = [] { return new KT::CUvwMapData(); };
    ExpectEveryTruncationFails(302, Body(CurrentRecord(true)), fnCreate);
    // One legacy record is enough, since both minor versions store the same fields at the same
    // length.
    ExpectEveryTruncationFails(250, Body(LegacyRecord(0)), fnCreate);
}

TEST(UvwMapData, RefusesCountsLargerThanARecord)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> fields;
        KT::Result expected;
    };
    // The limit is on bytes: 0x40000000 entries of 4 bytes make 2^32, which no longer fits in 32
    // bits, so the count itself is refused. 0x3FFFFFFF entries make 0xFFFFFFFC, which passes that
    // check and fails only when the stream runs out. The leading zeros are empty arrays that lead
    // the reader to the count under test.
    const Case kCases[] = {
        {"triangle indices of 4 GiB", CBytes().U32(0x40000000u), KTE_INVALIDDATA},
        {"vertex map of 4 GiB", CBytes().U32(0).U32(0x40000000u), KTE_INVALIDDATA},
        {"polygons of 4 GiB", CBytes().U32(0).U32(0).U32(0x40000000u), KTE_INVALIDDATA},
        {"a polygon of 4 GiB", CBytes().U32(0).U32(0).U32(1).U32(0x40000000u), KTE_INVALIDDATA},
        {"many polygons without data", CBytes().U32(0).U32(0).U32(0x3FFFFFFFu), CMemoryObjectStream::kShortRead},
        {"a long polygon without data", CBytes().U32(0).U32(0).U32(1).U32(0x3FFFFFFFu),
         CMemoryObjectStream::kShortRead},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CBytes b;
        CurrentNerithPart(b, 1, "t");
        b.Append(c.fields);
        KT::CUvwMapData kTopology;
        EXPECT_EQ(LoadBody(Record(0, b), 302, 0, kTopology), c.expected);
        // Holds for all rows: either the triangle count was the refused one, or it was stored as
        // zero.
        EXPECT_TRUE(kTopology.UVWTriIndex.IsEmpty());
    }
}

TEST(UvwMapData, CopyAndClone)
{
    KT::CUvwMapData kSource;
    FillGolden(kSource);
    // The source is emptied while the target holds three indices, so the copy has to clear the
    // target and not merely skip an empty source.
    kSource.UVWTriIndex.Clear();
    KT::CUvwMapData kTarget;
    ASSERT_EQ(kTarget.UVWTriIndex.Set(3, nullptr), KTS_OK);
    KT::ReplacedList kReplaced;
    ASSERT_EQ(kSource.CopyTo(&kTarget, kReplaced, nullptr), KTS_OK);
    EXPECT_TRUE(kTarget.UVWTriIndex.IsEmpty());
    EXPECT_EQ(Values(kTarget.VertexUVWMap), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(kTarget.Polygons.GetCount(), 3u);
    EXPECT_EQ(kTarget.Name, L"golden");

    CTestNerith kOther;
    // A target of another class is refused before anything is copied, and the name check below
    // shows that the base part was not written either.
    EXPECT_EQ(kSource.CopyTo(&kOther, kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(kOther.Name, L"");
    EXPECT_EQ(kSource.CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);

    // FillGolden appends polygons, so the old ones have to go for the clone to end up with three.
    ASSERT_EQ(kSource.Polygons.RemoveAll(), KTS_OK);
    FillGolden(kSource);
    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(kSource.Clone(spClone), KTS_OK);
    auto* pClone = static_cast<KT::CUvwMapData*>(spClone.Get());
    EXPECT_NE(pClone->GetUniqueId(), kSource.GetUniqueId());
    EXPECT_EQ(Values(pClone->UVWTriIndex), Values(kSource.UVWTriIndex));
    EXPECT_EQ(pClone->Polygons.GetCount(), 3u);
}

TEST(UvwMapData, DescribesEveryPolygon)
{
    KT::CUvwMapData kTopology;
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, List({1})), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, List({2, 3})), KTS_OK);
    CRecordingMemberVisitor kVisitor;
    kTopology.DescribeMembers(&kVisitor);
    // The vertex map is described before the triangle indices, the reverse of their stored order.
    // Each polygon gets an element of its own, numbered from 0.
    const std::vector<std::wstring> kExpected = {L"BeginGroup CUvwMapData Member",
                                                 L"Enter",
                                                 L"AddUIntBuffer VertexUVWMap ro",
                                                 L"AddUIntBuffer UVWTriIndex ro",
                                                 L"BeginGroup Polygons",
                                                 L"Enter",
                                                 L"BeginElement 0",
                                                 L"Enter",
                                                 L"AddIndexList UVW Index ro",
                                                 L"Leave",
                                                 L"BeginElement 1",
                                                 L"Enter",
                                                 L"AddIndexList UVW Index ro",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"BeginGroup CNerith Member"};
    // Only the leading lines are compared, because the base class adds its own after them. The
    // size check keeps the iterator range below within bounds.
    ASSERT_GE(kVisitor.GetLines().size(), kExpected.size());
    EXPECT_EQ(std::vector<std::wstring>(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + kExpected.size()),
              kExpected);
    // The fields run parallel to the lines, and entry 12 is the index list of the second polygon.
    // Comparing addresses shows that the visitor is handed the polygon itself and not a copy.
    EXPECT_EQ(kVisitor.GetFields()[12], &kTopology.Polygons[1]);
}

} // namespace
