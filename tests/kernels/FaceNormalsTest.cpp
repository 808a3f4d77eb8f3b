#include "FloatsMatch.h"
#include "GuardedArray.h"
#include "KernelIsa.h"
#include "TestData.h"

#include "kernels/reference/ReferenceKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct KnownTriangle
{
    const char* name;
    float corners[9];
    float separate[3]; // AVX, SSE4 and SSE2, exactly (a zero of either sign for zero)
    float fused[3];    // AVX2, to about three digits
};

const KnownTriangle kKnownTriangles[] = {
    {"counter-clockwise unit triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
    {"clockwise unit triangle", {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
    {"general triangle", {1, 2, 3, 4, 6, 5, 9, 7, 8}, {10, 1, -17}, {10, 1, -17}},
    {"corner 0 on corner 1", {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.7f, -0.5f, 0.9f}, {0, 0, 0}, {0, 0, 0}},
    {"corner 0 on corner 2", {0.1f, 0.2f, 0.3f, 0.7f, -0.5f, 0.9f, 0.1f, 0.2f, 0.3f}, {0, 0, 0}, {0, 0, 0}},
    {"corner 1 on corner 2",
     {0, 0, 0, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f},
     {0, 0, 0},
     {8.94e-10f, 4.47e-10f, -8.20e-10f}},
    {"collinear corners", {0, 0, 0, 0.1f, 0.2f, 0.3f, 0.2f, 0.4f, 0.6f}, {0, 0, 0}, {1.79e-9f, 8.94e-10f, -1.64e-9f}},
};

void ExpectKnownNormal(const KnownTriangle& row, Rounding rounding, const float* n)
{
    for (int c = 0; c < 3; ++c) {
        if (rounding == Rounding::Separate)
            EXPECT_EQ(n[c], row.separate[c]) << "component " << c;
        else
            EXPECT_NEAR(n[c], row.fused[c], std::fabs(row.fused[c]) * 2e-3f) << "component " << c;
    }
}

// A grid of random positions and a face list over it, with inputs that trip rounding.
struct Mesh
{
    static constexpr uint32_t kPositions = 37;
    std::vector<float> positions = RandomFloats(3 * kPositions, 11, true);
    std::vector<uint32_t> Indices(int faceCount, uint32_t seed) const
    {
        return RandomIndices(3 * std::max(faceCount, 0), kPositions, seed);
    }
};

template <typename T>
void CopyInto(const std::vector<T>& from, const GuardedArray<T>& to)
{
    std::copy(from.begin(), from.end(), to.begin());
}

class FaceNormalsTest : public KernelIsaTest
{};

// Each known triangle at every face position, once as positions 0, 1, 2 and once as
// positions 1, 2, 3 behind a NaN position 0 that no face names.
TEST_P(FaceNormalsTest, KnownTrianglesInEveryPosition)
{
    const int faceCount = 2 * Isa().lanes + 1;
    for (const KnownTriangle& row : kKnownTriangles) {
        for (uint32_t first : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << row.name << ", first position " << first);
            GuardedArray<float> positions(9 + 3 * first);
            std::fill(positions.begin(), positions.end(), std::nanf(""));
            std::copy(row.corners, row.corners + 9, positions.data() + 3 * first);
            GuardedArray<uint32_t> indices(3 * faceCount);
            for (int k = 0; k < 3 * faceCount; ++k)
                indices[k] = first + k % 3;
            GuardedArray<float> normals(3 * faceCount);
            Isa().computeFaceNormals(normals.data(), positions.data(), indices.data(), faceCount);
            float expected[3];
            ReferenceFaceNormal(row.corners, row.corners + 3, row.corners + 6, Isa().rounding, expected);
            for (int f = 0; f < faceCount; ++f) {
                SCOPED_TRACE(testing::Message() << "face " << f);
                ExpectKnownNormal(row, Isa().rounding, normals.data() + 3 * f);
                EXPECT_TRUE(FloatsMatch(normals.data() + 3 * f, expected, 3, false));
            }
        }
    }
}

// Face counts from below zero to beyond two blocks; every array ends at a guard page,
// so nothing at or after a face count, an index list or the positions is touched.
TEST_P(FaceNormalsTest, ComputeMatchesReferenceForEveryCount)
{
    const Mesh mesh;
    GuardedArray<float> positions(mesh.positions.size());
    CopyInto(mesh.positions, positions);
    for (int faceCount = -1; faceCount <= 2 * Isa().lanes + 3; ++faceCount) {
        SCOPED_TRACE(testing::Message() << "face count " << faceCount);
        const size_t faces = std::max(faceCount, 0);
        GuardedArray<uint32_t> indices(3 * faces);
        CopyInto(mesh.Indices(faceCount, 200 + faceCount), indices);
        std::vector<float> expected(3 * faces);
        ReferenceComputeFaceNormals(expected.data(), positions.data(), indices.data(), faceCount, Isa().rounding);
        GuardedArray<float> normals(3 * faces);
        Isa().computeFaceNormals(normals.data(), positions.data(), indices.data(), faceCount);
        EXPECT_TRUE(FloatsMatch(normals.data(), expected.data(), 3 * faces, true));
    }
}

// Normal indices that repeat inside blocks, across blocks and within one face: every
// contribution arrives, in face order, as in the plain loop; unnamed normals keep
// their values.
TEST_P(FaceNormalsTest, AccumulateMatchesReferenceForEveryCount)
{
    const Mesh mesh;
    GuardedArray<float> positions(mesh.positions.size());
    CopyInto(mesh.positions, positions);
    const uint32_t normalCount = 9;
    const std::vector<float> initial = RandomFloats(3 * normalCount, 12, false);
    for (int faceCount = -1; faceCount <= 2 * Isa().lanes + 3; ++faceCount) {
        SCOPED_TRACE(testing::Message() << "face count " << faceCount);
        const size_t faces = std::max(faceCount, 0);
        GuardedArray<uint32_t> positionIndices(3 * faces);
        CopyInto(mesh.Indices(faceCount, 300 + faceCount), positionIndices);
        GuardedArray<uint32_t> normalIndices(3 * faces);
        CopyInto(RandomIndices(3 * faces, normalCount, 400 + faceCount), normalIndices);
        std::vector<float> expected = initial;
        ReferenceAccumulateFaceNormals(expected.data(), positions.data(), positionIndices.data(), normalIndices.data(),
                                       faceCount, Isa().rounding);
        GuardedArray<float> normals(initial.size());
        CopyInto(initial, normals);
        Isa().accumulateFaceNormals(normals.data(), positions.data(), positionIndices.data(), normalIndices.data(),
                                    faceCount);
        EXPECT_TRUE(FloatsMatch(normals.data(), expected.data(), initial.size(), true));
    }
}

// Vertex-normal style use: a closed strip whose faces share their corners, as every
// mesh does, so that each block names the same normals many times.
TEST_P(FaceNormalsTest, AccumulateSharedCornersOfAStrip)
{
    const int faceCount = 3 * Isa().lanes + 1;
    const uint32_t vertexCount = faceCount;
    GuardedArray<float> positions(3 * vertexCount);
    CopyInto(RandomFloats(3 * vertexCount, 13, false), positions);
    GuardedArray<uint32_t> indices(3 * faceCount);
    for (int f = 0; f < faceCount; ++f) {
        indices[3 * f] = f;
        indices[3 * f + 1] = (f + 1) % vertexCount;
        indices[3 * f + 2] = (f + 2) % vertexCount;
    }
    std::vector<float> expected(3 * vertexCount, 0.0f);
    ReferenceAccumulateFaceNormals(expected.data(), positions.data(), indices.data(), indices.data(), faceCount,
                                   Isa().rounding);
    GuardedArray<float> normals(3 * vertexCount);
    std::fill(normals.begin(), normals.end(), 0.0f);
    Isa().accumulateFaceNormals(normals.data(), positions.data(), indices.data(), indices.data(), faceCount);
    EXPECT_TRUE(FloatsMatch(normals.data(), expected.data(), normals.size(), false));
}

// Full blocks that name position 0, alone or among blocks that do not, with nothing
// readable before the positions: both kernels give the reference results.
TEST_P(FaceNormalsTest, FullBlocksNamingPositionZeroReadNothingBeforeThePositions)
{
    const Mesh mesh;
    GuardedArray<float> positions(mesh.positions.size(), GuardedEnd::Before);
    CopyInto(mesh.positions, positions);
    const int blocks = 3;
    const int faceCount = blocks * Isa().lanes;
    for (int block = 0; block <= blocks; ++block) // `blocks`: every block
    {
        SCOPED_TRACE(testing::Message() << "position 0 named in block " << block);
        std::vector<uint32_t> indices = mesh.Indices(faceCount, 700 + block);
        for (uint32_t& index : indices)
            index = index == 0 ? 1 : index;
        for (int b = 0; b < blocks; ++b)
            if (b == block || block == blocks)
                indices[3 * (b * Isa().lanes + Isa().lanes - 1) + 2] = 0; // last lane, corner 2
        std::vector<float> expected(3 * faceCount);
        ReferenceComputeFaceNormals(expected.data(), positions.data(), indices.data(), faceCount, Isa().rounding);
        std::vector<float> normals(3 * faceCount);
        Isa().computeFaceNormals(normals.data(), positions.data(), indices.data(), faceCount);
        EXPECT_TRUE(FloatsMatch(normals.data(), expected.data(), normals.size(), true));

        const std::vector<float> initial = RandomFloats(mesh.positions.size(), 14, false);
        std::vector<float> accumulated = initial;
        std::vector<float> expectedSums = initial;
        ReferenceAccumulateFaceNormals(expectedSums.data(), positions.data(), indices.data(), indices.data(), faceCount,
                                       Isa().rounding);
        Isa().accumulateFaceNormals(accumulated.data(), positions.data(), indices.data(), indices.data(), faceCount);
        EXPECT_TRUE(FloatsMatch(accumulated.data(), expectedSums.data(), accumulated.size(), true));
    }
}

// Position indices near and beyond a third of their range, where three times an index
// stops fitting in 32 bits: every position is addressed as the index names it. The
// positions pointer is set so far before the stored positions that those indices name
// them. The first indices lie just below 2^30 + 1, across it, across a third of the
// range and beyond it.
TEST_P(FaceNormalsTest, IndicesNearAndBeyondAThirdOfTheirRangeAddressTheirPositions)
{
    const Mesh mesh;
    GuardedArray<float> positions(mesh.positions.size());
    CopyInto(mesh.positions, positions);
    const int faceCount = 4 * Isa().lanes + 3;
    // The normals are addressed as the stored positions are, from 0.
    GuardedArray<uint32_t> normalIndices(3 * faceCount);
    CopyInto(mesh.Indices(faceCount, 800), normalIndices);
    for (const uint32_t first : {0x40000001u - Mesh::kPositions, 0x40000001u - Mesh::kPositions / 2,
                                 0x55555556u - Mesh::kPositions / 2, 0x60000000u}) {
        SCOPED_TRACE(first);
        const float* named = reinterpret_cast<const float*>(reinterpret_cast<uintptr_t>(positions.data()) -
                                                            uintptr_t{3} * first * sizeof(float));
        GuardedArray<uint32_t> indices(3 * faceCount);
        for (size_t k = 0; k < indices.size(); ++k)
            indices[k] = normalIndices[k] + first;

        std::vector<float> expected(3 * faceCount);
        ReferenceComputeFaceNormals(expected.data(), named, indices.data(), faceCount, Isa().rounding);
        GuardedArray<float> normals(3 * faceCount);
        Isa().computeFaceNormals(normals.data(), named, indices.data(), faceCount);
        EXPECT_TRUE(FloatsMatch(normals.data(), expected.data(), normals.size(), true));

        std::vector<float> expectedSums(mesh.positions.size(), 0.0f);
        ReferenceAccumulateFaceNormals(expectedSums.data(), named, indices.data(), normalIndices.data(), faceCount,
                                       Isa().rounding);
        GuardedArray<float> sums(expectedSums.size());
        std::fill(sums.begin(), sums.end(), 0.0f);
        Isa().accumulateFaceNormals(sums.data(), named, indices.data(), normalIndices.data(), faceCount);
        EXPECT_TRUE(FloatsMatch(sums.data(), expectedSums.data(), sums.size(), true));
    }
}

INSTANTIATE_FOR_EVERY_ISA(FaceNormalsTest);

} // namespace
