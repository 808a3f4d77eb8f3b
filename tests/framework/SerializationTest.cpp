/*
 * Exercises the free read and write functions for class versions, counted lists, wide strings and
 * object references. A test lays out input bytes with CBytes, wraps them in a CMemoryObjectStream
 * of a chosen file version, calls the function and checks its result together with what it left in
 * the list, the stream or the LoadContext. Object ids go through two steps: reading appends them
 * to the context's ids, and ResolveObjectReference later takes them from there in the same order.
 * Data that ends too early has to come back as the stream's own kShortRead.
 */
#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/TestObjects.h"

#include "framework/ClassRecords.h"
#include "framework/Serialization.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

// Twelve bytes without padding, so entries map onto runs of three U32 values: from the values 1 to
// 6 the second entry gets a = 4 and c = 6.
struct Record12
{
    uint32_t a, b, c;
};

std::vector<uint64_t> Ids(const KT::LoadContext& kContext)
{
    return std::vector<uint64_t>(kContext.ids.begin(), kContext.ids.end());
}

TEST(Serialization, ReadClassVersionRecordsWhatTheFileSays)
{
    struct Case
    {
        const char* label;
        // Below 200 no version record is read: the first row succeeds on empty bytes.
        int32_t fileVersion;
        std::vector<uint8_t> bytes;
        KT::Result expected;
        int32_t recorded; // 0: nothing recorded
    };
    // A version record is major then minor, joined as major * 100 + minor, so 2 and 1 give 201.
    // Two rows depend on doing this in more than 32 bits: 0x7FFFFFFF * 100 would wrap to -100,
    // which the negative row shows is accepted, and -42949670 * 100 + 300 = -4294966700 would be
    // cut to 596 and reported as newer.
    const Case kCases[] = {
        {"below 200 the file version counts", 150, {}, KTS_OK, 150},
        {"a version record", 250, CBytes().I32(2).I32(1), KTS_OK, 201},
        {"the code's own version", 301, CBytes().I32(2).I32(2), KTS_OK, 202},
        {"newer than the code", 250, CBytes().I32(2).I32(3), KTE_NEWERVERSION, 0},
        {"a huge major does not wrap", 250, CBytes().I32(0x7FFFFFFF).I32(0), KTE_NEWERVERSION, 0},
        {"a version below the 32-bit range is not cut to a newer one", 250, CBytes().I32(-42949670).I32(300),
         KTE_INVALIDDATA, 0},
        {"a negative version within the range", 250, CBytes().I32(-1).I32(0), KTS_OK, -100},
        {"truncated record", 250, CBytes().I32(2), CMemoryObjectStream::kShortRead, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CMemoryObjectStream kStream(kCase.fileVersion, kCase.bytes);
        EXPECT_EQ(KT::ReadClassVersion(KT::g_kCBaseInfo, &kStream), kCase.expected);
        // Works as a flag because -100 is nonzero too; a refused or truncated record must not set
        // any class version on the stream.
        if (kCase.recorded) {
            ASSERT_EQ(kStream.GetSetClassVersionCalls().size(), 1u);
            EXPECT_EQ(kStream.GetSetClassVersionCalls()[0].second, kCase.recorded);
        } else {
            EXPECT_TRUE(kStream.GetSetClassVersionCalls().empty());
        }
    }
}

TEST(Serialization, CountedListsReadTheirEntries)
{
    {
        CMemoryObjectStream kStream(302, CBytes().U32(3).U32(7).U32(8).U32(9));
        KT::CArrayList<uint32_t> kList;
        ASSERT_EQ(KT::ReadCountedUInt32List(&kStream, kList), KTS_OK);
        EXPECT_EQ(std::vector<uint32_t>(kList.begin(), kList.end()), std::vector<uint32_t>({7, 8, 9}));
        EXPECT_EQ(kStream.GetReadCount(), 4u) << "one read per value";
    }
    {
        CMemoryObjectStream kStream(302, CBytes().U32(0));
        KT::CArrayList<uint32_t> kList;
        // An entry from before the call shows whether a zero count clears the list.
        ASSERT_EQ(kList.Add(5), KTS_OK);
        ASSERT_EQ(KT::ReadCountedUInt32List(&kStream, kList), KTS_OK);
        EXPECT_EQ(kList.GetCount(), 1u) << "a count of 0 leaves the list unchanged";
    }
    {
        CMemoryObjectStream kStream(302, CBytes().U32(2).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6));
        KT::CArrayList<Record12> kList;
        ASSERT_EQ(KT::ReadCountedRecords12(&kStream, kList), KTS_OK);
        ASSERT_EQ(kList.GetCount(), 2u);
        EXPECT_EQ(kList[1].a, 4u);
        EXPECT_EQ(kList[1].c, 6u);
    }
    {
        // The null id 0 takes a list slot and a context entry as well; dropping it would shift
        // later ids against their slots.
        CMemoryObjectStream kStream(302, CBytes().U32(2).U64(31).U64(0));
        KT::LoadContext kContext;
        KT::CArrayList<CRefPtr<KT::CBase>> kList;
        ASSERT_EQ(KT::ReadCountedObjectIds(&kStream, &kContext, kList), KTS_OK);
        EXPECT_EQ(kList.GetCount(), 2u);
        EXPECT_EQ(Ids(kContext), std::vector<uint64_t>({31, 0}));
    }
    {
        // Three inner lists of 2, 0 and 1 ids; the context gets them as one flat run, so only the
        // inner counts tell which list an id belongs to.
        CMemoryObjectStream kStream(302, CBytes().U32(3).U32(2).U64(41).U64(42).U32(0).U32(1).U64(43));
        KT::LoadContext kContext;
        KT::CArrayList<KT::CArrayList<CRefPtr<KT::CBase>>> kLists;
        ASSERT_EQ(KT::ReadCountedUInt64Lists(&kStream, &kContext, kLists), KTS_OK);
        ASSERT_EQ(kLists.GetCount(), 3u);
        EXPECT_EQ(kLists[0].GetCount(), 2u);
        EXPECT_EQ(kLists[1].GetCount(), 0u);
        EXPECT_EQ(kLists[2].GetCount(), 1u);
        EXPECT_EQ(Ids(kContext), std::vector<uint64_t>({41, 42, 43}));
        // The outer count takes 4 bytes, then each list a 4-byte count and 8 bytes per id: 4 + 20
        // + 4 + 12 = 40, the same length as the input above.
        EXPECT_EQ(KT::GetUInt64ListsSaveSize(kLists), 4u + (4 + 16) + 4 + (4 + 8));
        EXPECT_EQ(kStream.GetReadPosition(), kStream.GetBytes().size());
    }
}

