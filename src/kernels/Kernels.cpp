/*
 * Forwards each public kernel call through a function pointer of the table row for the level in
 * force. The level is looked up again on every call, so one set by ForceSystemIsaLevel takes
 * effect from the next call.
 */
#include "kernels/Kernels.h"

#include "kernels/IsaLevel.h"
#include "kernels/KernelVariantTable.h"

namespace {

// The variants of the process's instruction-set level, detected at the first call.
const KernelVariant& VariantInForce()
{
    // Must come before the load: an undetected -1 would silently select the sse2 row. Once a level
    // is stored, this costs one relaxed load and a compare.
    EnsureSystemIsaLevel();
    return KernelVariantOfLevel(SystemIsaLevel.load(std::memory_order_relaxed));
}

} // namespace

void NormalizeVectors(float* vectors, int32_t count)
{
    VariantInForce().normalizeVectors(vectors, count);
}

void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount)
{
    VariantInForce().computeFaceNormals(faceNormals, positions, indices, faceCount);
}

void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                           const uint32_t* normalIndices, int32_t faceCount)
{
    VariantInForce().accumulateFaceNormals(normals, positions, positionIndices, normalIndices, faceCount);
}

float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                    float* blended)
{
    return VariantInForce().blendMatrices(matrixIndices, weights, count, matrices, blended);
}
