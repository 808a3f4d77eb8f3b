/*
 * Checks how a texture-coordinate channel and the topology it points to are saved, loaded,
 * resolved, cloned and walked. Small builders make channels and a one-triangle topology; the tests
 * push them through memory streams and compare the bytes with golden files or the loaded members
 * with known values. Two record layouts are covered: the current one, where a channel stores its
 * coordinates and the id of a shared topology, and an old one, where the index arrays sit inside
 * the channel's own record. Loading takes two steps in order: Load reads the fields and queues ids
 * in the context, then ResolveReferences turns those ids into pointers.
 */
#include "framework/fixtures/GoldenFile.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"
#include "framework/UvwMap.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// Factory handed to LoadFile, which needs an object for the class id of a record. The two classes
// under test are matched here first; other ids go on to the fixtures' own factory.
CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCUvwMapInfo.classId)
        return new KT::CUvwMap();
    if (nClassId == KT::g_kCUvwMapDataInfo.classId)
        return new KT::CUvwMapData();
    return CreateTestObject(nClassId);
}

// Builds a named channel that holds a reference to pTopology, so several channels can be given the
// same one.
CRefPtr<KT::CUvwMap> MakeChannel(const wchar_t* pName, std::initializer_list<CVector3<float>> kUvw,
                                 KT::CUvwMapData* pTopology)
{
    CRefPtr<KT::CUvwMap> spChannel = new KT::CUvwMap();
    spChannel->Name = pName;
    std::vector<CVector3<float>> kValues(kUvw);
    // An empty list leaves UVW as constructed; CloneCopyAndWalks uses that for a channel with a
    // topology but no coordinates.
    if (!kValues.empty())
        static_cast<void>(spChannel->UVW.Set(kValues.size(), kValues.data()));
    spChannel->SetUvwMapData(pTopology);
    return spChannel;
}

// One triangle with the indices 0, 1, 1. The highest index is 1, so it fits the channels of two
// coordinates built below, and the three entries are the count that later checks look for.
CRefPtr<KT::CUvwMapData> MakeTopology()
{
    CRefPtr<KT::CUvwMapData> spTopology = new KT::CUvwMapData();
    spTopology->Name = L"topology";
    const unsigned int anTriangle[] = {0, 1, 1};
    static_cast<void>(spTopology->UVWTriIndex.Set(3, anTriangle));
    return spTopology;
}

// With no coordinates and no topology, a channel adds 12 bytes to its base part: a 4-byte count of
// 0 and an 8-byte id of 0. GetSaveSize must agree with what Save really writes.
TEST(UvwMap, EmptyChannelSavesACountAndTheNullId)
{
    KT::CUvwMap kChannel;
    EXPECT_EQ(kChannel.GetSaveSize(), kChannel.CNerith::GetSaveSize() + 12);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kChannel.Save(&kStream), KTS_OK);
    ASSERT_EQ(kStream.GetBytes().size(), kChannel.GetSaveSize());
    const std::vector<uint8_t> kTail(kStream.GetBytes().end() - 12, kStream.GetBytes().end());
    EXPECT_EQ(kTail, std::vector<uint8_t>(12, 0));
}

TEST(UvwMap, ChannelsShareATopologyAcrossSaveAndLoad)
{
    CRefPtr<KT::CUvwMapData> spTopology = MakeTopology();
    CRefPtr<KT::CUvwMap> spFirst = MakeChannel(L"first", {{0, 0, 0}, {1, 0, 0}}, spTopology.Get());
    CRefPtr<KT::CUvwMap> spSecond = MakeChannel(L"second", {{0, 1, 0}, {1, 1, 0}}, spTopology.Get());
    CMemoryObjectStream kOut;
    ASSERT_EQ(SaveObjects(kOut, {spFirst.Get(), spSecond.Get()}), KTS_OK);
    // Collected: first, its topology, second; the topology is written once.
    ASSERT_EQ(kOut.GetAddedObjects().size(), 3u);
    // Unique ids belong to the running process, so they are replaced by 1, 2 and 3 in collection
    // order before the comparison. Otherwise the bytes could differ between runs.
    const std::vector<std::pair<uint64_t, uint64_t>> kIds = {
        {spFirst->GetUniqueId(), 1}, {spTopology->GetUniqueId(), 2}, {spSecond->GetUniqueId(), 3}};
    ExpectGoldenFile("uvwmap_shared_v302.bin", ReplaceIds(kOut, kIds));

    // Loads from the stored file and not from kOut, so the reader is tested against fixed bytes.
    CMemoryObjectStream kIn(302, ReadGoldenFile("uvwmap_shared_v302.bin"));
    LoadedFile kFile = LoadFile(kIn, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 3u);
    // Each load must take exactly the bytes of its record; reading too few or too many would shift
    // the records behind it.
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    // The loaded list keeps the order of the file: index 0 is the first channel, 1 the topology
    // and 2 the second channel.
    auto* pFirst = static_cast<KT::CUvwMap*>(kFile.objects[0].Get());
    auto* pSecond = static_cast<KT::CUvwMap*>(kFile.objects[2].Get());
    ASSERT_NE(pFirst->GetUvwMapData(), nullptr);
    EXPECT_EQ(pFirst->GetUvwMapData(), kFile.objects[1].Get());
    EXPECT_EQ(pSecond->GetUvwMapData(), pFirst->GetUvwMapData());
    EXPECT_EQ(pFirst->GetUvwMapData()->UVWTriIndex.GetCount(), 3u);
    EXPECT_EQ(pSecond->UVW[1], (CVector3<float>{1, 1, 0}));
    // Each channel holds its own reference: the topology outlives the file's list.
    kFile.objects[1] = nullptr;
    EXPECT_EQ(pSecond->GetUvwMapData()->Name, L"topology");
}

