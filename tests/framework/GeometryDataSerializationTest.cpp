/*
 * Checks the stored form of a geometry data object in both directions, against bytes spelled out
 * by hand and against golden files. FillGolden builds the object, the two record builders give the
 * same content as bytes, and ExpectGoldenContent looks for it after a load. The saving test ties
 * the object to the current record; the loading test then takes current, class version 100 and
 * legacy files back through LoadBody. The other tests cover short input, oversized counts, buffers
 * of unequal length, an empty object and failing writes.
 */
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"

#include "framework/ClassRecords.h"
#include "framework/GeometryData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace KTTest;
using KT::CVector3;

namespace {

// The object of the golden files: two positions with material ids, one normal, no colours,
// two unique vertices with position and normal maps and a smooth-normal flag map.
void FillGolden(KT::CGeometryData& kData)
{
    // ASSERT_EQ returns from the function when it fails, so this has to stay a void function, and
    // such a failure does not stop the calling test.
    kData.Name = L"golden";
    const CVector3<float> akXYZ[] = {{1, 2, 3}, {-4, 5, 0.5f}};
    ASSERT_EQ(kData.XYZ.Set(2, akXYZ), KTS_OK);
    const unsigned int anMtl[] = {7, 8};
    ASSERT_EQ(kData.XYZMtlID.Set(2, anMtl), KTS_OK);
    const CVector3<float> kNormal{0, 0, 1};
    ASSERT_EQ(kData.Normal.Set(1, &kNormal), KTS_OK);
    const unsigned int anXYZMap[] = {0, 1};
    const unsigned int anNormalMap[] = {0, 0};
    const unsigned int anFlags[] = {1, 0};
    ASSERT_EQ(kData.VertexXYZMap.Set(2, anXYZMap), KTS_OK);
    ASSERT_EQ(kData.VertexNormalMap.Set(2, anNormalMap), KTS_OK);
    ASSERT_EQ(kData.VertexSmoothNormalFlag.Set(2, anFlags), KTS_OK);
}

// The geometry fields of the golden object; bSmooth adds fields 18 to 21.
CBytes& GoldenFields(CBytes& b, bool bSmooth)
{
    // The position count comes first and also gives the number of material ids, which have a
    // presence flag but no count of their own.
    b.U32(2);
    Vec(b, {1, 2, 3});
    Vec(b, {-4, 5, 0.5f});
    b.U32(1).U32(7).U32(8); // material ids
    b.U32(1).U32(1);        // normal count and flag
    Vec(b, {0, 0, 1});
    b.U32(0).U32(0);        // no colours
    b.U32(2);               // vertex maps
    b.U32(1).U32(0).U32(1); // VertexXYZMap
    b.U32(1).U32(0).U32(0); // VertexNormalMap
    b.U32(0);               // VertexColorMap
    // The two values after the second flag are anFlags of FillGolden. A record of class version
    // 100 ends before these fields.
    if (bSmooth)
        b.U32(0).U32(1).U32(1).U32(0); // VertexSmoothNormalMap absent, VertexSmoothNormalFlag
    return b;
}

// The body holds no version numbers, so the stream has to supply them. The leading 0 matches what
// WithoutSavedId leaves of a saved record.
std::vector<uint8_t> CurrentGoldenRecord(bool bSmooth)
{
    CBytes b;
    b.U64(0).WideString("golden").U64(0).U64(0).U64(0); // CBase and CNerith
    GoldenFields(b, bSmooth);
    return Record(KT::g_kCGeometryDataInfo.classId, b);
}

// Here each class part opens with its own version as two numbers, so 2 and 2 stand for 2.02. The
// geometry part is 1.01 and ends without smooth-normal fields.
std::vector<uint8_t> LegacyGoldenRecord()
{
    CBytes b;
    b.I32(2).I32(2).U64(0).WideString("golden"); // CBase 2.02
    b.I32(2).I32(2).U64(0).U64(0).U64(0);        // CNerith 2.02
    b.I32(1).I32(1);                             // CGeometryData 1.01
    GoldenFields(b, false);
    return Record(KT::g_kCGeometryDataInfo.classId, b);
}

KT::Result LoadBody(CMemoryObjectStream& kStream, KT::CGeometryData& kData)
{
    KT::LoadContext kContext;
    return kData.Load(&kStream, &kContext, nullptr);
}

// Leaves the smooth-normal buffers to the caller, as they depend on the layout. The bound is not
// in the record, so Load has to work it out from (1, 2, 3) and (-4, 5, 0.5): x from -4 to 1, y
// from 2 to 5, z from 0.5 to 3.
void ExpectGoldenContent(const KT::CGeometryData& kData)
{
    EXPECT_EQ(kData.Name, L"golden");
    ASSERT_EQ(kData.XYZ.GetCount(), 2u);
    EXPECT_EQ(kData.XYZ[1], (CVector3<float>{-4, 5, 0.5f}));
    ASSERT_EQ(kData.XYZMtlID.GetCount(), 2u);
    EXPECT_EQ(kData.XYZMtlID[1], 8u);
    ASSERT_EQ(kData.Normal.GetCount(), 1u);
    EXPECT_TRUE(kData.Color.IsEmpty());
    ASSERT_EQ(kData.VertexXYZMap.GetCount(), 2u);
    EXPECT_EQ(kData.VertexXYZMap[1], 1u);
    EXPECT_EQ(kData.VertexNormalMap.GetCount(), 2u);
    EXPECT_TRUE(kData.VertexColorMap.IsEmpty());
    EXPECT_EQ(kData.Bound.Min, (CVector3<float>{-4, 2, 0.5f}));
    EXPECT_EQ(kData.Bound.Max, (CVector3<float>{1, 5, 3}));
}

TEST(GeometryDataSerialization, SavesTheGoldenRecordByteForByte)
{
    KT::CGeometryData kData;
    FillGolden(kData);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kData.Save(&kStream), KTS_OK);
    EXPECT_EQ(kStream.GetBytes().size(), kData.GetSaveSize());
    // The id belongs to this one object and is taken out before comparing; the size above is
    // checked on the untouched stream.
    const std::vector<uint8_t> kSaved = WithoutSavedId(kStream.GetBytes());
    EXPECT_EQ(kSaved, CurrentGoldenRecord(true));
    ExpectGoldenFile("geometrydata_v302.bin", kSaved);
}

