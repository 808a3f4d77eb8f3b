/*
 * Checks how the base object is written to and read from a stream, down to single bytes. Expected
 * or stored bytes are put together with CBytes and passed through CMemoryObjectStream, which also
 * records calls and can be told to fail or refuse. Loading has two steps: Load reads the object's
 * own fields and queues referenced ids in the LoadContext, and ResolveReferences later takes them
 * from there in order and turns them into links. The tests cover the current layout, the older
 * ones, broken input and a full round trip of two linked objects.
 */
#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

// Copies the queued ids into a standard vector so that they can be compared with the expected list
// in one step.
std::vector<uint64_t> Ids(const KT::LoadContext& kContext)
{
    return std::vector<uint64_t>(kContext.ids.begin(), kContext.ids.end());
}

TEST(BaseSerialization, SavesTheRecordByteForByte)
{
    CTestBase kObject(L"ab");
    CMemoryObjectStream kStream;
    ASSERT_EQ(kObject.Save(&kStream), KTS_OK);
    // The stored size of 24 counts what follows it: 8 bytes of id, 4 of name length, 4 for two
    // UTF-16 units and 8 for the custom-data id. The class id and the size itself add 12 more, 36
    // bytes in all.
    const std::vector<uint8_t> kExpected =
        CBytes().I64(KT::g_kCBaseInfo.classId).U32(24).U64(kObject.GetUniqueId()).WideString("ab").U64(0);
    EXPECT_EQ(kStream.GetBytes(), kExpected);
    EXPECT_EQ(kStream.GetBytes().size(), kObject.GetSaveSize());

    CTestBase kEmpty;
    CRefPtr<CTestCustomData> spData = new CTestCustomData();
    ASSERT_EQ(kEmpty.AddCustomData(spData.Get(), false), KTS_OK);
    CMemoryObjectStream kEmptyStream;
    ASSERT_EQ(kEmpty.Save(&kEmptyStream), KTS_OK);
    // An empty name still writes its length, so the size is 8 + 4 + 8 = 20. The last field holds
    // the id of the attached custom data instead of 0.
    const std::vector<uint8_t> kEmptyExpected =
        CBytes().I64(KT::g_kCBaseInfo.classId).U32(20).U64(kEmpty.GetUniqueId()).U32(0).U64(spData->GetUniqueId());
    EXPECT_EQ(kEmptyStream.GetBytes(), kEmptyExpected);
}

TEST(BaseSerialization, SavesNamesAsUtf16)
{
    // The first character takes one UTF-16 unit and the second a surrogate pair, D83D DE00, so the
    // length is 3 although there are two characters.
    CTestBase kObject(L"\u00e9\U0001F600");
    CMemoryObjectStream kStream;
    ASSERT_EQ(kObject.Save(&kStream), KTS_OK);
    EXPECT_EQ(kObject.GetSaveSize(), 32u + 2 * 3);
    EXPECT_EQ(kStream.GetBytes().size(), kObject.GetSaveSize());
    // The name starts after 8 bytes of class id, 4 of size and 8 of unique id, at offset 20. It
    // takes 4 bytes of length and 6 of text, up to offset 30.
    const std::vector<uint8_t> kName(kStream.GetBytes().begin() + 20, kStream.GetBytes().begin() + 30);
    const std::vector<uint8_t> kExpected = CBytes().U32(3).U8(0xE9).U8(0).U8(0x3D).U8(0xD8).U8(0x00).U8(0xDE);
    EXPECT_EQ(kName, kExpected);
}

TEST(BaseSerialization, EveryFailedWriteEndsTheSave)
{
    CTestBase kObject(L"ab");
    // Covers the six fields of the record: class id, size, unique id, name length, name text and
    // custom-data id.
    for (uint64_t nWrite = 0; nWrite < 6; ++nWrite) {
        SCOPED_TRACE(nWrite);
        CMemoryObjectStream kStream;
        kStream.FailWriteAt(nWrite, KTE_ACCESSDENIED);
        EXPECT_EQ(kObject.Save(&kStream), KTE_ACCESSDENIED);
        // The failed write is the last one tried, so nothing is written after an error.
        EXPECT_EQ(kStream.GetWriteCount(), nWrite + 1);
    }
}

