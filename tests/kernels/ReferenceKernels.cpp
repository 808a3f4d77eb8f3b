/*
 * Computes in scalar code the results that the kernel variants must reproduce bit for bit, and
 * compares floats by their bits. Accumulation obtains each face normal through
 * ReferenceComputeFaceNormals, ReferenceFaceNormal and Cross, so the rounding of a normal is
 * decided in one place. The blend keeps separate sums per lane and joins them through SumLanes,
 * because the order of float additions changes the last bits.
 */
#include "ReferenceKernels.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// a * b - c * d.
float Cross(float a, float b, float c, float d, Rounding rounding)
{
    const float cd = c * d;
    // Even when fused, c * d is rounded first; only a * b enters the subtraction exactly.
    return rounding == Rounding::Fused ? std::fma(a, b, -cd) : a * b - cd;
}

// Interleaved reads exactly four lanes. Adjacent halves the range until one lane is left, so
// `lanes` must be a power of two: four lanes give (l0 + l1) + (l2 + l3).
float SumLanes(const float* l, int lanes, LaneTree tree)
{
    if (tree == LaneTree::Interleaved)
        return (l[0] + l[2]) + (l[1] + l[3]);
    if (lanes == 1)
        return l[0];
    return SumLanes(l, lanes / 2, tree) + SumLanes(l + lanes / 2, lanes / 2, tree);
}

} // namespace

void ReferenceNormalize(float* v, Rounding rounding)
{
    const float x = v[0], y = v[1], z = v[2];
    // The order counts: y * y is rounded on its own, then x * x and last z * z are fused in.
    const float s = rounding == Rounding::Fused ? std::fma(z, z, std::fma(x, x, y * y)) : (x * x + y * y) + z * z;
    const float len = std::sqrt(s);
    // False for a zero and for a NaN length, which leaves the vector untouched. An infinite length
    // passes and turns finite components into signed zeros.
    if (0.0f < len)
    {
        v[0] = x / len;
        v[1] = y / len;
        v[2] = z / len;
    }
}

void ReferenceFaceNormal(const float* p0, const float* p1, const float* p2, Rounding rounding, float* n)
{
    const float e1x = p1[0] - p0[0], e1y = p1[1] - p0[1], e1z = p1[2] - p0[2];
    const float e2x = p2[0] - p0[0], e2y = p2[1] - p0[1], e2z = p2[2] - p0[2];
    n[0] = Cross(e1y, e2z, e1z, e2y, rounding);
    n[1] = Cross(e1z, e2x, e1x, e2z, rounding);
    n[2] = Cross(e1x, e2y, e1y, e2x, rounding);
}

void ReferenceComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices,
                                 int32_t faceCount, Rounding rounding)
{
    for (int32_t f = 0; f < faceCount; ++f)
        ReferenceFaceNormal(positions + 3 * indices[3 * f], positions + 3 * indices[3 * f + 1],
                            positions + 3 * indices[3 * f + 2], rounding, faceNormals + 3 * f);
}

void ReferenceAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                    const uint32_t* normalIndices, int32_t faceCount, Rounding rounding)
{
    for (int32_t f = 0; f < faceCount; ++f)
    {
        float n[3];
        ReferenceComputeFaceNormals(n, positions, positionIndices + 3 * f, 1, rounding);
        for (int c = 0; c < 3; ++c)
        {
            // A face that names the same normal in two corners adds to it twice.
            float* target = normals + 3 * normalIndices[3 * f + c];
            for (int k = 0; k < 3; ++k)
                target[k] = target[k] + n[k];
        }
    }
}

float ReferenceBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count,
                             const float* matrices, float* blended, int lanes, Rounding rounding, LaneTree tree)
{
    std::vector<float> sums(17 * lanes, 0.0f); // lane j: 16 element sums, then the weight sum
    for (int32_t i = 0; i < count; ++i)
    {
        // With 4 lanes, pair 5 goes to lane 1, which starts at float 17. Lanes without a pair stay
        // zero, so a count of 0 gives a zero matrix and weight sum.
        float* lane = &sums[17 * (i % lanes)];
        const float w = weights[i];
        const float* m = matrices + 16 * matrixIndices[i];
        lane[16] = lane[16] + w;
        for (int k = 0; k < 16; ++k)
            lane[k] = rounding == Rounding::Fused ? std::fma(m[k], w, lane[k]) : lane[k] + m[k] * w;
    }
    std::vector<float> column(lanes);
    const auto sumColumn = [&](int k) {
        for (int j = 0; j < lanes; ++j)
            column[j] = sums[17 * j + k];
        return SumLanes(column.data(), lanes, tree);
    };
    for (int k = 0; k < 16; ++k)
        blended[k] = sumColumn(k);
    return sumColumn(16);
}

bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

::testing::AssertionResult FloatsMatch(const float* actual, const float* expected, size_t n, bool anyNaN)
{
    for (size_t i = 0; i < n; ++i)
    {
        // Comparing bits tells 0.0f from -0.0f, and lets a NaN match only a NaN with the same sign
        // and payload.
        const bool same = anyNaN ? SameFloat(actual[i], expected[i]) : Bits(actual[i]) == Bits(expected[i]);
        if (!same)
            return ::testing::AssertionFailure()
                   << "float " << i << " is " << actual[i] << " (0x" << std::hex << Bits(actual[i]) << "), expected "
                   << expected[i] << " (0x" << Bits(expected[i]) << ")" << std::dec;
    }
    return ::testing::AssertionSuccess();
}