TEST(GeometryDataSerialization, LoadsEveryStoredLayout)
{
    struct Case
    {
        const char* file;
        std::vector<uint8_t> expected;
        int32_t fileVersion;
        int32_t classVersion; // stored for CGeometryData in the current layout; 0 for none
        bool smooth;
    };
    // With 302 and no stored class version, Load expects the smooth-normal fields. Class version
    // 100 makes it stop before them, and for 250 the versions come from the body.
    const Case kCases[] = {
        {"geometrydata_v302.bin", CurrentGoldenRecord(true), 302, 0, true},
        {"geometrydata_v302_cv100.bin", CurrentGoldenRecord(false), 302, 100, false},
        {"geometrydata_v250.bin", LegacyGoldenRecord(), 250, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        ExpectGoldenFile(c.file, c.expected);
        CMemoryObjectStream kStream(c.fileVersion, Body(ReadGoldenFile(c.file)));
        if (c.classVersion != 0)
            kStream.SetStoredClassVersion(KT::g_kCGeometryDataInfo, c.classVersion);
        KT::CGeometryData kData;
        // Present before the load: kept where the record has no field for it.
        ASSERT_EQ(kData.VertexSmoothNormalMap.Set(3, nullptr), KTS_OK);
        // Three entries, where the record has two, so that a kept buffer and a loaded one differ
        // in count.
        ASSERT_EQ(kData.VertexSmoothNormalFlag.Set(3, nullptr), KTS_OK);
        ASSERT_EQ(LoadBody(kStream, kData), KTS_OK);
        EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
        ExpectGoldenContent(kData);
        // The smooth-normal map is stored absent, and the flag map only from class version 101.
        EXPECT_EQ(kData.VertexSmoothNormalMap.GetCount(), 3u);
        EXPECT_EQ(kData.VertexSmoothNormalFlag.GetCount(), c.smooth ? 2u : 3u);
    }
}

TEST(GeometryDataSerialization, EveryTruncationFails)
{
    ExpectEveryTruncationFails(302, Body(CurrentGoldenRecord(true)), [] { return new KT::CGeometryData(); });
    ExpectEveryTruncationFails(250, Body(LegacyGoldenRecord()), [] { return new KT::CGeometryData(); });
}

TEST(GeometryDataSerialization, RefusesCountsLargerThanARecord)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> fields;
        KT::Result expected;
    };
    // The limit is on bytes, not entries. 0x15555556 positions of 12 bytes are 4 GiB + 8, which
    // would wrap to 8 in 32 bits; 0x40000000 map entries of 4 bytes are exactly 4 GiB. 0x10000000
    // positions need 3 GiB and pass the check, so the missing data fails instead. With flag 0 the
    // normal count is not used, and the load fails later, when the bytes for the colours run out.
    const Case kCases[] = {
        {"positions of more than 4 GiB", CBytes().U32(0x15555556u), KTE_INVALIDDATA},
        {"normals of more than 4 GiB", CBytes().U32(0).U32(0).U32(0x20000000u).U32(1), KTE_INVALIDDATA},
        {"vertex map of 4 GiB", CBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0x40000000u).U32(1),
         KTE_INVALIDDATA},
        {"large count without its data", CBytes().U32(0x10000000u).U32(0), CMemoryObjectStream::kShortRead},
        {"flag 0 with a large count reads on", CBytes().U32(0).U32(0).U32(0xFFFFFFFFu).U32(0),
         CMemoryObjectStream::kShortRead},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CBytes b;
        b.U64(1).WideString("x").U64(0).U64(0).U64(0);
        b.Append(c.fields);
        CMemoryObjectStream kStream(302, b);
        KT::CGeometryData kData;
        EXPECT_EQ(LoadBody(kStream, kData), c.expected);
        EXPECT_TRUE(kData.XYZ.IsEmpty());
        EXPECT_TRUE(kData.Normal.IsEmpty());
    }
}

