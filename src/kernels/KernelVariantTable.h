#pragma once

#include "kernels/IsaLevel.h"

#include <array>
#include <cstdint>

// One instruction set's variants of the four kernels (KernelVariants.h): the table that
// the entry points dispatch through and that tests and benchmarks walk. Kept apart from
// KernelVariants.h, which the instruction-set units include.
struct KernelVariant
{
    const char* name; // the suffix of its variants' names: "avx2", "avx", "sse4", "sse2"
    IsaLevel level;   // the lowest level that runs it
    void (*normalizeVectors)(float* vectors, int32_t count);
    void (*computeFaceNormals)(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);
    void (*accumulateFaceNormals)(float* normals, const float* positions, const uint32_t* positionIndices,
                                  const uint32_t* normalIndices, int32_t faceCount);
    float (*blendMatrices)(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                           float* blended);
};

// Every instruction set's variants, widest first: avx2, avx, sse4, sse2.
extern const std::array<KernelVariant, 4> kKernelVariants;

// The variants that run at `level`: avx2 from IsaLevel::Avx2 upwards, then avx, sse4
// and sse2 for the levels below; a level below IsaLevel::Sse2 gets sse2.
const KernelVariant& KernelVariantOfLevel(int32_t level);
