#include "FloatsMatch.h"
#include "GuardedArray.h"
#include "KernelIsa.h"
#include "TestData.h"

#include "kernels/reference/ReferenceKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kDefaultNaN = -std::numeric_limits<float>::quiet_NaN(); // what inf / inf gives on x86

struct SpecialVector
{
    const char* name;
    float input[3];
    float expected[3]; // the same in every variant
};

const SpecialVector kSpecialVectors[] = {
    {"exact 3-4-5 triangle", {3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
    {"exact with signs", {-3.0f, 0.0f, 4.0f}, {-0.6f, 0.0f, 0.8f}},
    {"zero", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {"signed zeros", {-0.0f, 0.0f, -0.0f}, {-0.0f, 0.0f, -0.0f}},
    {"NaN component", {1.0f, kNaN, 2.0f}, {1.0f, kNaN, 2.0f}},
    {"squares underflow",
     {std::ldexp(1.0f, -76), -std::ldexp(1.0f, -76), std::ldexp(1.0f, -77)},
     {std::ldexp(1.0f, -76), -std::ldexp(1.0f, -76), std::ldexp(1.0f, -77)}},
    {"subnormal components", {1e-40f, -2e-39f, 0.0f}, {1e-40f, -2e-39f, 0.0f}},
    {"subnormal beside a normal component", {1e-40f, 1.0f, 0.0f}, {1e-40f, 1.0f, 0.0f}},
    {"square overflows", {std::ldexp(1.0f, 64), 1.0f, -1.0f}, {0.0f, 0.0f, -0.0f}},
    {"sum of squares overflows", {1.5e19f, -1.5e19f, 1.5e19f}, {0.0f, -0.0f, 0.0f}},
    {"infinite component", {kInf, 1.0f, 0.0f}, {kDefaultNaN, 0.0f, 0.0f}},
};

class NormalizeVectorsTest : public KernelIsaTest
{};

// Every special vector gives its result at every position of full and partial blocks.
TEST_P(NormalizeVectorsTest, SpecialVectorsInEveryPosition)
{
    const int count = 2 * Isa().lanes + 3;
    for (const SpecialVector& row : kSpecialVectors) {
        SCOPED_TRACE(row.name);
        GuardedArray<float> vectors(3 * count);
        for (int i = 0; i < count; ++i)
            std::copy(row.input, row.input + 3, vectors.data() + 3 * i);
        Isa().normalizeVectors(vectors.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(FloatsMatch(vectors.data() + 3 * i, row.expected, 3, false)) << "vector " << i;
    }
}

// Counts from below zero to beyond two blocks, with nothing readable after the array:
// each vector gets the reference result of its instruction set's rounding.
TEST_P(NormalizeVectorsTest, MatchesReferenceForEveryCount)
{
    for (int count = -1; count <= 2 * Isa().lanes + 5; ++count) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        const size_t n = std::max(count, 0);
        const std::vector<float> input = RandomFloats(3 * n, 100 + count, true);
        std::vector<float> expected = input;
        for (size_t i = 0; i < n; ++i)
            ReferenceNormalize(&expected[3 * i], Isa().rounding);
        GuardedArray<float> vectors(3 * n);
        std::copy(input.begin(), input.end(), vectors.begin());
        Isa().normalizeVectors(vectors.data(), count);
        EXPECT_TRUE(FloatsMatch(vectors.data(), expected.data(), 3 * n, false));
    }
}

// A large array over many exponents: AVX, SSE4 and SSE2 agree bit for bit with the
// separately rounded reference, AVX2 with the fused one.
TEST_P(NormalizeVectorsTest, MatchesReferenceOnLargeArray)
{
    const int count = 4099;
    const std::vector<float> input = RandomFloats(3 * count, 7, false);
    std::vector<float> expected = input;
    for (int i = 0; i < count; ++i)
        ReferenceNormalize(&expected[3 * i], Isa().rounding);
    std::vector<float> vectors = input;
    Isa().normalizeVectors(vectors.data(), count);
    EXPECT_TRUE(FloatsMatch(vectors.data(), expected.data(), 3 * count, false));
}

INSTANTIATE_FOR_EVERY_ISA(NormalizeVectorsTest);

// The large array tells the two roundings apart, so the comparisons above would see a
// variant that rounds the wrong way.
TEST(NormalizeVectorsReference, RoundingsDifferOnLargeArray)
{
    const int count = 4099;
    std::vector<float> separate = RandomFloats(3 * count, 7, false);
    std::vector<float> fused = separate;
    for (int i = 0; i < count; ++i) {
        ReferenceNormalize(&separate[3 * i], Rounding::Separate);
        ReferenceNormalize(&fused[3 * i], Rounding::Fused);
    }
    EXPECT_FALSE(FloatsMatch(separate.data(), fused.data(), 3 * count, false));
}

} // namespace
