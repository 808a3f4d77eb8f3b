/*
 * Scalar counterparts of the block kernels for normalising vectors, computing and accumulating
 * face normals and blending matrices. They repeat the arithmetic order of the SSE and AVX2
 * operation sets one float at a time, because a different grouping or an extra rounding can change
 * the last bits of a result. Each public function turns its runtime rounding into a template
 * argument and passes the caller's arrays to the matching loop. The blend also imitates lanes: it
 * keeps separate partial sums per lane and joins them in the order the caller names.
 */
#include "kernels/reference/ReferenceKernels.h"

#include <cassert>
#include <cmath>

// Each function picks its rounding (and the blend its lane count) once and then runs a
// loop built for it, so that the baseline carries no test inside its loop.
namespace {

// a * b - c * d.
template <Rounding R>
float Cross(float a, float b, float c, float d)
{
    // The second product is rounded on its own in both modes; only a * b can be fused. Fusing c *
    // d instead could give different last bits.
    const float cd = c * d;
    return R == Rounding::Fused ? std::fma(a, b, -cd) : a * b - cd;
}

template <Rounding R>
void Normalize(float* v)
{
    const float x = v[0], y = v[1], z = v[2];
    // Fused mode rounds y * y first, then adds x * x and z * z with one rounding each, the order
    // of the AVX2 SquaredLength.
    const float s = R == Rounding::Fused ? std::fma(z, z, std::fma(x, x, y * y)) : (x * x + y * y) + z * z;
    const float len = std::sqrt(s);
    // A zero or NaN length fails this test and leaves the vector untouched. Components of 1e-30
    // have squares that underflow to zero, so they stay as they are; components of 1e20 overflow
    // to an infinite length, and the division turns them into zeros.
    if (0.0f < len) {
        v[0] = x / len;
        v[1] = y / len;
        v[2] = z / len;
    }
}

// The result is not normalised: its length is twice the triangle's area, and a degenerate face
// gives zero. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), so swapping two corners flips the
// sign.
template <Rounding R>
void FaceNormal(const float* p0, const float* p1, const float* p2, float* n)
{
    const float e1x = p1[0] - p0[0], e1y = p1[1] - p0[1], e1z = p1[2] - p0[2];
    const float e2x = p2[0] - p0[0], e2y = p2[1] - p0[1], e2z = p2[2] - p0[2];
    n[0] = Cross<R>(e1y, e2z, e1z, e2y);
    n[1] = Cross<R>(e1z, e2x, e1x, e2z);
    n[2] = Cross<R>(e1x, e2y, e1y, e2x);
}

// The normal of the face whose three indices are at `corners`.
template <Rounding R>
void FaceNormalOf(const float* positions, const uint32_t* corners, float* n)
{
    // Indices widen before the multiplication: 3 * 1431655766 is 4294967298, which would wrap to 2
    // in 32 bits.
    FaceNormal<R>(positions + 3 * static_cast<uint64_t>(corners[0]), positions + 3 * static_cast<uint64_t>(corners[1]),
                  positions + 3 * static_cast<uint64_t>(corners[2]), n);
}

template <Rounding R>
void NormalizeVectors(float* vectors, int32_t count)
{
    for (int64_t i = 0; i < count; ++i)
        Normalize<R>(vectors + 3 * i);
}

template <Rounding R>
void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount)
{
    for (int64_t f = 0; f < faceCount; ++f)
        FaceNormalOf<R>(positions, indices + 3 * f, faceNormals + 3 * f);
}

template <Rounding R>
void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                           const uint32_t* normalIndices, int32_t faceCount)
{
    // Normals are added to what the array already holds, so the caller sets the starting values.
    // Faces go in index order, since float sums depend on order, and a normal named by two corners
    // of a face receives it twice.
    for (int64_t f = 0; f < faceCount; ++f) {
        float n[3];
        FaceNormalOf<R>(positions, positionIndices + 3 * f, n);
        for (int c = 0; c < 3; ++c) {
            float* target = normals + 3 * static_cast<uint64_t>(normalIndices[3 * f + c]);
            target[0] = target[0] + n[0];
            target[1] = target[1] + n[1];
            target[2] = target[2] + n[2];
        }
    }
}

