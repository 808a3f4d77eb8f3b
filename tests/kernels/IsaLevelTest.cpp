/*
 * Checks how the process-wide level is detected, stored and forced, and that it selects the right
 * kernels. SystemIsaLevel is the state shared by all of it: -1 means not yet detected, other
 * values are an IsaLevel. Tests change it directly or through ForceSystemIsaLevel, call the public
 * entry points and look at the stored level or at the output bits. The dispatch test compares the
 * entry points with the variants listed by KernelIsas(), run on the same inputs.
 */
#include "KernelIsa.h"
#include "TestData.h"

#include "kernels/IsaLevel.h"
#include "kernels/Kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <vector>

namespace {

// Indexed by the numeric value of IsaLevel, so the order must follow the enumeration.
const char* const kLevelNames[] = {"SSE2", "SSE4", "AVX", "AVX2", "AVX-512 (Knights)", "AVX-512 (Skylake)"};

// Puts the process's level back to "not yet detected" after each test.
class SystemIsaLevelTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a forced level does not leak into later tests of the
    // same process.
    void TearDown() override { SystemIsaLevel.store(-1); }
};

// The level of this machine, and what the compiler's own feature test says of it.
TEST_F(SystemIsaLevelTest, LevelOfThisMachine)
{
    const IsaLevel level = GetSystemIsaLevel();
    std::cout << "[ detected ] instruction-set level " << static_cast<int>(level) << " ("
              << kLevelNames[static_cast<int>(level)] << ")" << std::endl;
    RecordProperty("IsaLevel", static_cast<int>(level));
    __builtin_cpu_init();
    EXPECT_EQ(level >= IsaLevel::Sse4, __builtin_cpu_supports("sse4.1") != 0);
    EXPECT_EQ(level >= IsaLevel::Avx, __builtin_cpu_supports("avx") != 0);
    // Checked in one direction only: the AVX2 level also needs features such as F16C and RDRAND,
    // so a processor with AVX2 may rank lower.
    if (level >= IsaLevel::Avx2) {
        EXPECT_TRUE(__builtin_cpu_supports("avx2"));
        EXPECT_TRUE(__builtin_cpu_supports("fma"));
    }
    EXPECT_EQ(GetSystemIsaLevel(), level);
}

// The first entry-point call detects the level; later calls of any entry point keep
// the stored value.
TEST_F(SystemIsaLevelTest, DetectedOnceAtTheFirstCall)
{
    SystemIsaLevel.store(-1);
    NormalizeVectors(nullptr, 0);
    EXPECT_EQ(SystemIsaLevel.load(), static_cast<int32_t>(GetSystemIsaLevel()));

    // On a machine above SSE2 this differs from what detection would find, so a call that detected
    // again would change it.
    SystemIsaLevel.store(static_cast<int32_t>(IsaLevel::Sse2));
    ComputeFaceNormals(nullptr, nullptr, nullptr, 0);
    AccumulateFaceNormals(nullptr, nullptr, nullptr, nullptr, 0);
    // The blend writes its sixteen outputs even for a count of zero, so this pointer cannot be
    // null like the others.
    float blended[16];
    EXPECT_EQ(BlendMatrices(nullptr, nullptr, 0, nullptr, blended), 0.0f);
    EXPECT_EQ(SystemIsaLevel.load(), static_cast<int32_t>(IsaLevel::Sse2));
}

TEST_F(SystemIsaLevelTest, ForcedLevelNeverExceedsTheDetectedOne)
{
    EXPECT_EQ(ForceSystemIsaLevel(IsaLevel::Avx512Skx), GetSystemIsaLevel());
    EXPECT_EQ(SystemIsaLevel.load(), static_cast<int32_t>(GetSystemIsaLevel()));
    EXPECT_EQ(ForceSystemIsaLevel(IsaLevel::Sse2), IsaLevel::Sse2);
    EXPECT_EQ(SystemIsaLevel.load(), 0);
}

const KernelIsa& IsaNamed(const char* name)
{
    for (const KernelIsa& isa : KernelIsas())
        if (IsaName(isa) == name)
            return isa;
    // Reached when a name in the dispatch table matches no variant.
    throw std::logic_error(name);
}

struct DispatchRow
{
    IsaLevel level;
    const char* variant;
};

