/*
 * Checks how a counted array buffer resizes, fills, copies and empties itself. The count and the
 * source passed to one setter decide the outcome: nothing changes, the array is overwritten in
 * place, a new array takes over, or an impossible size leaves the buffer empty. Count, contents
 * and data pointer are compared together, because an empty buffer must also report a null pointer.
 */
#include "framework/Buffer.h"

#include "foundation/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using UIntBuffer = KT::CBuffer<unsigned int>;
using Vector3Buffer = KT::CBuffer<KT::CVector3<float>>;

// A 24-byte record whose first three words are what readers keep.
struct WideRecord
{
    uint32_t Index[3];
    uint8_t Rest[12];
};

// Copies the elements out so that they compare by value. An empty buffer gives null plus 0 at both
// ends, which is a valid empty range.
std::vector<unsigned int> Contents(const UIntBuffer& kBuffer)
{
    return std::vector<unsigned int>(kBuffer.GetData(), kBuffer.GetData() + kBuffer.GetCount());
}

} // namespace

TEST(BufferTest, SetResizesAndFills)
{
    const unsigned int kFirst[] = {1, 2, 3};
    const unsigned int kSecond[] = {7, 8, 9};
    struct Row
    {
        const char* name;
        uint64_t nStartCount; // filled with kFirst[0..n) before the step (0: empty)
        uint64_t nCount;
        const unsigned int* pSource;
        KT::Result expected;
        std::vector<unsigned int> contents;
        // False makes no claim about the address, because an allocator may hand out the same one
        // again.
        bool bSameArray; // the array of the filled buffer is reused
    };
    // Count 0 changes nothing and answers KTS_FALSE, even with a source given. For other counts a
    // null source means zeros, and the array is kept when the count stays the same.
    const Row rows[] = {
        {"count 0 on a filled buffer keeps it", 3, 0, kSecond, KTS_FALSE, {1, 2, 3}, true},
        {"count 0 on an empty buffer keeps it empty", 0, 0, nullptr, KTS_FALSE, {}, false},
        {"same count, null source zero-fills in place", 3, 3, nullptr, KTS_OK, {0, 0, 0}, true},
        {"same count, source overwrites in place", 3, 3, kSecond, KTS_OK, {7, 8, 9}, true},
        {"new count copies exactly count elements", 3, 2, kSecond, KTS_OK, {7, 8}, false},
        {"growing from empty", 0, 3, kSecond, KTS_OK, {7, 8, 9}, false},
        {"growing, null source gives zeros", 2, 3, nullptr, KTS_OK, {0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIntBuffer kBuffer;
        if (row.nStartCount) {
            ASSERT_EQ(kBuffer.Set(row.nStartCount, kFirst), KTS_OK);
        }
        // Taken before the step under test, so that an in-place fill can be told from a new array
        // with equal contents.
        const unsigned int* pBefore = kBuffer.GetData();
        EXPECT_EQ(kBuffer.Set(row.nCount, row.pSource), row.expected);
        EXPECT_EQ(Contents(kBuffer), row.contents);
        EXPECT_EQ(kBuffer.GetCount(), row.contents.size());
        EXPECT_EQ(kBuffer.GetByteSize(), row.contents.size() * sizeof(unsigned int));
        if (row.bSameArray) {
            EXPECT_EQ(kBuffer.GetData(), pBefore);
        }
        if (row.contents.empty()) {
            EXPECT_EQ(kBuffer.GetData(), nullptr);
        }
    }
}

TEST(BufferTest, OverflowingSizeFailsAndEmpties)
{
    const unsigned int kValues[] = {4, 5};
    Vector3Buffer kBuffer;
    const KT::CVector3<float> kPoint{1.0f, 2.0f, 3.0f};
    ASSERT_EQ(kBuffer.Set(1, &kPoint), KTS_OK);
    // The count is 2^62 - 1, and at 12 bytes each the byte size no longer fits in 64 bits. The
    // point stored before must be gone afterwards, not kept.
    EXPECT_EQ(kBuffer.Set(std::numeric_limits<uint64_t>::max() / 4, nullptr), KTE_OUTOFMEMORY);
    EXPECT_EQ(kBuffer.GetCount(), 0u);
    EXPECT_EQ(kBuffer.GetData(), nullptr);

    UIntBuffer kIndices;
    ASSERT_EQ(kIndices.Set(2, kValues), KTS_OK);
    // The source holds two values, so the size has to be refused before anything is copied from
    // it.
    EXPECT_EQ(kIndices.Set(std::numeric_limits<uint64_t>::max(), kValues), KTE_OUTOFMEMORY);
    EXPECT_TRUE(kIndices.IsEmpty());
    // An emptied buffer is usable again.
    EXPECT_EQ(kIndices.Set(2, kValues), KTS_OK);
    EXPECT_EQ(Contents(kIndices), (std::vector<unsigned int>{4, 5}));
}

TEST(BufferTest, CopyAndClear)
{
    const unsigned int kValues[] = {10, 20, 30, 40};
    UIntBuffer kSource;
    ASSERT_EQ(kSource.Set(4, kValues), KTS_OK);
    const UIntBuffer kCopy(kSource);
    EXPECT_EQ(Contents(kCopy), (std::vector<unsigned int>{10, 20, 30, 40}));
    // The copy owns a separate array, which is why it still has four elements after the source is
    // cleared below.
    EXPECT_NE(kCopy.GetData(), kSource.GetData());

    const UIntBuffer kEmpty;
    const UIntBuffer kEmptyCopy(kEmpty);
    EXPECT_EQ(kEmptyCopy.GetCount(), 0u);
    EXPECT_EQ(kEmptyCopy.GetData(), nullptr);

    kSource.Clear();
    EXPECT_EQ(kSource.GetCount(), 0u);
    EXPECT_EQ(kSource.GetData(), nullptr);
    // Clearing an already empty buffer must be harmless.
    kSource.Clear();
    EXPECT_TRUE(kSource.IsEmpty());
    EXPECT_EQ(Contents(kCopy).size(), 4u);
}

TEST(BufferTest, RecordSizes)
{
    EXPECT_EQ(sizeof(KT::CVector3<float>), 12u);
    EXPECT_EQ(sizeof(WideRecord), 24u);
    KT::CBuffer<WideRecord> kRecords;
    // A null source still allocates: two records of 24 bytes give 48, and the elements can be
    // written at once.
    ASSERT_EQ(kRecords.Set(2, nullptr), KTS_OK);
    EXPECT_EQ(kRecords.GetByteSize(), 48u);
    kRecords[1].Index[2] = 5;
    EXPECT_EQ(kRecords.GetData()[1].Index[2], 5u);
}
