#include "kernels/Kernels.h"

#include "kernels/IsaLevel.h"
#include "kernels/KernelVariants.h"

namespace {

// Runs the variant of the process's instruction-set level with the caller's arguments.
template <typename Variant, typename... Args>
auto Dispatch(Variant avx2, Variant avx, Variant sse4, Variant sse2, Args... args)
{
    EnsureSystemIsaLevel();
    const int32_t level = SystemIsaLevel.load(std::memory_order_relaxed);
    if (level >= static_cast<int32_t>(IsaLevel::Avx2))
        return avx2(args...);
    if (level == static_cast<int32_t>(IsaLevel::Avx))
        return avx(args...);
    if (level == static_cast<int32_t>(IsaLevel::Sse4))
        return sse4(args...);
    return sse2(args...);
}

} // namespace

void NormalizeVectors(float* vectors, int32_t count)
{
    Dispatch(NormalizeVectors_avx2, NormalizeVectors_avx, NormalizeVectors_sse4, NormalizeVectors_sse2, vectors,
             count);
}

void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount)
{
    Dispatch(ComputeFaceNormals_avx2, ComputeFaceNormals_avx, ComputeFaceNormals_sse4, ComputeFaceNormals_sse2,
             faceNormals, positions, indices, faceCount);
}

void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                           const uint32_t* normalIndices, int32_t faceCount)
{
    Dispatch(AccumulateFaceNormals_avx2, AccumulateFaceNormals_avx, AccumulateFaceNormals_sse4,
             AccumulateFaceNormals_sse2, normals, positions, positionIndices, normalIndices, faceCount);
}

float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                    float* blended)
{
    return Dispatch(BlendMatrices_avx2, BlendMatrices_avx, BlendMatrices_sse4, BlendMatrices_sse2, matrixIndices,
                    weights, count, matrices, blended);
}
