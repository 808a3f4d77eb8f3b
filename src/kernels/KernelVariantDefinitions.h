#pragma once

#include "kernels/BlendMatricesLoop.h"
#include "kernels/FaceNormalsLoop.h"
#include "kernels/FaceNormalsReads.h"
#include "kernels/KernelVariants.h"
#include "kernels/NormalizeVectorsLoop.h"

// Defines the four variants of KernelVariants.h for one instruction set over the kernel
// loops with that set's operation set: DEFINE_KERNEL_VARIANTS(Sse2, sse2) defines
// NormalizeVectors_sse2, ComputeFaceNormals_sse2, AccumulateFaceNormals_sse2 and
// BlendMatrices_sse2 on the operations of Sse2. Used once, by the unit of that set.
#define DEFINE_KERNEL_VARIANTS(Ops, isa)                                                                               \
    void NormalizeVectors_##isa(float* vectors, int32_t count)                                                         \
    {                                                                                                                  \
        KernelLoops::NormalizeVectors<Ops>(vectors, count);                                                            \
    }                                                                                                                  \
    void ComputeFaceNormals_##isa(float* faceNormals, const float* positions, const uint32_t* indices,                 \
                                  int32_t faceCount)                                                                   \
    {                                                                                                                  \
        KernelLoops::ComputeFaceNormals<Ops>(faceNormals, positions, indices, faceCount);                              \
    }                                                                                                                  \
    void AccumulateFaceNormals_##isa(float* normals, const float* positions, const uint32_t* positionIndices,          \
                                     const uint32_t* normalIndices, int32_t faceCount)                                 \
    {                                                                                                                  \
        KernelLoops::AccumulateFaceNormals<Ops>(normals, positions, positionIndices, normalIndices, faceCount);        \
    }                                                                                                                  \
    float BlendMatrices_##isa(const int32_t* matrixIndices, const float* weights, int32_t count,                       \
                              const float* matrices, float* blended)                                                   \
    {                                                                                                                  \
        return KernelLoops::BlendMatrices<Ops>(matrixIndices, weights, count, matrices, blended);                      \
    }
