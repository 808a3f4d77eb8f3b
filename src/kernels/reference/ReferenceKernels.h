#pragma once

#include <cstdint>

// The kernels' computations as plain scalar loops, one vector, face or pair at a time
// and one operation after another: what the tests compare the variants with bit for
// bit, and the baseline the benchmark measures them against. Not part of the library;
// the arguments and their limits are those of the entry points in Kernels.h.

// How the products of a variant are rounded.
enum class Rounding
{
    Separate, // every product and sum rounded on its own (AVX, SSE4, SSE2)
    Fused,    // fused multiply-add where the AVX2 variants use one (built on std::fma)
};

// How the lanes of the matrix blend are added at the end.
enum class LaneTree
{
    Adjacent,    // ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)), or (l0 + l1) + (l2 + l3)
    Interleaved, // (l0 + l2) + (l1 + l3); only with 4 lanes
};

// Normalises the one vector at v in place.
void ReferenceNormalize(float* v, Rounding rounding);

// Normalises vectors 0 .. count - 1 in place, one after another.
void ReferenceNormalizeVectors(float* vectors, int32_t count, Rounding rounding);

// The unnormalised normal of the triangle p0, p1, p2 into n.
void ReferenceFaceNormal(const float* p0, const float* p1, const float* p2, Rounding rounding, float* n);

void ReferenceComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount,
                                 Rounding rounding);

// Adds face after face, corner after corner.
void ReferenceAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                    const uint32_t* normalIndices, int32_t faceCount, Rounding rounding);

// The blend as `lanes` lanes form it (1, 4 or 8), pair i in lane i mod lanes, each
// matrix times its own pair's weight, the lanes added in `tree`.
float ReferenceBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                             float* blended, int lanes, Rounding rounding, LaneTree tree);