// Both AVX-512 levels run the AVX2 variant.
const DispatchRow kDispatch[] = {
    {IsaLevel::Sse2, "SSE2"}, {IsaLevel::Sse4, "SSE4"},      {IsaLevel::Avx, "AVX"},
    {IsaLevel::Avx2, "AVX2"}, {IsaLevel::Avx512Knl, "AVX2"}, {IsaLevel::Avx512Skx, "AVX2"},
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    // Comparing bytes tells +0 from -0 and lets a NaN equal an identical NaN, neither of which ==
    // on floats would do.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Each level runs its variant: the entry points give that variant's bits, on inputs
// where the blend tells all four variants apart and the other kernels AVX2 from the
// rest. Levels above this machine's cannot be forced and are left out.
TEST_F(SystemIsaLevelTest, EntryPointsRunTheVariantOfTheLevel)
{
    // One more than a multiple of 8, so blocks of 4 or 8 leave a remainder.
    const int count = 1001;
    const std::vector<float> vectors = RandomFloats(3 * count, 31, false);
    const std::vector<float> weights = RandomFloats(count, 32, false);
    const std::vector<float> matrices = RandomFloats(16 * 4, 33, false);
    std::vector<int32_t> matrixIndices(count);
    for (int i = 0; i < count; ++i)
        matrixIndices[i] = i % 4;
    // Since 1001 is 7 * 143, the indices are multiples of 7 that start over every 143 corners:
    // corner 142 names vector 994, corner 143 vector 0. Vectors are thus shared by many faces, and
    // the three corners of a face differ.
    std::vector<uint32_t> indices(3 * count);
    for (int k = 0; k < 3 * count; ++k)
        indices[k] = (k * 7) % count;

    struct Outputs
    {
        std::vector<float> normalized, faceNormals, accumulated, blended;
    };
    // Generic parameters let the same code take the entry points and a variant's function
    // pointers. Each run works on fresh copies, because normalising happens in place and
    // accumulating adds to what is there.
    const auto run = [&](auto normalize, auto compute, auto accumulate, auto blend) {
        Outputs o{vectors, std::vector<float>(3 * count), std::vector<float>(vectors), std::vector<float>(17)};
        normalize(o.normalized.data(), count);
        compute(o.faceNormals.data(), vectors.data(), indices.data(), count);
        accumulate(o.accumulated.data(), vectors.data(), indices.data(), indices.data(), count);
        // The returned total goes behind the sixteen matrix floats, so one comparison covers both.
        o.blended[16] = blend(matrixIndices.data(), weights.data(), count, matrices.data(), o.blended.data());
        return o;
    };

    for (const DispatchRow& row : kDispatch) {
        SCOPED_TRACE(kLevelNames[static_cast<int>(row.level)]);
        if (row.level > GetSystemIsaLevel())
            continue;
        // Must precede the run through the entry points, which pick their variant by the stored
        // level.
        ASSERT_EQ(ForceSystemIsaLevel(row.level), row.level);
        const KernelIsa& expected = IsaNamed(row.variant);
        const Outputs viaEntry = run(NormalizeVectors, ComputeFaceNormals, AccumulateFaceNormals, BlendMatrices);
        const Outputs viaVariant = run(expected.normalizeVectors, expected.computeFaceNormals,
                                       expected.accumulateFaceNormals, expected.blendMatrices);
        EXPECT_TRUE(SameBits(viaEntry.normalized, viaVariant.normalized));
        EXPECT_TRUE(SameBits(viaEntry.faceNormals, viaVariant.faceNormals));
        EXPECT_TRUE(SameBits(viaEntry.accumulated, viaVariant.accumulated));
        EXPECT_TRUE(SameBits(viaEntry.blended, viaVariant.blended));
        for (const KernelIsa& other : KernelIsas()) {
            // Comparing addresses relies on KernelIsas() giving the same objects on each call.
            if (&other == &expected || !IsRunnable(other))
                continue;
            const Outputs viaOther =
                run(other.normalizeVectors, other.computeFaceNormals, other.accumulateFaceNormals, other.blendMatrices);
            EXPECT_FALSE(SameBits(viaEntry.blended, viaOther.blended)) << "blend as " << IsaName(other);
            // Variants with the same rounding may give equal bits in these kernels, so a
            // difference is demanded only where the rounding differs.
            if (expected.rounding != other.rounding) {
                EXPECT_FALSE(SameBits(viaEntry.normalized, viaOther.normalized)) << "normalised as " << IsaName(other);
                EXPECT_FALSE(SameBits(viaEntry.faceNormals, viaOther.faceNormals))
                    << "face normals as " << IsaName(other);
            }
        }
    }
}

} // namespace