TEST(BaseSerialization, CollectsEachObjectOnce)
{
    CTestBase kObject(L"a");
    CRefPtr<CTestCustomData> spData = new CTestCustomData();
    ASSERT_EQ(kObject.AddCustomData(spData.Get(), false), KTS_OK);
    CMemoryObjectStream kStream;
    EXPECT_EQ(kObject.CollectForSave(&kStream, nullptr), KTS_OK);
    EXPECT_EQ(kObject.CollectForSave(&kStream, nullptr), KTS_FALSE);
    const std::vector<KT::CBase*> kExpected = {&kObject, spData.Get()};
    EXPECT_EQ(kStream.GetAddedObjects(), kExpected);
    // The first call checks the object and its custom data. The second finds the object already
    // known and stops there, which makes three checks and not four.
    ASSERT_EQ(kStream.GetCheckIdCalls().size(), 3u);
    EXPECT_FALSE(kStream.GetCheckIdCalls()[0].withContext);
    EXPECT_EQ(kStream.GetCheckIdCalls()[0].id, kObject.GetUniqueId());
}

struct LoadCase
{
    const char* label;
    // Selects the layout. In the cases below, 302 and 900 use the current one, 200 to 301 begin
    // with a major and a minor number, and 150 and 199 have neither these nor wide names.
    int32_t fileVersion;
    int32_t tableVersion; // the stream's CBase version for current-layout files, 0 for none
    std::vector<uint8_t> bytes;
    KT::Result expected;
    std::wstring name;
    // 0 means that the calls to the id check are not examined, as for the version that is refused
    // before its id counts.
    uint64_t savedId;
    // The ids that Load queues for ResolveReferences. Version 202 queues its custom-data id even
    // when it is 0, so {0} and {} are different results.
    std::vector<uint64_t> ids;
    // Major times 100 plus minor: 2 and 1 give 201, 1 and 5 give 105. For 8-bit names it is the
    // file version itself.
    int32_t recordedVersion; // SetClassVersion of CBase, 0 for none
};

TEST(BaseSerialization, LoadsEveryStoredVersion)
{
    // clang-format off
    const LoadCase kCases[] = {
        {"current layout, version 202", 302, 202, CBytes().U64(77).WideString("ab").U64(5), KTS_OK, L"ab", 77, {5}, 0},
        {"current layout, newer file", 900, 202, CBytes().U64(77).WideString("").U64(0), KTS_OK, L"", 77, {0}, 0},
        {"current layout, version 201: no custom-data id", 302, 201, CBytes().U64(77).WideString("ab"), KTS_OK, L"ab",
         77, {}, 0},
        {"legacy 2.02", 301, 0, CBytes().I32(2).I32(2).U64(77).WideString("ab"), KTS_OK, L"ab", 77, {}, 202},
        {"legacy 2.01: 64-bit id", 250, 0, CBytes().I32(2).I32(1).U64(1ull << 40).WideString("x"), KTS_OK, L"x",
         1ull << 40, {}, 201},
        {"legacy 2.00: 32-bit id", 200, 0, CBytes().I32(2).I32(0).U32(78).WideString("ab"), KTS_OK, L"ab", 78, {}, 200},
        {"legacy 1.05: 32-bit id", 250, 0, CBytes().I32(1).I32(5).U32(78).WideString("ab"), KTS_OK, L"ab", 78, {}, 105},
        {"legacy 2.03 is newer than the code", 250, 0, CBytes().I32(2).I32(3).U64(77).WideString("ab"),
         KTE_NEWERVERSION, L"", 0, {}, 0},
        {"8-bit name below file version 200", 150, 0, CBytes().U32(79).NarrowString("ab"), KTS_OK, L"ab", 79, {}, 150},
        {"8-bit name ends at its first NUL", 199, 0, CBytes().U32(79).NarrowString(std::string("a\0b", 3)), KTS_OK,
         L"a", 79, {}, 199},
        {"8-bit name in the ANSI code page", 150, 0, CBytes().U32(79).NarrowString("\xc3\xa9"), KTS_OK, L"\u00e9", 79,
         {}, 150},
    };
    // clang-format on
    for (const LoadCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        if (kCase.tableVersion)
            kStream.SetStoredClassVersion(KT::g_kCBaseInfo, kCase.tableVersion);
        CTestBase kObject;
        KT::LoadContext kContext;
        EXPECT_EQ(kObject.Load(&kStream, &kContext, nullptr), kCase.expected);
        EXPECT_EQ(kObject.Name, kCase.name);
        EXPECT_EQ(Ids(kContext), kCase.ids);
        if (kCase.savedId) {
            ASSERT_EQ(kStream.GetCheckIdCalls().size(), 1u);
            EXPECT_EQ(kStream.GetCheckIdCalls()[0].id, kCase.savedId);
            EXPECT_TRUE(kStream.GetCheckIdCalls()[0].withContext);
        }
        // A refused version stops early, so the position is checked for successful loads only.
        // This also shows that an 8-bit name is consumed whole: "a\0b" yields the name "a", but
        // its three bytes are all read.
        if (KTOK(kCase.expected)) {
            EXPECT_EQ(kStream.GetReadPosition(), kCase.bytes.size()) << "the whole part is read";
        }
        if (kCase.recordedVersion) {
            ASSERT_EQ(kStream.GetSetClassVersionCalls().size(), 1u);
            EXPECT_EQ(kStream.GetSetClassVersionCalls()[0].first, &KT::g_kCBaseInfo);
            EXPECT_EQ(kStream.GetSetClassVersionCalls()[0].second, kCase.recordedVersion);
        } else {
            EXPECT_TRUE(kStream.GetSetClassVersionCalls().empty());
        }
    }
}

