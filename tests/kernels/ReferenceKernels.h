#pragma once

#include "KernelIsa.h"

#include <cstdint>

// Plain scalar forms of the kernels, one operation at a time, against which the
// variants are compared bit for bit. Fused rounding is built on std::fma.

// Normalises the one vector at v in place.
void ReferenceNormalize(float* v, Rounding rounding);

// The unnormalised normal of the triangle p0, p1, p2 into n.
void ReferenceFaceNormal(const float* p0, const float* p1, const float* p2, Rounding rounding, float* n);

void ReferenceComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices,
                                 int32_t faceCount, Rounding rounding);

// Adds face after face, corner after corner.
void ReferenceAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                    const uint32_t* normalIndices, int32_t faceCount, Rounding rounding);

// The blend as `lanes` lanes form it, pair i in lane i mod lanes, added in `tree`.
float ReferenceBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count,
                             const float* matrices, float* blended, int lanes, Rounding rounding, LaneTree tree);

// Both NaN, or the same bits.
bool SameFloat(float a, float b);

// Compares n floats bit for bit; with anyNaN a NaN matches any NaN.
::testing::AssertionResult FloatsMatch(const float* actual, const float* expected, size_t n, bool anyNaN);
