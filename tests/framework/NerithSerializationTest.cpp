/*
 * Checks how a CNerith is written, read back and linked to its custom data and two controller
 * chains. Loading happens in two phases: Load reads the record and queues the saved ids in the
 * context, then ResolveReferences takes the ids from that queue in the same order and turns them
 * into pointers. Both phases must agree on how many ids each stored version holds, or the next
 * object would read the wrong ones. The tests use byte streams in memory, with hand-written
 * records for old layouts, and finish with complete graphs and stored files.
 */
#include "framework/fixtures/ControllerChain.h"
#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace KTTest;

namespace {

TEST(NerithSerialization, SavesTheControllerIdsAfterTheBasePart)
{
    ControllerFixture kFixture;
    // One controller in each chain, so that the two head ids in the record differ and a swap would
    // show.
    kFixture.SetSecondHead("C");
    kFixture.AddChain({"A"});
    kFixture.spObject->Name = L"ab";
    CMemoryObjectStream kStream;
    ASSERT_EQ(kFixture.spObject->Save(&kStream), KTS_OK);
    // The size field counts the bytes after it: 24 for the object id, the name and the custom data
    // id, plus 16 for the two controller ids. A custom data id of 0 means there is none.
    const std::vector<uint8_t> kExpected = CBytes()
                                               .I64(KT::g_kCNerithInfo.classId)
                                               .U32(24 + 16)
                                               .U64(kFixture.spObject->GetUniqueId())
                                               .WideString("ab")
                                               .U64(0)
                                               .U64(kFixture.Control("A")->GetUniqueId())
                                               .U64(kFixture.Control("C")->GetUniqueId());
    EXPECT_EQ(kStream.GetBytes(), kExpected);
    // The reported save size covers the whole record, including the class id and the size field.
    EXPECT_EQ(kStream.GetBytes().size(), kFixture.spObject->GetSaveSize());

    // Fails the first eight writes one at a time. An error at any of these points must come back
    // from Save unchanged.
    for (uint64_t nWrite = 0; nWrite < 8; ++nWrite) {
        SCOPED_TRACE(nWrite);
        CMemoryObjectStream kFailing;
        kFailing.FailWriteAt(nWrite, KTE_IOFAIL);
        EXPECT_EQ(kFixture.spObject->Save(&kFailing), KTE_IOFAIL);
    }
}

TEST(NerithSerialization, CollectsTheObjectThenItsCustomDataThenBothChains)
{
    ControllerFixture kFixture;
    kFixture.SetSecondHead("C");
    kFixture.AddChain({"A"});
    CRefPtr<CTestCustomData> spData = new CTestCustomData();
    ASSERT_EQ(kFixture.spObject->AddCustomData(spData.Get(), false), KTS_OK);
    CMemoryObjectStream kStream;
    EXPECT_EQ(kFixture.spObject->CollectForSave(&kStream, nullptr), KTS_OK);
    // Collecting the same object again reports KTS_FALSE and adds nothing, which keeps shared
    // objects from being saved twice.
    EXPECT_EQ(kFixture.spObject->CollectForSave(&kStream, nullptr), KTS_FALSE);
    const std::vector<KT::CBase*> kExpected = {kFixture.spObject.Get(), spData.Get(), kFixture.Control("A"),
                                               kFixture.Control("C")};
    EXPECT_EQ(kStream.GetAddedObjects(), kExpected);
}

// Saved ids of the objects a stored CNerith part refers to.
constexpr uint64_t kFirstId = 11;
constexpr uint64_t kSecondId = 12;
constexpr uint64_t kDataId = 13;
// An id queued by the object loaded next; no resolve of this object may take it.
constexpr uint64_t kNextObjectsId = 999;

// One stored layout: the bytes of the record, the ids Load must queue in order, and the references
// that must be set after resolving.
struct VersionCase
{
    const char* label;
    int32_t fileVersion;
    int32_t baseVersion; // stream table entries for current-layout files (0: compiled version)
    int32_t nerithVersion;
    std::vector<uint8_t> bytes;
    KT::Result expected;
    // The expected queue after Load, in reading order. It stays empty when the load is refused.
    std::vector<uint64_t> ids;
    bool first;
    bool second;
    bool data;
};

// The position of the custom data id depends on the version. In base version 202 it follows the
// name; in the older layouts that have one it comes after the controller ids. Files in the current
// layout take class versions from the stream's table, while legacy records carry a pair of numbers
// before each part. Versions 2.00 and below use 32-bit ids, and the 8-bit files have no version
// pairs at all.
TEST(NerithSerialization, LoadAndResolveAgreeForEveryStoredVersion)
{
    // clang-format off
    const VersionCase kCases[] = {
        {"current 202/202", 302, 0, 0,
         CBytes().U64(77).WideString("n").U64(kDataId).U64(kFirstId).U64(kSecondId), KTS_OK,
         {kDataId, kFirstId, kSecondId}, true, true, true},
        {"current, CNerith 201 carries the custom data", 302, 201, 201,
         CBytes().U64(77).WideString("n").U64(kFirstId).U64(kSecondId).U64(kDataId), KTS_OK,
         {kFirstId, kSecondId, kDataId}, true, true, true},
        {"current, both parts carry custom data", 302, 202, 201,
         CBytes().U64(77).WideString("n").U64(0).U64(kFirstId).U64(kSecondId).U64(kDataId), KTS_OK,
         {0, kFirstId, kSecondId, kDataId}, true, true, true},
        {"current, CNerith 100 still takes three ids", 302, 201, 100,
         CBytes().U64(77).WideString("n").U64(kFirstId).U64(kSecondId).U64(kDataId), KTS_OK,
         {kFirstId, kSecondId, kDataId}, true, true, true},
        {"legacy 2.02/2.02", 301, 0, 0,
         CBytes().I32(2).I32(2).U64(77).WideString("n").I32(2).I32(2).U64(kFirstId).U64(kSecondId).U64(kDataId),
         KTS_OK, {kFirstId, kSecondId, kDataId}, true, true, true},
        {"legacy 2.01/2.01", 250, 0, 0,
         CBytes().I32(2).I32(1).U64(77).WideString("n").I32(2).I32(1).U64(kFirstId).U64(kSecondId).U64(kDataId),
         KTS_OK, {kFirstId, kSecondId, kDataId}, true, true, true},
        {"legacy 2.00: 32-bit ids", 200, 0, 0,
         CBytes().I32(2).I32(0).U32(77).WideString("n").I32(2).I32(0).U32(kFirstId).U32(kSecondId).U32(kDataId),
         KTS_OK, {kFirstId, kSecondId, kDataId}, true, true, true},
        {"legacy 1.01", 250, 0, 0,
         CBytes().I32(1).I32(1).U32(77).WideString("n").I32(1).I32(1).U32(kFirstId).U32(kSecondId).U32(kDataId),
         KTS_OK, {kFirstId, kSecondId, kDataId}, true, true, true},
        {"legacy 1.00: first controller only", 250, 0, 0,
         CBytes().I32(1).I32(0).U32(77).WideString("n").I32(1).I32(0).U32(kFirstId), KTS_OK, {kFirstId}, true,
         false, false},
        {"8-bit file 150", 150, 0, 0, CBytes().U32(77).NarrowString("n").U32(kFirstId).U32(kSecondId).U32(kDataId),
         KTS_OK, {kFirstId, kSecondId, kDataId}, true, true, true},
        {"8-bit file 100: first controller only", 100, 0, 0, CBytes().U32(77).NarrowString("n").U32(kFirstId), KTS_OK,
         {kFirstId}, true, false, false},
        {"legacy CNerith 2.03 is newer than the code", 250, 0, 0,
         CBytes().I32(2).I32(2).U64(77).WideString("n").I32(2).I32(3).U64(kFirstId), KTE_NEWERVERSION, {}, false,
         false, false},
    };
    // clang-format on
    for (const VersionCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        // Zero leaves the stream's default in place, so such a case runs with the compiled version
        // of the class.
        if (kCase.baseVersion)
            kStream.SetStoredClassVersion(KT::g_kCBaseInfo, kCase.baseVersion);
        if (kCase.nerithVersion)
            kStream.SetStoredClassVersion(KT::g_kCNerithInfo, kCase.nerithVersion);
        // All three objects are registered even for layouts that name just one of them, so a
        // reference that stays null was not stored, rather than not found.
        CRefPtr<CTestControl> spFirst = new CTestControl("first", nullptr);
        CRefPtr<CTestControl> spSecond = new CTestControl("second", nullptr);
        CRefPtr<CTestCustomData> spData = new CTestCustomData();
        kStream.AddKnownObject(kFirstId, spFirst.Get());
        kStream.AddKnownObject(kSecondId, spSecond.Get());
        kStream.AddKnownObject(kDataId, spData.Get());

        CTestNerith kObject;
        KT::LoadContext kContext;
        ASSERT_EQ(kObject.Load(&kStream, &kContext, nullptr), kCase.expected);
        // When both parts carry custom data, the queue is 0, 11, 12, 13: the 0 from the base part
        // is queued too, and the later 13 supplies the object. For the version that is too new,
        // the check fails before any controller id is queued.
        EXPECT_EQ(std::vector<uint64_t>(kContext.ids.begin(), kContext.ids.end()), kCase.ids);
        if (!KTOK(kCase.expected))
            continue;
        EXPECT_EQ(kObject.Name, L"n");
        // The whole record must be consumed, otherwise the next record would start at the wrong
        // byte.
        EXPECT_EQ(kStream.GetReadPosition(), kCase.bytes.size());

        // Stands in for the next object's id. Resolving must stop before it: after three queued
        // ids the read index is 3, although the queue now holds four.
        ASSERT_EQ(kContext.ids.Add(kNextObjectsId), KTS_OK);
        EXPECT_EQ(kObject.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kContext.readIndex, kCase.ids.size()) << "exactly the ids this object queued";
        EXPECT_EQ(kObject.GetFirstController(), kCase.first ? spFirst.Get() : nullptr);
        EXPECT_EQ(kObject.GetSecondController(), kCase.second ? spSecond.Get() : nullptr);
        EXPECT_EQ(kObject.GetCustomData(), kCase.data ? spData.Get() : nullptr);
        // Each stored id was known or zero, so nothing may be left waiting.
        EXPECT_TRUE(kStream.GetPendingReferences().empty());
    }
}

TEST(NerithSerialization, ResolveChecksClassesAndQueuesUnknownCustomData)
{
    struct Case
    {
        const char* label;
        int32_t fileVersion;
        std::vector<uint8_t> bytes;
        bool pending;
    };
    // First controller id 21 names an object that is not a controller; second id 22 and
    // custom-data id 23 are unknown.
    // clang-format off
    const Case kCases[] = {
        {"current layout", 302, CBytes().U64(77).WideString("n").U64(23).U64(21).U64(22), true},
        {"legacy layout", 250,
         CBytes().I32(2).I32(2).U64(77).WideString("n").I32(2).I32(2).U64(21).U64(22).U64(23), true},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        // Known to the stream but of the wrong class, so the lookup succeeds and the class check
        // has to reject it.
        CRefPtr<CTestNerith> spNotAController = new CTestNerith();
        kStream.AddKnownObject(21, spNotAController.Get());
        ControllerFixture kFixture;
        // The object starts out with a controller. The null check below therefore shows that
        // loading replaces the old chain even when the new id cannot be used.
        kFixture.AddChain({"A"});
        KT::LoadContext kContext;
        ASSERT_EQ(kFixture.spObject->Load(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kFixture.spObject->ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kFixture.spObject->GetFirstController(), nullptr);
        EXPECT_EQ(kFixture.spObject->GetSecondController(), nullptr);
        ASSERT_EQ(kStream.GetPendingReferences().size(), 1u) << "only custom data is queued";
        // The entry pairs the missing id with the object that waits for it, so that it can be
        // linked later.
        EXPECT_EQ(kStream.GetPendingReferences()[0].first, 23u);
        EXPECT_EQ(kStream.GetPendingReferences()[0].second, kFixture.spObject.Get());
    }
}

TEST(NerithSerialization, FailuresStopTheLoad)
{
    // A factory rather than one object, so that the truncation helper can make new objects for its
    // attempts.
    const auto fnCreate = [] { return CRefPtr<KT::CBase>(new CTestNerith()); };
    const std::vector<uint8_t> kBytes = CBytes().U64(77).WideString("n").U64(0).U64(1).U64(2);
    // The three calls cover the current layout, the legacy layout with version pairs and the 8-bit
    // layout, since each is read along a different path.
    ExpectEveryTruncationFails(302, kBytes, fnCreate);
    ExpectEveryTruncationFails(250, CBytes().I32(2).I32(2).U64(77).WideString("n").I32(2).I32(2).U64(1).U64(2).U64(3),
                               fnCreate);
    ExpectEveryTruncationFails(150, CBytes().U32(77).NarrowString("n").U32(1).U32(2).U32(3), fnCreate);
    CMemoryObjectStream kRefusing(302, kBytes);
    // 77 is the object's own saved id. When the stream refuses it, the error passes through Load,
    // and the custom data and controller ids that follow are never queued.
    kRefusing.RefuseId(77);
    CTestNerith kObject;
    KT::LoadContext kContext;
    EXPECT_EQ(kObject.Load(&kRefusing, &kContext, nullptr), KTE_BADCLASSID);
    EXPECT_TRUE(kContext.ids.IsEmpty());
}

TEST(NerithSerialization, RoundTripsAGraph)
{
    ControllerFixture kFixture;
    kFixture.SetSecondHead("C");
    kFixture.AddChain({"A"});
    kFixture.Control("A")->Name = L"a";
    kFixture.Control("C")->Name = L"c";
    CRefPtr<CTestCustomData> spData = new CTestCustomData(L"data");
    ASSERT_EQ(kFixture.spObject->AddCustomData(spData.Get(), false), KTS_OK);
    CMemoryObjectStream kOut;
    // Only the root is passed in. Its custom data and controllers reach the stream by being
    // collected from it.
    ASSERT_EQ(SaveObjects(kOut, {kFixture.spObject.Get()}), KTS_OK);

    CMemoryObjectStream kIn(302, kOut.GetBytes());
    LoadedFile kFile = LoadFile(kIn, CreateTestObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    // The records follow the collecting order: the object, its custom data, controller A, then
    // controller C. The indexes used below rely on this.
    ASSERT_EQ(kFile.objects.size(), 4u);
    auto* pLoaded = static_cast<KT::CNerith*>(kFile.objects[0].Get());
    EXPECT_EQ(pLoaded->Name, L"object");
    EXPECT_EQ(pLoaded->GetCustomData(), kFile.objects[1].Get());
    EXPECT_EQ(pLoaded->GetFirstController(), kFile.objects[2].Get());
    EXPECT_EQ(pLoaded->GetSecondController(), kFile.objects[3].Get());
    EXPECT_EQ(pLoaded->GetFirstController()->Name, L"a");
    // Each record must read exactly as many bytes as its size field announces.
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    // After the whole file is resolved the queue must be used up, with no id skipped or left over.
    EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
}

// The golden files hold, per stored layout, a CNerith "golden" whose custom data is a
// CCustomData "note" and whose first controller is a CControl "drive", in that record order.
TEST(NerithSerialization, LoadsTheGoldenFiles)
{
    struct Case
    {
        const char* file;
        int32_t fileVersion;
    };
    // clang-format off
    const Case kCases[] = {
        {"nerith_v150.bin", 150},
        {"nerith_v250.bin", 250},
        {"nerith_v302.bin", 302},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.file);
        // Binary mode keeps the platform from translating line-end bytes inside the records.
        std::ifstream kFileStream(std::string(QVGOZ_TEST_DATA_DIR) + "/framework/" + kCase.file, std::ios::binary);
        ASSERT_TRUE(kFileStream);
        // The extra parentheses around the first iterator make this a variable; without them it
        // would be parsed as a function declaration.
        std::vector<uint8_t> kBytes((std::istreambuf_iterator<char>(kFileStream)), std::istreambuf_iterator<char>());
        CMemoryObjectStream kStream(kCase.fileVersion, kBytes);
        LoadedFile kFile = LoadFile(kStream, CreateTestObject);
        ASSERT_EQ(kFile.result, KTS_OK);
        ASSERT_EQ(kFile.objects.size(), 3u);
        auto* pObject = static_cast<KT::CNerith*>(kFile.objects[0].Get());
        EXPECT_EQ(pObject->Name, L"golden");
        // Asserted, not just expected, because the next line dereferences the pointer. The
        // controller below is handled in the same way.
        ASSERT_EQ(pObject->GetCustomData(), kFile.objects[1].Get());
        EXPECT_EQ(pObject->GetCustomData()->Name, L"note");
        ASSERT_EQ(pObject->GetFirstController(), kFile.objects[2].Get());
        EXPECT_EQ(pObject->GetFirstController()->Name, L"drive");
        // No stored layout here has a second controller, so its id must resolve to null and not to
        // a leftover from the queue.
        EXPECT_EQ(pObject->GetSecondController(), nullptr);
        EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
        EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
    }
}

} // namespace