// An old self-contained record: five absent coordinates, one triangle (-1, 1, 2) and two
// present vertex-map entries.
std::vector<uint8_t> OldBody(bool bLegacyFile)
{
    CBytes b;
    if (bLegacyFile)
        LegacyNerithPart(b, 7, "old").I32(2).I32(0);
    else
        CurrentNerithPart(b, 7, "old");
    b.U32(5).U32(0);
    b.U32(1).U32(1).I32(-1).U32(1).U32(2);
    return b.U32(2).U32(1).U32(4).I32(-3);
}

// Runs the same old fields through two kinds of file. With file version 302 the stored class
// version 200 has to select the old layout; with file version 250 no class version is set and the
// old layout is still expected.
TEST(UvwMap, LoadsTheOldSelfContainedRecord)
{
    struct Case
    {
        const char* file;
        int32_t fileVersion;
        bool legacy;
    };
    for (const Case& c : {Case{"uvwmap_v302_cv200.bin", 302, false}, Case{"uvwmap_v250_cv200.bin", 250, true}}) {
        SCOPED_TRACE(c.file);
        ExpectGoldenFile(c.file, Record(KT::g_kCUvwMapInfo.classId, OldBody(c.legacy)));
        // Load is called on the object itself, so the record framing added by Record is taken off
        // again with Body.
        CMemoryObjectStream kStream(c.fileVersion, Body(ReadGoldenFile(c.file)));
        if (!c.legacy)
            kStream.SetStoredClassVersion(KT::g_kCUvwMapInfo, 200);
        KT::CUvwMap kFirst;
        KT::LoadContext kContext;
        ASSERT_EQ(kFirst.Load(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
        ASSERT_EQ(kFirst.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
        // Resolving must use up the ids that Load queued. One left over would be taken by the next
        // object that shares the context.
        EXPECT_EQ(kContext.readIndex, kContext.ids.GetCount());
        // Absent coordinates size nothing.
        EXPECT_TRUE(kFirst.UVW.IsEmpty());
        // The record names no topology by id, so the channel has to build one from the embedded
        // index arrays.
        const KT::CUvwMapData* pTopology = kFirst.GetUvwMapData();
        ASSERT_NE(pTopology, nullptr);
        ASSERT_EQ(pTopology->UVWTriIndex.GetCount(), 3u);
        // The stored -1 arrives as 0, while the valid index 2 is unchanged. The same holds for the
        // -3 in the vertex map below.
        EXPECT_EQ(pTopology->UVWTriIndex[0], 0u);
        EXPECT_EQ(pTopology->UVWTriIndex[2], 2u);
        ASSERT_EQ(pTopology->VertexUVWMap.GetCount(), 2u);
        EXPECT_EQ(pTopology->VertexUVWMap[1], 0u);
    }
    // Every channel of the old layout gets a topology of its own.
    CMemoryObjectStream kStream(250, CBytes().Append(OldBody(true)).Append(OldBody(true)));
    KT::CUvwMap kFirst;
    KT::CUvwMap kSecond;
    KT::LoadContext kContext;
    ASSERT_EQ(kFirst.Load(&kStream, &kContext, nullptr), KTS_OK);
    ASSERT_EQ(kSecond.Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_NE(kFirst.GetUvwMapData(), kSecond.GetUvwMapData());
}

// Cuts the current layout and the old one short. The current body has two coordinates, so cuts can
// fall inside the array as well as inside the counts and the id.
TEST(UvwMap, EveryTruncationFails)
{
    const auto fnCreate = [] { return new KT::CUvwMap(); };
    KT::CUvwMap kChannel;
    ASSERT_EQ(kChannel.UVW.Set(2, nullptr), KTS_OK);
    CMemoryObjectStream kStream;
    ASSERT_EQ(kChannel.Save(&kStream), KTS_OK);
    ExpectEveryTruncationFails(302, Body(kStream.GetBytes()), fnCreate);
    ExpectEveryTruncationFails(250, OldBody(true), fnCreate);
}

// Counts come from the file and must be checked before they size an array. The limit shown by the
// rows is a byte size that fits 32 bits: 0x15555555 coordinates of 12 bytes take 0xFFFFFFFC bytes
// and pass the check, while one more takes 0x100000008 and is refused.
TEST(UvwMap, RefusesCountsLargerThanARecord)
{
    struct Case
    {
        const char* name;
        int32_t classVersion;
        std::vector<uint8_t> fields;
        KT::Result expected;
    };
    // In the third row 3 * 0x55555556 is 0x100000002, which would wrap to 2 in 32 bits and look
    // harmless. Rows with flag 0 allocate nothing; those that expect a short read pass the count
    // check and then run out of bytes at the next field. The last row is a complete record and
    // loads.
    const Case kCases[] = {
        {"coordinates of 4 GiB", 201, CBytes().U32(0x15555556u), KTE_INVALIDDATA},
        {"coordinates without data", 201, CBytes().U32(0x15555555u), CMemoryObjectStream::kShortRead},
        {"old: a wrapped 3n of triangle indices", 200, CBytes().U32(0).U32(0).U32(0x55555556u).U32(1), KTE_INVALIDDATA},
        {"old: absent triangle indices beyond a record", 200, CBytes().U32(0).U32(0).U32(0x55555556u).U32(0),
         KTE_INVALIDDATA},
        {"old: absent triangle indices size nothing", 200, CBytes().U32(0).U32(0).U32(0x15555555u).U32(0),
         CMemoryObjectStream::kShortRead},
        {"old: vertex map of 4 GiB", 200, CBytes().U32(0).U32(0).U32(0).U32(0).U32(0x40000000u).U32(1),
         KTE_INVALIDDATA},
        {"old: absent coordinates size nothing", 200, CBytes().U32(0xFFFFFFFFu).U32(0),
         CMemoryObjectStream::kShortRead},
        {"old: absent index blocks size nothing", 200,
         CBytes().U32(0).U32(0).U32(0x15555555u).U32(0).U32(0x3FFFFFFFu).U32(0), KTS_OK},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CBytes b;
        // A valid base part comes first, so the load reaches the fields of the row.
        CurrentNerithPart(b, 1, "c");
        b.Append(c.fields);
        CMemoryObjectStream kStream(302, b);
        kStream.SetStoredClassVersion(KT::g_kCUvwMapInfo, c.classVersion);
        KT::CUvwMap kChannel;
        KT::LoadContext kContext;
        EXPECT_EQ(kChannel.Load(&kStream, &kContext, nullptr), c.expected);
        EXPECT_TRUE(kChannel.UVW.IsEmpty());
        // A load may stop before or after it makes a topology, so both outcomes are accepted, but
        // a topology that exists must have empty arrays.
        if (kChannel.GetUvwMapData()) {
            EXPECT_TRUE(kChannel.GetUvwMapData()->UVWTriIndex.IsEmpty());
            EXPECT_TRUE(kChannel.GetUvwMapData()->VertexUVWMap.IsEmpty());
        }
    }
}

TEST(UvwMap, ResolveTakesOnlyATopology)
{
    KT::CUvwMap kChannel;
    CMemoryObjectStream kOut;
    ASSERT_EQ(kChannel.Save(&kOut), KTS_OK);
    std::vector<uint8_t> kBody = Body(kOut.GetBytes());
    KT::CUvwMap kNotATopology;
    CMemoryObjectStream kIn(302, kBody);
    kIn.AddKnownObject(0, &kNotATopology);
    KT::CUvwMap kLoaded;
    KT::LoadContext kContext;
    ASSERT_EQ(kLoaded.Load(&kIn, &kContext, nullptr), KTS_OK);
    // The topology id is the last field of the record and so the last one queued. Changing it to
    // 0x77 makes it name an object that exists but has the wrong class: the resolve succeeds and
    // the pointer stays null.
    kContext.ids[kContext.ids.GetCount() - 1] = 0x77;
    kIn.AddKnownObject(0x77, &kNotATopology);
    ASSERT_EQ(kLoaded.ResolveReferences(&kIn, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kLoaded.GetUvwMapData(), nullptr);
}

TEST(UvwMap, CloneCopyAndWalks)
{
    CRefPtr<KT::CUvwMapData> spTopology = MakeTopology();
    CRefPtr<KT::CUvwMap> spFirst = MakeChannel(L"first", {{1, 2, 3}}, spTopology.Get());
    CRefPtr<KT::CUvwMap> spSecond = MakeChannel(L"second", {}, spTopology.Get());

    // A plain Clone copies the coordinates and drops the topology. Only CloneWithMap carries it
    // over.
    CRefPtr<KT::CBase> spPlain;
    ASSERT_EQ(spFirst->Clone(spPlain), KTS_OK);
    EXPECT_EQ(static_cast<KT::CUvwMap*>(spPlain.Get())->GetUvwMapData(), nullptr);
    EXPECT_EQ(static_cast<KT::CUvwMap*>(spPlain.Get())->UVW[0], (CVector3<float>{1, 2, 3}));

    // The shared map remembers what was cloned already. The first call clones the topology and the
    // second finds it there, so both clones point to one new topology, as their sources share one.
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spFirstClone;
    CRefPtr<KT::CBase> spSecondClone;
    ASSERT_EQ(spFirst->CloneWithMap(spFirstClone, kMap, nullptr), KTS_OK);
    ASSERT_EQ(spSecond->CloneWithMap(spSecondClone, kMap, nullptr), KTS_OK);
    KT::CUvwMapData* pClonedTopology = static_cast<KT::CUvwMap*>(spFirstClone.Get())->GetUvwMapData();
    ASSERT_NE(pClonedTopology, nullptr);
    EXPECT_NE(pClonedTopology, spTopology.Get());
    EXPECT_EQ(static_cast<KT::CUvwMap*>(spSecondClone.Get())->GetUvwMapData(), pClonedTopology);
    EXPECT_EQ(pClonedTopology->UVWTriIndex.GetCount(), 3u);

    // CopyTo from an empty channel clears the coordinates and keeps the target's topology.
    CRefPtr<KT::CUvwMapData> spOwn = MakeTopology();
    CRefPtr<KT::CUvwMap> spTarget = MakeChannel(L"target", {{5, 5, 5}}, spOwn.Get());
    KT::ReplacedList kReplaced;
    ASSERT_EQ(spSecond->CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);
    EXPECT_TRUE(spTarget->UVW.IsEmpty());
    EXPECT_EQ(spTarget->GetUvwMapData(), spOwn.Get());
    EXPECT_EQ(spFirst->CopyTo(spOwn.Get(), kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(spFirst->CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);

    // A channel without a topology still reports its slot to the callback, as null, yet does not
    // count as having references.
    KT::CUvwMap kBare;
    CRecordingReferenceCallback kCallback;
    kBare.ForEachReference(&kCallback);
    ASSERT_FALSE(kCallback.GetCalls().empty());
    EXPECT_EQ(kCallback.GetCalls()[0].first, nullptr);
    EXPECT_FALSE(kBare.HasReferences());
    EXPECT_TRUE(spFirst->HasReferences());

    // Marking and searching both have to pass from the channel into its topology: the id and the
    // name asked for are those of the topology.
    EXPECT_TRUE(spFirst->MarkByUniqueId({spTopology->GetUniqueId()}));
    EXPECT_TRUE(spTopology->Marked);
    EXPECT_EQ(
        spFirst->FindObject(
            L"topology", [](const std::wstring& a, const std::wstring& b) { return a == b; }, nullptr, false, false),
        spTopology.Get());

    // Only the first five lines are compared: the channel's own group comes before that of its
    // base, whose members are not the subject here.
    CRecordingMemberVisitor kVisitor;
    spFirst->DescribeMembers(&kVisitor);
    EXPECT_EQ(std::vector<std::wstring>(kVisitor.GetLines().begin(), kVisitor.GetLines().begin() + 5),
              (std::vector<std::wstring>{L"BeginGroup CUvwMap Member", L"Enter", L"AddVector3Buffer UVW rw", L"Leave",
                                         L"BeginGroup CNerith Member"}));
}

} // namespace
