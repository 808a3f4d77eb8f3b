/*
 * Checks how a geometry node is saved, loaded and linked to its levels, bounding boxes and index
 * lists. One path saves a GoldenScene, compares it with a stored file and loads that file back.
 * The other builds record bodies by hand for the stored class versions and runs them through
 * LoadedNode, which calls Load and then ResolveReferences on a stream that already knows the
 * referenced objects. That order is needed: Load leaves ids in the context, and resolving takes
 * them from there through a read index. The truncation and count tests reuse these bodies, cut
 * short or with false counts.
 */
#include "framework/fixtures/GeometryTestObjects.h"
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/SpatialTestObjects.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// Factory handed to LoadFile. The class id of CNerith gives a CTestBox, so the box of the golden
// file loads as one; ids not handled here go to the shared test factory.
CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCGeometryInfo.classId)
        return new CTestGeometry();
    if (nClassId == KT::g_kCGeometryDataInfo.classId)
        return new KT::CGeometryData();
    if (nClassId == KT::g_kCNerithInfo.classId)
        return new CTestBox();
    return CreateTestObject(nClassId);
}

// The node of the golden file: two levels (3 and 2 vertices), IsBone, one box placed by
// the node itself, and index lists keyed by the two levels and the box.
struct GoldenScene
{
    CRefPtr<CTestGeometry> spNode = new CTestGeometry(L"golden");
    CRefPtr<KT::CGeometryData> spFine = MakeGeometryData(3, L"fine");
    CRefPtr<KT::CGeometryData> spCoarse = MakeGeometryData(2, L"coarse");
    CRefPtr<CTestBox> spBox = new CTestBox(L"box");

    GoldenScene()
    {
        // A constructor cannot contain ASSERT_EQ, so the results are dropped here; a level that
        // failed to attach shows up later as a wrong object count.
        static_cast<void>(spNode->AddData(spFine.Get()));
        static_cast<void>(spNode->AddData(spCoarse.Get()));
        spNode->IsBone = true;
        spNode->DynamicBoundingBoxes.push_back({spBox.Get(), spNode.Get()});
        spNode->ObjectIndexLists[spFine.Get()] = {4, 5};
        spNode->ObjectIndexLists[spCoarse.Get()] = {};
        spNode->ObjectIndexLists[spBox.Get()] = {6};
    }

    // Saved ids in order of saving, as the golden file numbers them.
    std::vector<std::pair<uint64_t, uint64_t>> Ids() const
    {
        // Unique ids can differ between runs, so each is paired with a fixed number before the
        // bytes are compared with the golden file.
        return {{spNode->GetUniqueId(), 1},
                {spFine->GetUniqueId(), 2},
                {spCoarse->GetUniqueId(), 3},
                {spBox->GetUniqueId(), 4}};
    }
};

TEST(GeometrySerialization, SavesAndLoadsTheGoldenFile)
{
    GoldenScene kScene;
    CMemoryObjectStream kOut;
    ASSERT_EQ(SaveObjects(kOut, {kScene.spNode.Get()}), KTS_OK);
    ASSERT_EQ(kOut.GetAddedObjects().size(), 4u);
    ExpectGoldenFile("geometry_v302.bin", ReplaceIds(kOut, kScene.Ids()));

    CMemoryObjectStream kIn(302, ReadGoldenFile("geometry_v302.bin"));
    LoadedFile kFile = LoadFile(kIn, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 4u);
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    // Each id that Load left in the context has to be taken by resolving. One left over would
    // shift the ids for the objects after it.
    EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
    auto* pNode = static_cast<KT::CGeometry*>(kFile.objects[0].Get());
    KT::CBase* pFine = kFile.objects[1].Get();
    KT::CBase* pCoarse = kFile.objects[2].Get();
    KT::CBase* pBox = kFile.objects[3].Get();
    EXPECT_EQ(pNode->Name, L"golden");
    EXPECT_TRUE(pNode->IsBone);
    ASSERT_EQ(pNode->DataList.size(), 2u);
    EXPECT_EQ(pNode->DataList[0].Get(), pFine);
    EXPECT_EQ(pNode->DataList[1].Get(), pCoarse);
    EXPECT_EQ(pNode->DataList[0]->XYZ.GetCount(), 3u);
    // The record holds no world buffers. They are sized for the first level, with 3 vertices, and
    // not for the second, with 2.
    EXPECT_EQ(pNode->WorldXYZ.GetCount(), 3u);
    EXPECT_EQ(pNode->WorldNormal.GetCount(), 3u);
    ASSERT_EQ(pNode->DynamicBoundingBoxes.size(), 1u);
    EXPECT_EQ(pNode->DynamicBoundingBoxes[0].Box.Get(), pBox);
    EXPECT_EQ(pNode->DynamicBoundingBoxes[0].TransformBy, pNode);
    ASSERT_EQ(pNode->ObjectIndexLists.size(), 3u);
    EXPECT_EQ(pNode->ObjectIndexLists.at(pFine), (std::vector<uint32_t>{4, 5}));
    EXPECT_TRUE(pNode->ObjectIndexLists.at(pCoarse).empty());
    EXPECT_EQ(pNode->ObjectIndexLists.at(pBox), (std::vector<uint32_t>{6}));
}