TEST(BaseSerialization, RefusedIdsFailTheLoad)
{
    // Each layout stores the id differently: at the start, behind the two version numbers, or at
    // the start with only 32 bits.
    struct Case
    {
        const char* label;
        int32_t fileVersion;
        std::vector<uint8_t> bytes;
    };
    // clang-format off
    const Case kCases[] = {
        {"current layout", 302, CBytes().U64(77).WideString("ab").U64(0)},
        {"legacy layout", 250, CBytes().I32(2).I32(2).U64(77).WideString("ab")},
        {"8-bit legacy layout", 150, CBytes().U32(77).NarrowString("ab")},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        kStream.RefuseId(77);
        CTestBase kObject;
        KT::LoadContext kContext;
        EXPECT_EQ(kObject.Load(&kStream, &kContext, nullptr), KTE_BADCLASSID);
        EXPECT_EQ(kObject.Name, L"") << "nothing is read after the refused id";
    }
}

TEST(BaseSerialization, EveryTruncationFailsCleanly)
{
    struct Case
    {
        const char* label;
        int32_t fileVersion;
        std::vector<uint8_t> bytes;
    };
    // clang-format off
    const Case kCases[] = {
        {"current layout", 302, CBytes().U64(77).WideString("abc").U64(9)},
        {"legacy layout", 250, CBytes().I32(2).I32(2).U64(77).WideString("abc")},
        {"8-bit legacy layout", 150, CBytes().U32(77).NarrowString("abc")},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        // The callback creates a new object on each call, so no attempt has to start from one that
        // a failed load has touched.
        ExpectEveryTruncationFails(kCase.fileVersion, kCase.bytes, [] { return CRefPtr<KT::CBase>(new CTestBase()); });
    }
}

TEST(BaseSerialization, CorruptLengthsFailAtTheShortRead)
{
    // A length of 0xFFFFFFFF is followed by only a few bytes. The expected code is the stream's
    // own short-read result, so the load has to get as far as reading. Reserving the claimed size
    // in advance would mean about 8 GB for the UTF-16 name.
    struct Case
    {
        const char* label;
        int32_t fileVersion;
        std::vector<uint8_t> bytes;
    };
    // clang-format off
    const Case kCases[] = {
        {"UTF-16 name", 302, CBytes().U64(77).U32(0xFFFFFFFFu).WideString("ab").U64(0)},
        {"8-bit name", 150, CBytes().U32(77).U32(0xFFFFFFFFu).NarrowString("ab")},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        // The object starts with a name, so that a partly read one would show up as a change.
        CTestBase kObject(L"kept");
        KT::LoadContext kContext;
        EXPECT_EQ(kObject.Load(&kStream, &kContext, nullptr), CMemoryObjectStream::kShortRead);
        EXPECT_EQ(kObject.Name, L"kept") << "a name is stored only after a complete read";
    }
}

TEST(BaseSerialization, FailedReadsArePassedOn)
{
    const std::vector<uint8_t> kBytes = CBytes().U64(77).WideString("ab").U64(9);
    // The four reads are the unique id, the name length, the name text and the custom-data id.
    for (uint64_t nRead = 0; nRead < 4; ++nRead) {
        SCOPED_TRACE(nRead);
        CMemoryObjectStream kStream(302, kBytes);
        kStream.FailReadAt(nRead, KTE_ACCESSDENIED);
        CTestBase kObject;
        KT::LoadContext kContext;
        EXPECT_EQ(kObject.Load(&kStream, &kContext, nullptr), KTE_ACCESSDENIED);
    }
}

struct ResolveCase
{
    const char* label;
    uint64_t customDataId;
    // Whether the stream can supply an object for the id when the reference is resolved.
    bool known;
    // Chooses the class of that object: custom data, or a plain base object that must not be
    // linked.
    bool customDataClass;
    bool headExpected;
    bool pendingExpected;
};