TEST(Serialization, CorruptCountsFailAtTheShortRead)
{
    // Each count claims far more entries than the data holds; the read must fail with the
    // stream's result after at most one chunk, not reserve memory for the count.
    const std::vector<uint8_t> kHuge = CBytes().U32(0xFFFFFFFFu).U64(1).U64(2);
    {
        CMemoryObjectStream kStream(302, kHuge);
        KT::CArrayList<uint32_t> kList;
        EXPECT_EQ(KT::ReadCountedUInt32List(&kStream, kList), CMemoryObjectStream::kShortRead);
        EXPECT_LE(kList.GetCount(), KT::kStreamReadChunk);
    }
    {
        CMemoryObjectStream kStream(302, kHuge);
        KT::CArrayList<Record12> kList;
        EXPECT_EQ(KT::ReadCountedRecords12(&kStream, kList), CMemoryObjectStream::kShortRead);
        EXPECT_LE(kList.GetCount(), KT::kStreamReadChunk);
    }
    {
        CMemoryObjectStream kStream(302, kHuge);
        KT::LoadContext kContext;
        KT::CArrayList<CRefPtr<KT::CBase>> kList;
        EXPECT_EQ(KT::ReadCountedObjectIds(&kStream, &kContext, kList), CMemoryObjectStream::kShortRead);
        // Ids read before the failure stay in the context; nothing rolls them back.
        EXPECT_EQ(Ids(kContext), std::vector<uint64_t>({1, 2}));
        EXPECT_LE(kList.GetCount(), KT::kStreamReadChunk);
    }
    {
        // Both the outer and the first inner count are huge, so the inner read has to fail and its
        // result has to come out through the outer one.
        CMemoryObjectStream kStream(302, CBytes().U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U64(1));
        KT::LoadContext kContext;
        KT::CArrayList<KT::CArrayList<CRefPtr<KT::CBase>>> kLists;
        EXPECT_EQ(KT::ReadCountedUInt64Lists(&kStream, &kContext, kLists), CMemoryObjectStream::kShortRead);
        EXPECT_LE(kLists.GetCount(), KT::kStreamReadChunk);
    }
}