TEST(GeometrySerialization, SaveSizeMatchesTheBytes)
{
    CTestGeometry kNode;
    CTestSpatial kSpatial;
    const uint64_t nSpatial = kNode.CSpatial::GetSaveSize();
    ASSERT_EQ(kNode.AddData(MakeGeometryData(2).Get()), KTS_OK);
    ASSERT_EQ(kNode.AddData(MakeGeometryData(1).Get()), KTS_OK);
    // 38 bytes: 8 for the attachment, 4 for the data count, 16 for two ids, 1 for each of two
    // flags, 4 for the box count and 4 for the index list count.
    EXPECT_EQ(kNode.GetSaveSize(), nSpatial + 38);
    // Saves with neither section filled, then with a box entry, then with an index list as well.
    // The last round assigns the same list to the same key again, so the size stays as it was.
    for (int nStep = 0; nStep < 3; ++nStep) {
        SCOPED_TRACE(nStep);
        CMemoryObjectStream kStream;
        ASSERT_EQ(kNode.Save(&kStream), KTS_OK);
        EXPECT_EQ(kStream.GetBytes().size(), kNode.GetSaveSize());
        if (nStep == 0)
            kNode.DynamicBoundingBoxes.push_back({nullptr, &kSpatial});
        else
            kNode.ObjectIndexLists[&kSpatial] = {1, 2, 3};
    }
    // A box entry is two ids, 16 bytes, even with a null box. The list entry is an id, a count and
    // three values: 8 + 4 + 12 = 24.
    EXPECT_EQ(kNode.GetSaveSize(), nSpatial + 38 + 16 + 24);
}

// Ids of the objects the stream knows in the layout tests.
constexpr uint64_t kFineId = 0x51;
constexpr uint64_t kCoarseId = 0x52;
constexpr uint64_t kBoxId = 0x61;
constexpr uint64_t kPlacerId = 0x71;

// An old inline vertex record with two positions and one normal.
CBytes& InlineVertices(CBytes& b)
{
    // The field order is that of a geometry data record: count, positions, no material ids, one
    // normal. The six closing zeros are colour count and flag, vertex count and three map flags.
    b.U32(2);
    Vec(b, {1, 2, 3});
    Vec(b, {-1, 0, 5});
    b.U32(0).U32(1).U32(1);
    Vec(b, {0, 1, 0});
    return b.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
}

struct LayoutCase
{
    const char* name;
    int32_t fileVersion;
    int32_t classVersion;
    std::vector<uint8_t> body;
    // What the node holds after resolving: data entries (0 for an empty one, 1 for the
    // converted object, else the id of the level), boxes, index lists.
    std::vector<uint64_t> data;
    size_t boxes;
    size_t indexLists;
};

// fnTail writes what follows the boxes, which is where 207 and 208 differ. nVersion itself just
// adds the two extra values of 205; the class version reaches Load through the stream and is not
// in these bytes.
std::vector<uint8_t> CurrentBody(int32_t nVersion, const std::function<void(CBytes&)>& fnTail, bool bInline = false,
                                 std::vector<uint64_t> kDataIds = {kFineId, kCoarseId})
{
    CBytes b;
    CurrentSpatialPart(b, 9, "node");
    if (bInline)
        InlineVertices(b);
    b.U64(0).U32(static_cast<uint32_t>(kDataIds.size()));
    for (uint64_t nId : kDataIds)
        b.U64(nId);
    b.U8(1).U8(0).U32(1).U64(kBoxId).U64(kPlacerId);
    if (nVersion == 205)
        b.U32(0xAAAA).U32(0xBBBB);
    fnTail(b);
    return b;
}

