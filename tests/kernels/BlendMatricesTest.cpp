/*
 * Runs the matrix blend of the variant under test on hand-worked cases, on an exact weighted sum
 * and on random lists of many lengths. Each test fills a BlendInput, whose arrays end at guard
 * pages, calls Run, then compares the sixteen output floats and the returned sum of the weights.
 * Expected values come from constants, from a plain loop or from a reference that is told the
 * variant's lane count, rounding and reduction tree. Only that reference can follow a variant's
 * rounding, so the other tests need inputs whose arithmetic is exact.
 */
#include "FloatsMatch.h"
#include "GuardedArray.h"
#include "KernelIsa.h"
#include "TestData.h"

#include "kernels/reference/ReferenceKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Matrix = std::array<float, 16>;

const Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Index, weight and matrix lists, each ending at a guard page, and a guarded output.
struct BlendInput
{
    BlendInput(const std::vector<int32_t>& indexList, const std::vector<float>& weightList,
               const std::vector<Matrix>& matrixList)
        : indices(indexList.size()), weights(weightList.size()), matrices(16 * matrixList.size()), blended(16)
    {
        std::copy(indexList.begin(), indexList.end(), indices.begin());
        std::copy(weightList.begin(), weightList.end(), weights.begin());
        // The matrices lie end to end, 16 floats each, so index 2 names floats 32 to 47.
        for (size_t n = 0; n < matrixList.size(); ++n)
            std::copy(matrixList[n].begin(), matrixList[n].end(), matrices.data() + 16 * n);
        // A nonzero filler makes an element that the kernel leaves unwritten fail where zero is
        // expected, as in the test without pairs.
        std::fill(blended.begin(), blended.end(), 7.0f);
    }

    // The count is passed apart from the lists so that negative counts can be tried. A const
    // method can let the kernel write `blended` because GuardedArray hands out mutable pointers
    // from const methods.
    float Run(const KernelIsa& isa, int32_t count) const
    {
        return isa.blendMatrices(indices.data(), weights.data(), count, matrices.data(), blended.data());
    }

    GuardedArray<int32_t> indices;
    GuardedArray<float> weights;
    GuardedArray<float> matrices;
    GuardedArray<float> blended;
};

struct BlendCase
{
    const char* name;
    std::vector<int32_t> indices;
    std::vector<float> weights;
    std::vector<Matrix> matrices;
    Matrix expected; // in every variant
    float expectedTotal;
};

Matrix Scaled(const Matrix& m, float factor)
{
    Matrix r;
    // Adding +0 turns a negative zero into a positive one and leaves other values alone: 0.5 * -0
    // is -0, and -0 + 0 is +0. Outputs are compared by their bits, so without the addition element
    // 3 of the scaled sample would be expected with the wrong sign.
    for (int k = 0; k < 16; ++k)
        r[k] = factor * m[k] + 0.0f;
    return r;
}

const Matrix kSample = {1, -2, 3, -0.0f, 5, 6.5f, -7, 8, 0.25f, 10, 11, -12, 13, 14, 15, 0};

