#pragma once

#include <cstdint>

// The data-parallel mesh kernels. Each entry point detects the instruction-set level on
// its first call (EnsureSystemIsaLevel) and forwards its arguments to the variant of
// that level. Common to all of them: a count of 0 or below does nothing; they validate
// nothing, keep no state, take no locks, allocate nothing and leave the floating-point
// control state alone; arrays need only the 4-byte alignment of their elements. Vector
// arrays are packed KT::CVector3<float> elements (x, y, z, 12 bytes each), passed as
// the address of the first float. Calls on separate data may run on any threads.

// Scales each of the `count` vectors at `vectors` to unit length in place: squared
// length s (single precision; fused multiply-adds z*z + (x*x + y*y) at the AVX2 level,
// ((x*x + y*y) + z*z) with every step rounded otherwise), len = sqrt(s) correctly
// rounded, and, when 0 < len, each component divided by len (correctly rounded).
// Vectors with a zero or NaN length (zero, underflowing squares, NaN components) keep
// their bits. Nothing at or after vector `count` is read or written. The caller keeps
// the array away from other threads during the call.
void NormalizeVectors(float* vectors, int32_t count);

// Writes the unnormalised normal of each face f < faceCount into faceNormals[f]: with
// the positions p0, p1, p2 named by indices[3f], [3f + 1], [3f + 2], e1 = p1 - p0,
// e2 = p2 - p0 and n = e1 x e2. Each product of the cross product is rounded before
// the subtraction, except at the AVX2 level, where the first product of each component
// enters a fused multiply-subtract. `positions` holds every element the indices name,
// `indices` 3 * faceCount entries, each below 178,956,970; `faceNormals` receives
// exactly faceCount elements and must not overlap the other two arrays.
void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);

// Adds the normal of each face f < faceCount (the face normal of ComputeFaceNormals,
// over positions[positionIndices[3f + c]]) to normals[normalIndices[3f + c]] for the
// corners c = 0, 1, 2. The additions run in face order, corner by corner, each rounded
// to single precision, so an element named several times, in one block of faces or
// across blocks, receives every contribution. Elements no index names are unchanged.
// Both index lists hold 3 * faceCount entries below 178,956,970; `normals` must not
// overlap the arrays that are only read, and no other thread may touch it meanwhile.
void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                           const uint32_t* normalIndices, int32_t faceCount);

// Writes into blended[k], k = 0..15, the weighted sum of element k of the matrices
// (16 consecutive floats each) that matrixIndices[i] names, each times weights[i], for
// i < count, and returns the sum of the weights; count <= 0 gives sixteen +0 and +0.
// The sums are formed in 8 lanes (AVX2, AVX) or 4 lanes (SSE4, SSE2), pair i in lane
// i mod lanes, and the lanes are added in a fixed tree, so the rounding differs between
// levels. Every index is 0 or more and below 2^25 and names a matrix of `matrices`;
// count is below 2^29. `blended` is written only after all inputs have been read.
float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                    float* blended);