// The version is written as two numbers, 205 as 2 and 5, and decides the layout. Below 202 the
// vertices are inline; 202 has one data id without a count, and 203 puts a count before the ids.
// The attachment takes 4 bytes in 200 and 8 from 201 on. The second flag and the boxes start at
// 204.
std::vector<uint8_t> LegacyBody(int32_t nVersion)
{
    CBytes b;
    LegacySpatialPart(b, 9, "node");
    b.I32(nVersion / 100).I32(nVersion % 100);
    if (nVersion < 202)
        InlineVertices(b);
    if (nVersion < 201)
        b.U32(0);
    else
        b.U64(0);
    if (nVersion == 202)
        b.U64(kFineId);
    if (nVersion >= 203)
        b.U32(2).U64(kFineId).U64(kCoarseId);
    b.U8(1);
    if (nVersion >= 204)
        b.U8(0).U32(1).U64(kBoxId).U64(kPlacerId);
    if (nVersion == 205)
        b.U32(0xAAAA).U32(0xBBBB);
    return b;
}

std::vector<LayoutCase> LayoutCases()
{
    const auto fnNothing = [](CBytes&) {};
    const auto fnDiscarded = [](CBytes& b) {
        b.U32(1).U64(kFineId).U32(2).U32(2).U32(7).U32(8).U32(0); // one entry, lists of 2 and 0
    };
    const auto fnIndexLists = [](CBytes& b) { b.U32(2).U64(kFineId).U32(1).U32(3).U64(kBoxId).U32(0); };
    // In current 201 the inline vertices become entry 0; the list keeps the length of the stored
    // ids, so entry 1 stays empty. Current 202 resolves the first id and leaves the second entry
    // empty in the same way. 301 is the highest file version here that still keeps class versions
    // in the body.
    return {
        {"legacy 200: inline vertices, 4-byte attachment", 250, 200, LegacyBody(200), {1}, 0, 0},
        {"legacy 201: inline vertices", 250, 201, LegacyBody(201), {1}, 0, 0},
        {"legacy 202: one data id", 250, 202, LegacyBody(202), {kFineId}, 0, 0},
        {"legacy 203: counted data ids", 250, 203, LegacyBody(203), {kFineId, kCoarseId}, 0, 0},
        {"legacy 204: boxes", 250, 204, LegacyBody(204), {kFineId, kCoarseId}, 1, 0},
        {"legacy 205: two discarded values", 301, 205, LegacyBody(205), {kFineId, kCoarseId}, 1, 0},
        {"current 201: inline vertices, ids not resolved", 302, 201, CurrentBody(201, fnNothing, true), {1, 0}, 1, 0},
        {"current 202: the first id only", 302, 202, CurrentBody(202, fnNothing), {kFineId, 0}, 1, 0},
        {"current 205", 302, 205, CurrentBody(205, fnNothing), {kFineId, kCoarseId}, 1, 0},
        {"current 206", 302, 206, CurrentBody(206, fnNothing), {kFineId, kCoarseId}, 1, 0},
        {"current 207: discarded index lists", 302, 207, CurrentBody(207, fnDiscarded), {kFineId, kCoarseId}, 1, 0},
        {"current 208: index lists", 302, 208, CurrentBody(208, fnIndexLists), {kFineId, kCoarseId}, 1, 2},
    };
}

// Loads and resolves one geometry record against known levels, box and placing node.
struct LoadedNode
{
    CRefPtr<KT::CGeometryData> spFine = MakeGeometryData(3, L"fine");
    CRefPtr<KT::CGeometryData> spCoarse = MakeGeometryData(2, L"coarse");
    CRefPtr<CTestBox> spBox = new CTestBox(L"box");
    // Declared before spNode and so destroyed after it, since the boxes of the node can point to
    // it.
    CTestSpatial kPlacer{L"placer"};
    CRefPtr<CTestGeometry> spNode = new CTestGeometry();
    std::unique_ptr<CMemoryObjectStream> spStream;
    KT::LoadContext kContext;
    KT::Result rLoad = KTS_OK;
    KT::Result rResolve = KTS_OK;