// Eight lanes split into two halves of four, giving ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 +
// l7)) for the adjacent tree. The interleaved tree is the SSE2 order.
template <int Lanes>
float SumLanes(const float* l, LaneTree tree)
{
    if constexpr (Lanes == 1)
        return l[0];
    else if constexpr (Lanes == 4)
        return tree == LaneTree::Interleaved ? (l[0] + l[2]) + (l[1] + l[3]) : (l[0] + l[1]) + (l[2] + l[3]);
    else
        return SumLanes<Lanes / 2>(l, tree) + SumLanes<Lanes / 2>(l + Lanes / 2, tree);
}

template <int Lanes, Rounding R>
float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                    float* blended, LaneTree tree)
{
    float sums[17][Lanes] = {}; // 16 element sums, then the weight sum, of each lane
    int lane = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float w = weights[i];
        const float* m = matrices + 16 * static_cast<int64_t>(matrixIndices[i]);
        sums[16][lane] = sums[16][lane] + w;
        for (int k = 0; k < 16; ++k)
            sums[k][lane] = R == Rounding::Fused ? std::fma(m[k], w, sums[k][lane]) : sums[k][lane] + m[k] * w;
        // Entry i lands in lane i % Lanes: with four lanes, entries 0, 4 and 8 share lane 0. Lanes
        // that get no entry stay zero and still join the final sum.
        lane = lane + 1 == Lanes ? 0 : lane + 1;
    }
    float result[16];
    for (int k = 0; k < 16; ++k)
        result[k] = SumLanes<Lanes>(sums[k], tree);
    // Every matrix and weight has been read by now, so the output may overlap an input.
    for (int k = 0; k < 16; ++k)
        blended[k] = result[k];
    // The weight sum is returned, not divided out of the matrix; a count of zero gives a zero
    // matrix and 0.
    return SumLanes<Lanes>(sums[16], tree);
}

template <int Lanes>
float BlendMatricesIn(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                      float* blended, Rounding rounding, LaneTree tree)
{
    return rounding == Rounding::Fused
               ? BlendMatrices<Lanes, Rounding::Fused>(matrixIndices, weights, count, matrices, blended, tree)
               : BlendMatrices<Lanes, Rounding::Separate>(matrixIndices, weights, count, matrices, blended, tree);
}

} // namespace

void ReferenceNormalize(float* v, Rounding rounding)
{
    rounding == Rounding::Fused ? Normalize<Rounding::Fused>(v) : Normalize<Rounding::Separate>(v);
}

void ReferenceNormalizeVectors(float* vectors, int32_t count, Rounding rounding)
{
    rounding == Rounding::Fused ? NormalizeVectors<Rounding::Fused>(vectors, count)
                                : NormalizeVectors<Rounding::Separate>(vectors, count);
}

void ReferenceFaceNormal(const float* p0, const float* p1, const float* p2, Rounding rounding, float* n)
{
    rounding == Rounding::Fused ? FaceNormal<Rounding::Fused>(p0, p1, p2, n)
                                : FaceNormal<Rounding::Separate>(p0, p1, p2, n);
}

void ReferenceComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount,
                                 Rounding rounding)
{
    rounding == Rounding::Fused ? ComputeFaceNormals<Rounding::Fused>(faceNormals, positions, indices, faceCount)
                                : ComputeFaceNormals<Rounding::Separate>(faceNormals, positions, indices, faceCount);
}

void ReferenceAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                    const uint32_t* normalIndices, int32_t faceCount, Rounding rounding)
{
    if (rounding == Rounding::Fused)
        AccumulateFaceNormals<Rounding::Fused>(normals, positions, positionIndices, normalIndices, faceCount);
    else
        AccumulateFaceNormals<Rounding::Separate>(normals, positions, positionIndices, normalIndices, faceCount);
}

float ReferenceBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                             float* blended, int lanes, Rounding rounding, LaneTree tree)
{
    assert(lanes == 1 || lanes == 4 || lanes == 8);
    // Only four lanes have two possible orders here.
    assert(tree == LaneTree::Adjacent || lanes == 4);
    if (lanes == 8)
        return BlendMatricesIn<8>(matrixIndices, weights, count, matrices, blended, rounding, tree);
    if (lanes == 4)
        return BlendMatricesIn<4>(matrixIndices, weights, count, matrices, blended, rounding, tree);
    return BlendMatricesIn<1>(matrixIndices, weights, count, matrices, blended, rounding, tree);
}