TEST(Serialization, ValidCountsAboveOneChunkLoadExactly)
{
    // Two full chunks and a partial one of 3, so the values must carry on across both chunk
    // borders; the exact count and the last value show that none was lost or repeated.
    const uint32_t nCount = KT::kStreamReadChunk * 2 + 3;
    CBytes kBytes;
    kBytes.U32(nCount);
    for (uint32_t i = 0; i < nCount; ++i)
        kBytes.U32(i * 3);
    CMemoryObjectStream kStream(302, kBytes);
    KT::CArrayList<uint32_t> kList;
    ASSERT_EQ(KT::ReadCountedUInt32List(&kStream, kList), KTS_OK);
    ASSERT_EQ(kList.GetCount(), nCount);
    EXPECT_EQ(kList[nCount - 1], (nCount - 1) * 3);

    std::wstring strLong(KT::kStreamReadChunk + 5, L'x');
    CTestBase kNamed(strLong.c_str());
    CMemoryObjectStream kOut;
    ASSERT_EQ(kNamed.Save(&kOut), KTS_OK);
    // Save puts a class id (8 bytes) and a record size (4 bytes) ahead of the body, while Load
    // starts at the body, so the first 12 bytes are dropped.
    CMemoryObjectStream kIn(302, std::vector<uint8_t>(kOut.GetBytes().begin() + 12, kOut.GetBytes().end()));
    CTestBase kLoaded;
    KT::LoadContext kContext;
    ASSERT_EQ(kLoaded.Load(&kIn, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kLoaded.Name, strLong);
}

// Names are UTF-16 units taken as they are: a name with unpaired surrogates loads unit
// for unit and saves back byte for byte; a character beyond 0xFFFF in memory saves as
// its surrogate pair.
TEST(Serialization, WideStringsKeepTheirUnits)
{
    struct CCase
    {
        const char* pszName;
        std::vector<uint16_t> kUnits;
    };
    const CCase kCases[] = {
        {"plain", {0x41, 0x42}},
        {"a lone high surrogate", {0x41, 0xD800, 0x42}},
        {"a lone low surrogate at the end", {0x41, 0xDFFF}},
        {"low before high", {0xDC00, 0xD800}},
        {"a valid pair", {0xD83D, 0xDE00}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CBytes kBytes;
        kBytes.U32(static_cast<uint32_t>(kCase.kUnits.size()));
        for (uint16_t nUnit : kCase.kUnits)
            kBytes.U8(static_cast<uint8_t>(nUnit & 0xFF)).U8(static_cast<uint8_t>(nUnit >> 8));
        CMemoryObjectStream kIn(302, kBytes);
        std::wstring strName;
        ASSERT_EQ(KT::ReadWStringFromStream(&kIn, strName), KTS_OK);
        // Each unit becomes one wchar_t; even the valid pair is not joined into one character.
        EXPECT_EQ(strName, std::wstring(kCase.kUnits.begin(), kCase.kUnits.end()));
        CMemoryObjectStream kOut;
        ASSERT_EQ(KT::WriteWStringToStream(&kOut, strName), KTS_OK);
        EXPECT_EQ(kOut.GetBytes(), kBytes.Get());
        EXPECT_EQ(KT::GetWStringSaveSize(strName), kBytes.Get().size());
    }

    CMemoryObjectStream kOut;
    // 0x1F600 - 0x10000 = 0xF600: the upper ten bits give 0xD800 + 0x3D = 0xD83D, the lower ten
    // 0xDC00 + 0x200 = 0xDE00. The stored count is 2 because it counts units, not characters.
    ASSERT_EQ(KT::WriteWStringToStream(&kOut, std::wstring(1, static_cast<wchar_t>(0x1F600))), KTS_OK);
    EXPECT_EQ(kOut.GetBytes(), (std::vector<uint8_t>{2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(KT::GetUtf16Length(std::wstring(1, static_cast<wchar_t>(0x1F600))), 2u);
}

TEST(Serialization, ResolveObjectReferenceChecksTheClass)
{
    CMemoryObjectStream kStream;
    CRefPtr<CTestControl> spControl = new CTestControl("c", nullptr);
    CRefPtr<CTestNerith> spOther = new CTestNerith();
    kStream.AddKnownObject(1, spControl.Get());
    kStream.AddKnownObject(2, spOther.Get());
    KT::LoadContext kContext;
    for (uint64_t nId : {1, 2, 3, 0})
        ASSERT_EQ(kContext.ids.Add(nId), KTS_OK);

    // Starts on another object so that the first step proves replacement; the second then starts
    // on spControl and proves that a class mismatch clears the reference.
    CRefPtr<KT::CControl> spReference = new CTestControl("old", nullptr);
    struct Step
    {
        const char* label;
        KT::CControl* expected;
    };
    const Step kSteps[] = {
        {"a controller is taken", spControl.Get()},
        {"another class counts as not found", nullptr},
        {"an unknown id", nullptr},
        {"the null id", nullptr},
    };
    // Each call consumes one id, in the order added: 1, 2, 3, 0. Not finding an object is still
    // KTS_OK.
    for (const Step& kStep : kSteps) {
        SCOPED_TRACE(kStep.label);
        ASSERT_EQ(KT::ResolveObjectReference(&kStream, &kContext, nullptr, spReference, KT::g_kCControlInfo), KTS_OK);
        EXPECT_EQ(spReference.Get(), kStep.expected);
    }
    // Neither the mismatch nor the unknown id is kept for a later resolve.
    EXPECT_TRUE(kStream.GetPendingReferences().empty());
    EXPECT_EQ(KT::ResolveObjectReference(&kStream, &kContext, nullptr, spReference, KT::g_kCControlInfo),
              KTE_INVALIDDATA)
        << "no id left";
}

} // namespace