    LoadedNode(int32_t nFileVersion, int32_t nClassVersion, const std::vector<uint8_t>& kBody)
        : spStream(std::make_unique<CMemoryObjectStream>(nFileVersion, kBody))
    {
        // Up to 301 the class version is part of the body; above that the stream has to supply it.
        if (nFileVersion > 301)
            spStream->SetStoredClassVersion(KT::g_kCGeometryInfo, nClassVersion);
        spStream->AddKnownObject(kFineId, spFine.Get());
        spStream->AddKnownObject(kCoarseId, spCoarse.Get());
        spStream->AddKnownObject(kBoxId, spBox.Get());
        spStream->AddKnownObject(kPlacerId, &kPlacer);
        rLoad = spNode->Load(spStream.get(), &kContext, nullptr);
        // After a failed load rResolve keeps its KTS_OK, so a test has to look at rLoad first.
        if (KTOK(rLoad))
            rResolve = spNode->ResolveReferences(spStream.get(), &kContext, nullptr);
    }

    // Turns a level into the numbers of LayoutCase::data. An object that is neither of the two
    // known levels gives 1, which in these tests means one converted from inline vertices.
    uint64_t IdOf(const KT::CGeometryData* pData) const
    {
        if (!pData)
            return 0;
        if (pData == spFine.Get())
            return kFineId;
        return pData == spCoarse.Get() ? kCoarseId : 1;
    }
};

TEST(GeometrySerialization, LoadsEveryStoredLayout)
{
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        ExpectGoldenFile("geometry_v" + std::to_string(c.fileVersion) + "_cv" + std::to_string(c.classVersion) + ".bin",
                         Record(KT::g_kCGeometryInfo.classId, c.body));
        LoadedNode kLoaded(c.fileVersion, c.classVersion, c.body);
        ASSERT_EQ(kLoaded.rLoad, KTS_OK);
        ASSERT_EQ(kLoaded.rResolve, KTS_OK);
        EXPECT_EQ(kLoaded.spStream->GetReadPosition(), c.body.size());
        // Holds for current 201 and 202 too: ids that do not end up in the node must still be
        // taken from the context.
        EXPECT_EQ(kLoaded.kContext.readIndex, kLoaded.kContext.ids.GetCount());
        KT::CGeometry& kNode = *kLoaded.spNode;
        EXPECT_EQ(kNode.Name, L"node");
        EXPECT_TRUE(kNode.IsBone);
        std::vector<uint64_t> kData;
        for (const auto& spData : kNode.DataList)
            kData.push_back(kLoaded.IdOf(spData.Get()));
        EXPECT_EQ(kData, c.data);
        ASSERT_EQ(kNode.DynamicBoundingBoxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(kNode.DynamicBoundingBoxes[0].Box.Get(), kLoaded.spBox.Get());
            EXPECT_EQ(kNode.DynamicBoundingBoxes[0].TransformBy, &kLoaded.kPlacer);
        }
        EXPECT_EQ(kNode.ObjectIndexLists.size(), c.indexLists);
        // The bound follows from the inline points (1, 2, 3) and (-1, 0, 5): x from -1 to 1, y
        // from 0 to 2, z from 3 to 5.
        if (c.data[0] == 1) {
            const KT::CGeometryData& kConverted = *kNode.DataList[0];
            EXPECT_EQ(kConverted.XYZ.GetCount(), 2u);
            EXPECT_EQ(kConverted.Normal.GetCount(), 1u);
            EXPECT_EQ(kConverted.Bound.Min, (CVector3<float>{-1, 0, 3}));
            EXPECT_EQ(kConverted.Bound.Max, (CVector3<float>{1, 2, 5}));
        }
        if (c.indexLists) {
            EXPECT_EQ(kNode.ObjectIndexLists.at(kLoaded.spFine.Get()), (std::vector<uint32_t>{3}));
            EXPECT_TRUE(kNode.ObjectIndexLists.at(kLoaded.spBox.Get()).empty());
        }
    }
}