TEST(BaseSerialization, ResolvesTheCustomDataReference)
{
    // clang-format off
    const ResolveCase kCases[] = {
        {"no custom data", 0, false, true, false, false},
        {"known custom data", 40, true, true, true, false},
        {"unknown id becomes a pending reference", 41, false, true, false, true},
        {"an object of another class is not taken", 42, true, false, false, false},
    };
    // clang-format on
    for (const ResolveCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(302, CBytes().U64(77).WideString("a").U64(kCase.customDataId));
        CRefPtr<KT::CBase> spKnown;
        if (kCase.customDataClass)
            spKnown = new CTestCustomData();
        else
            spKnown = new CTestBase();
        if (kCase.known)
            kStream.AddKnownObject(kCase.customDataId, spKnown.Get());
        CTestBase kObject;
        // The object already has custom data before loading. The cases that expect none therefore
        // also show that the old link is dropped and does not survive the load.
        ASSERT_EQ(kObject.AddCustomData(new CTestCustomData(), false), KTS_OK);
        KT::LoadContext kContext;
        ASSERT_EQ(kObject.Load(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kObject.ResolveReferences(&kStream, &kContext, nullptr), KTS_FALSE);
        // One id is taken in each case, even when it is 0 or cannot be resolved. Otherwise the
        // objects that follow would read the wrong ids.
        EXPECT_EQ(kContext.readIndex, 1u);
        EXPECT_EQ(kObject.GetCustomData(), kCase.headExpected ? spKnown.Get() : nullptr);
        if (kCase.pendingExpected) {
            ASSERT_EQ(kStream.GetPendingReferences().size(), 1u);
            // A pending entry pairs the missing id with the object that waits for it.
            EXPECT_EQ(kStream.GetPendingReferences()[0].first, kCase.customDataId);
            EXPECT_EQ(kStream.GetPendingReferences()[0].second, &kObject);
        } else {
            EXPECT_TRUE(kStream.GetPendingReferences().empty());
        }
    }
}

TEST(BaseSerialization, LegacyPartsQueueNoIdsAndResolveTakesNone)
{
    for (int32_t nMinor : {0, 1, 2}) {
        SCOPED_TRACE(nMinor);
        // Minor version 0 stores a 32-bit id, 1 and 2 a 64-bit one. None of them stores a
        // custom-data id.
        CMemoryObjectStream kStream(250, nMinor == 0 ? CBytes().I32(2).I32(0).U32(77).WideString("a").Get()
                                                     : CBytes().I32(2).I32(nMinor).U64(77).WideString("a").Get());
        CTestBase kObject;
        KT::LoadContext kContext;
        ASSERT_EQ(kObject.Load(&kStream, &kContext, nullptr), KTS_OK);
        // Stands for the id of an object loaded later. If this object took it, the ids of all
        // following objects would be off by one.
        ASSERT_EQ(kContext.ids.Add(1234), KTS_OK) << "an id of the next object";
        EXPECT_EQ(kObject.ResolveReferences(&kStream, &kContext, nullptr), KTS_FALSE);
        EXPECT_EQ(kContext.readIndex, 0u) << "the next object's ids stay in place";
    }
}

// Without a Load before it there is no id to take, and the call has to report that instead of
// reading past the end of the queue.
TEST(BaseSerialization, ResolveWithoutQueuedIdsFails)
{
    CMemoryObjectStream kStream(302);
    CTestBase kObject;
    KT::LoadContext kContext;
    EXPECT_EQ(kObject.ResolveReferences(&kStream, &kContext, nullptr), KTE_INVALIDDATA);
}

TEST(BaseSerialization, RoundTripsThroughTheStream)
{
    CRefPtr<CTestBase> spObject = new CTestBase(L"object");
    CRefPtr<CTestCustomData> spData = new CTestCustomData(L"data");
    ASSERT_EQ(spObject->AddCustomData(spData.Get(), false), KTS_OK);
    CMemoryObjectStream kOut;
    // Only the owner is passed in. Its custom data reaches the file because collecting for a save
    // follows the link, and it comes second in the loaded list.
    ASSERT_EQ(SaveObjects(kOut, {spObject.Get()}), KTS_OK);

    CMemoryObjectStream kIn(302, kOut.GetBytes());
    LoadedFile kFile = LoadFile(kIn, CreateTestObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 2u);
    EXPECT_EQ(kFile.objects[0]->Name, L"object");
    EXPECT_EQ(kFile.objects[1]->Name, L"data");
    EXPECT_EQ(kFile.objects[0]->GetCustomData(), kFile.objects[1].Get());
    // Each object must read exactly as many bytes as its record announces. The sizes are converted
    // so that both sides have the same type.
    EXPECT_EQ(kFile.consumed, std::vector<uint64_t>(kFile.recordSizes.begin(), kFile.recordSizes.end()));
    // All queued ids have been used up, so none was left over or taken twice.
    EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
}

} // namespace