TEST(GeometryDataSerialization, LengthsFollowTheInvariantsWhateverTheBuffersHold)
{
    // A host edit left the material ids and one vertex map shorter and another one longer
    // than the invariants say: the missing entries are written as zeros, the surplus is not.
    KT::CGeometryData kData;
    FillGolden(kData);
    const unsigned int nOne = 9;
    // With two positions and two vertices the loaded result is material ids {9, 0}, normal map {9,
    // 0} and colour map {4, 5}.
    ASSERT_EQ(kData.XYZMtlID.Set(1, &nOne), KTS_OK);
    ASSERT_EQ(kData.VertexNormalMap.Set(1, &nOne), KTS_OK);
    const unsigned int anLong[] = {4, 5, 6};
    // The object has no colours, yet this map is saved: its flag follows the map itself and not
    // Color.
    ASSERT_EQ(kData.VertexColorMap.Set(3, anLong), KTS_OK);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kData.Save(&kStream), KTS_OK);
    EXPECT_EQ(kStream.GetBytes().size(), kData.GetSaveSize());

    CMemoryObjectStream kIn(302, Body(kStream.GetBytes()));
    KT::CGeometryData kLoaded;
    ASSERT_EQ(LoadBody(kIn, kLoaded), KTS_OK);
    EXPECT_EQ(kIn.GetReadPosition(), kIn.GetBytes().size());
    ASSERT_EQ(kLoaded.XYZMtlID.GetCount(), 2u);
    EXPECT_EQ(kLoaded.XYZMtlID[0], 9u);
    EXPECT_EQ(kLoaded.XYZMtlID[1], 0u);
    ASSERT_EQ(kLoaded.VertexNormalMap.GetCount(), 2u);
    EXPECT_EQ(kLoaded.VertexNormalMap[1], 0u);
    ASSERT_EQ(kLoaded.VertexColorMap.GetCount(), 2u);
    EXPECT_EQ(kLoaded.VertexColorMap[1], 5u);
}

TEST(GeometryDataSerialization, SizesOfAnEmptyObject)
{
    KT::CGeometryData kData;
    KT::CNerith& kNerith = kData;
    // 48 bytes are twelve 32-bit numbers: position count, material flag, count and flag for
    // normals and for colours, vertex count, three map flags and two smooth-normal flags. The
    // qualified call bypasses virtual dispatch and gives the base part alone.
    EXPECT_EQ(kData.GetSaveSize(), kNerith.CNerith::GetSaveSize() + 48);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kData.Save(&kStream), KTS_OK);
    EXPECT_EQ(kStream.GetBytes().size(), kData.GetSaveSize());
    CMemoryObjectStream kIn(302, Body(kStream.GetBytes()));
    KT::CGeometryData kLoaded;
    ASSERT_EQ(LoadBody(kIn, kLoaded), KTS_OK);
    EXPECT_EQ(kLoaded.Bound.Max, (CVector3<float>{0, 0, 0}));
    EXPECT_GT(kData.GetMemorySize(), kNerith.CNerith::GetMemorySize());
}

TEST(GeometryDataSerialization, WriteFailuresAreReturned)
{
    KT::CGeometryData kData;
    FillGolden(kData);
    // Fails the first write, then the second and so on, until the index lies past the last write
    // and Save succeeds. The check on nWrite then proves that at least indexes 0 to 10 did fail.
    for (uint64_t nWrite = 0;; ++nWrite) {
        SCOPED_TRACE(nWrite);
        CMemoryObjectStream kStream;
        kStream.FailWriteAt(nWrite, KTE_IOFAIL);
        const KT::Result r = kData.Save(&kStream);
        if (r == KTS_OK) {
            EXPECT_GT(nWrite, 10u);
            break;
        }
        EXPECT_EQ(r, KTE_IOFAIL);
    }
}

TEST(GeometryDataSerialization, DescribesTenMembers)
{
    KT::CGeometryData kData;
    CRecordingMemberVisitor kVisitor;
    kData.DescribeMembers(&kVisitor);
    // 13 entries are the group line, Enter, ten members and Leave.
    const std::vector<std::wstring> kHead(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + 13);
    EXPECT_EQ(kHead, (std::vector<std::wstring>{
                         L"BeginGroup CGeometryData Members", L"Enter", L"AddVector3Buffer XYZ rw",
                         L"AddVector3Buffer Normal rw", L"AddVector3Buffer Color rw", L"AddUIntBuffer VertexXYZMap rw",
                         L"AddUIntBuffer VertexNormalMap rw", L"AddUIntBuffer VertexColorMap rw",
                         L"AddUIntBuffer XYZMtlID rw", L"AddUIntBuffer VertexSmoothNormalMap rw",
                         L"AddUIntBuffer VertexSmoothNormalFlag rw", L"AddBound Bound ro", L"Leave"}));
    EXPECT_EQ(kVisitor.GetLines()[13], L"BeginGroup CNerith Member");
    EXPECT_EQ(kVisitor.FieldOf(L"AddUIntBuffer XYZMtlID"), &kData.XYZMtlID);
}

} // namespace