TEST(GeometrySerialization, ZeroInlineVerticesGiveAnEmptyLevel)
{
    CBytes b;
    LegacySpatialPart(b, 9, "node");
    // Version 2.00, then ten zeros for an empty inline record, one for the 4-byte attachment, and
    // the bone flag.
    b.I32(2).I32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0);
    LoadedNode kLoaded(250, 200, b);
    ASSERT_EQ(kLoaded.rLoad, KTS_OK);
    ASSERT_EQ(kLoaded.spNode->DataList.size(), 1u);
    EXPECT_TRUE(kLoaded.spNode->DataList[0]->XYZ.IsEmpty());
    EXPECT_EQ(kLoaded.spNode->DataList[0]->Bound.Max, (CVector3<float>{0, 0, 0}));
}

TEST(GeometrySerialization, ResolveClassChecksWhatItFinds)
{
    // The data id names a box and the box id names a level: both stay empty.
    const std::vector<uint8_t> kBody = CurrentBody(206, [](CBytes&) {}, false, {kBoxId});
    LoadedNode kLoaded(302, 206, kBody);
    ASSERT_EQ(kLoaded.rResolve, KTS_OK);
    ASSERT_EQ(kLoaded.spNode->DataList.size(), 1u);
    // A known object of the wrong class leaves an empty entry in place; it neither fails the
    // resolve nor shortens the list. Without a first level the world positions stay empty.
    EXPECT_EQ(kLoaded.spNode->DataList[0].Get(), nullptr);
    EXPECT_EQ(kLoaded.spNode->WorldXYZ.GetCount(), 0u);
}

TEST(GeometrySerialization, EveryTruncationFails)
{
    for (const LayoutCase& c : LayoutCases()) {
        if (c.classVersion >= 207)
            continue; // the tolerant sections have their own test
        SCOPED_TRACE(c.name);
        for (size_t nLength = 0; nLength < c.body.size(); ++nLength) {
            LoadedNode kLoaded(
                c.fileVersion, c.classVersion,
                std::vector<uint8_t>(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(nLength)));
            EXPECT_EQ(kLoaded.rLoad, CMemoryObjectStream::kShortRead) << "length " << nLength;
        }
    }
}

TEST(GeometrySerialization, TolerantSectionsStayAligned)
{
    for (const LayoutCase& c : LayoutCases()) {
        if (c.classVersion < 207)
            continue;
        SCOPED_TRACE(c.name);
        const size_t nSectionStart = CurrentBody(c.classVersion, [](CBytes&) {}).size();
        for (size_t nLength = 0; nLength < c.body.size(); ++nLength) {
            SCOPED_TRACE(nLength);
            LoadedNode kLoaded(
                302, c.classVersion,
                std::vector<uint8_t>(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(nLength)));
            // 207: every read in the section counts as zero; 208: only the entry count.
            const bool bTolerated = nLength >= nSectionStart && (c.classVersion == 207 || nLength < nSectionStart + 4);
            // Example for 208: with 3 bytes of the entry count the section is taken as empty, but
            // with all 4 the count says 2, and the missing first entry is an error.
            if (!bTolerated) {
                EXPECT_EQ(kLoaded.rLoad, CMemoryObjectStream::kShortRead);
                continue;
            }
            EXPECT_EQ(kLoaded.rLoad, KTS_OK);
            EXPECT_EQ(kLoaded.rResolve, KTS_OK);
            EXPECT_LE(kLoaded.spStream->GetReadPosition(), nLength);
            EXPECT_GE(kLoaded.spStream->GetReadPosition(), nSectionStart);
            // A section cut short must not leave ids in the context that resolving does not take.
            EXPECT_EQ(kLoaded.kContext.readIndex, kLoaded.kContext.ids.GetCount());
            EXPECT_TRUE(kLoaded.spNode->ObjectIndexLists.empty());
        }
    }
}