std::vector<BlendCase> BlendCases()
{
    // The sums are exact in whatever order the lanes add them. In the five pairs, matrix 0 gets 1
    // + 3 + 5 = 9 and matrix 1 gets 2 + 4 = 6, so the diagonal is 15.
    return {
        {"one pair, negative zeros come out positive", {1}, {0.5f}, {kIdentity, kSample}, Scaled(kSample, 0.5f), 0.5f},
        {"weight of negative zero", {0}, {-0.0f}, {kSample}, Matrix{}, 0.0f},
        {"four quarters of the identity", {0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, {kIdentity}, kIdentity, 1.0f},
        {"the same matrix twice", {1, 1}, {1, 1}, {kIdentity, kSample}, Scaled(kSample, 2), 2.0f},
        {"five pairs", {0, 1, 0, 1, 0}, {1, 2, 3, 4, 5}, {kIdentity, kIdentity}, Scaled(kIdentity, 15), 15.0f},
    };
}

class BlendMatricesTest : public KernelIsaTest
{};

// No pair is read (the lists are empty, right before their guard pages); the output
// is sixteen +0 and so is the result.
TEST_P(BlendMatricesTest, NoPairs)
{
    for (int32_t count : {0, -1, -100}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        // Built anew for each count, so that the output holds the filler again and zeros left by
        // the previous count cannot pass.
        const BlendInput input({}, {}, {});
        const float total = input.Run(Isa(), count);
        const Matrix zero{};
        EXPECT_TRUE(FloatsMatch(input.blended.data(), zero.data(), 16, false));
        EXPECT_TRUE(FloatsMatch(&total, zero.data(), 1, false));
    }
}

TEST_P(BlendMatricesTest, ExactCases)
{
    for (const BlendCase& row : BlendCases()) {
        SCOPED_TRACE(row.name);
        const BlendInput input(row.indices, row.weights, row.matrices);
        const float total = input.Run(Isa(), static_cast<int32_t>(row.indices.size()));
        EXPECT_TRUE(FloatsMatch(input.blended.data(), row.expected.data(), 16, false));
        EXPECT_TRUE(FloatsMatch(&total, &row.expectedTotal, 1, false));
    }
}

// Each matrix is multiplied by its own pair's weight, so with exact arithmetic (small
// integers times quarters) the blend is the weighted sum however many pairs share a
// lane.
TEST_P(BlendMatricesTest, WeightedSumForAnyCount)
{
    // Five whole blocks and three pairs more, for example 43 pairs with 8 lanes.
    const int count = 5 * Isa().lanes + 3;
    std::vector<Matrix> matrices(3);
    // Entries are whole numbers from -5 to 5: matrix 1, element 2 is (14 + 5) % 11 - 5 = 3.
    for (size_t n = 0; n < matrices.size(); ++n)
        for (int k = 0; k < 16; ++k)
            matrices[n][k] = static_cast<float>((k * 7 + static_cast<int>(n) * 5) % 11) - 5.0f;
    std::vector<int32_t> indices(count);
    std::vector<float> weights(count);
    Matrix expected{};
    float expectedTotal = 0.0f;
    // Indices repeat every three pairs and weights every five, so a matrix meets different
    // weights: pair 1 gives matrix 2 the weight 0.5, pair 4 gives it 1.25.
    for (int i = 0; i < count; ++i) {
        indices[i] = (i * 2) % 3;
        weights[i] = 0.25f * static_cast<float>(i % 5 + 1);
        expectedTotal += weights[i];
        for (int k = 0; k < 16; ++k)
            expected[k] += weights[i] * matrices[indices[i]][k];
    }
    const BlendInput input(indices, weights, matrices);
    const float total = input.Run(Isa(), count);
    EXPECT_TRUE(FloatsMatch(input.blended.data(), expected.data(), 16, false));
    EXPECT_EQ(total, expectedTotal);
}

// Counts from below zero to beyond two blocks, and lists of some thousands of pairs,
// with repeated indices: the lanes, their rounding and the reduction tree of the
// instruction set, bit for bit; nothing at or after `count` in the lists is read.
TEST_P(BlendMatricesTest, MatchesLaneReferenceForEveryCount)
{
    const int matrixCount = 5;
    const std::vector<float> values = RandomFloats(16 * matrixCount, 21, false);
    std::vector<Matrix> matrices(matrixCount);
    for (int n = 0; n < matrixCount; ++n)
        std::copy(values.begin() + 16 * n, values.begin() + 16 * (n + 1), matrices[n].begin());
    std::vector<int> counts;
    for (int count = -1; count <= 2 * Isa().lanes + 5; ++count)
        counts.push_back(count);
    for (int count : {1023, 1024, 1029, 2048, 4099})
        counts.push_back(count);
    for (int count : counts) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        // For a count of -1 the lists are empty, while the kernel and the reference still receive
        // -1.
        const size_t n = std::max(count, 0);
        const std::vector<uint32_t> randomIndices = RandomIndices(n, matrixCount, 500 + count);
        const std::vector<int32_t> indices(randomIndices.begin(), randomIndices.end());
        const std::vector<float> weights = RandomFloats(n, 600 + count, false);
        const BlendInput input(indices, weights, matrices);
        Matrix expected;
        const float expectedTotal = ReferenceBlendMatrices(indices.data(), weights.data(), count, input.matrices.data(),
                                                           expected.data(), Isa().lanes, Isa().rounding, Isa().tree);
        const float total = input.Run(Isa(), count);
        EXPECT_TRUE(FloatsMatch(input.blended.data(), expected.data(), 16, false));
        EXPECT_TRUE(FloatsMatch(&total, &expectedTotal, 1, false));
    }
}

INSTANTIATE_FOR_EVERY_ISA(BlendMatricesTest);

} // namespace