TEST(GeometrySerialization, RefusesCountsLargerThanARecord)
{
    const auto fnHead = [](int nDataCount) {
        CBytes b;
        CurrentSpatialPart(b, 9, "node");
        // The deduced return type is a value, so b is copied out before it goes out of scope.
        return b.U64(0).U32(static_cast<uint32_t>(nDataCount));
    };
    struct Case
    {
        const char* name;
        int32_t classVersion;
        std::vector<uint8_t> body;
        KT::Result expected;
    };
    // The check is on bytes: 0x20000000 ids of 8, 0x10000000 boxes of 16 and 0x40000000 indices of
    // 4 each come to exactly 4 GiB. 0x3FFFFFFF indices take 4 GiB - 4 and pass, so they fail on
    // the missing data instead. 0x15555556 inline positions of 12 bytes exceed 4 GiB by 8.
    const Case kCases[] = {
        {"data ids of 4 GiB", 208, fnHead(0x20000000), KTE_INVALIDDATA},
        {"data ids without their data", 208, fnHead(1000), CMemoryObjectStream::kShortRead},
        {"boxes of 4 GiB", 208, CBytes(fnHead(0)).U8(0).U8(0).U32(0x10000000u), KTE_INVALIDDATA},
        {"an index list of 4 GiB", 208, CBytes(fnHead(0)).U8(0).U8(0).U32(0).U32(1).U64(0).U32(0x40000000u),
         KTE_INVALIDDATA},
        {"an index list without its data", 208, CBytes(fnHead(0)).U8(0).U8(0).U32(0).U32(1).U64(0).U32(0x3FFFFFFFu),
         CMemoryObjectStream::kShortRead},
        {"inline positions of 4 GiB", 201,
         [] {
             CBytes b;
             CurrentSpatialPart(b, 9, "node");
             return b.U32(0x15555556u);
         }(),
         KTE_INVALIDDATA},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoadedNode kLoaded(302, c.classVersion, c.body);
        EXPECT_EQ(kLoaded.rLoad, c.expected);
        EXPECT_TRUE(kLoaded.spNode->DataList.empty());
        EXPECT_TRUE(kLoaded.spNode->DynamicBoundingBoxes.empty());
    }
}

TEST(GeometrySerialization, LegacyRefusesANewerClassVersion)
{
    // The class version 0 is not used, as with file version 250 it comes from the body. There it
    // is 2.09, above the 2.08 of the newest layout.
    LoadedNode kLoaded(250, 0, [&] {
        CBytes b;
        LegacySpatialPart(b, 9, "node");
        return b.I32(2).I32(9).U64(0);
    }());
    EXPECT_EQ(kLoaded.rLoad, KTE_NEWERVERSION);
}

TEST(GeometrySerialization, DescribesItsMembers)
{
    CTestGeometry kNode;
    CTestSpatial kPlacer;
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kPlacer});
    CRecordingMemberVisitor kVisitor;
    kNode.DescribeMembers(&kVisitor);
    EXPECT_EQ(kNode.m_nUpdateWorldNormalCalls, 1);
    const std::vector<std::wstring> kExpected = {L"BeginGroup CGeometry Member",
                                                 L"Enter",
                                                 L"AddVector3Buffer WorldXYZ ro",
                                                 L"AddVector3Buffer WorldNormal ro",
                                                 L"AddBool IsBone rw",
                                                 L"AddBool UpdateDynamicWorldBoundFromVertex rw",
                                                 L"AddBool NormalUpdated ro",
                                                 L"AddBool WorldXYZUpdated ro",
                                                 L"AddBool Updaters Updated ro",
                                                 L"AddBool ReCalculateNormal ro",
                                                 L"AddBool IsDynamic ro",
                                                 L"AddBool Cloth Simulating ro",
                                                 L"BeginGroup Dynamic Bounding Box",
                                                 L"Enter",
                                                 L"BeginElement 0",
                                                 L"Enter",
                                                 L"AddObjectRef Transform By",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"Leave",
                                                 L"BeginGroup CSpatial Member"};
    ASSERT_GE(kVisitor.GetLines().size(), kExpected.size());
    EXPECT_EQ(std::vector<std::wstring>(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + kExpected.size()),
              kExpected);
    // Entry 16 is the Transform By line. Its field is the placing node and not the address of the
    // pointer in the box entry.
    EXPECT_EQ(kVisitor.GetFields()[16], &kPlacer);
    EXPECT_EQ(kVisitor.FieldOf(L"AddBool IsBone"), &kNode.IsBone);
}

TEST(GeometrySerialization, WriteFailuresAreReturned)
{
    GoldenScene kScene;
    // The same node is saved in each round, so a failed Save must leave it fit to be saved again.
    // The loop ends once the failing index lies past the last write.
    for (uint64_t nWrite = 0;; ++nWrite) {
        SCOPED_TRACE(nWrite);
        CMemoryObjectStream kStream;
        kStream.FailWriteAt(nWrite, KTE_IOFAIL);
        const KT::Result r = kScene.spNode->Save(&kStream);
        if (r == KTS_OK)
            break;
        EXPECT_EQ(r, KTE_IOFAIL);
    }
}

} // namespace
