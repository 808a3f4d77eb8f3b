/*
 * Holds the kernel variants in one constant table and maps a numeric level to its row.
 */
#include "kernels/KernelVariantTable.h"

#include "kernels/KernelVariants.h"

// KernelVariantOfLevel picks rows by fixed index, so reordering them here means changing the
// indices there too.
const std::array<KernelVariant, 4> kKernelVariants = {{
    {"avx2", IsaLevel::Avx2, NormalizeVectors_avx2, ComputeFaceNormals_avx2, AccumulateFaceNormals_avx2,
     BlendMatrices_avx2},
    {"avx", IsaLevel::Avx, NormalizeVectors_avx, ComputeFaceNormals_avx, AccumulateFaceNormals_avx, BlendMatrices_avx},
    {"sse4", IsaLevel::Sse4, NormalizeVectors_sse4, ComputeFaceNormals_sse4, AccumulateFaceNormals_sse4,
     BlendMatrices_sse4},
    {"sse2", IsaLevel::Sse2, NormalizeVectors_sse2, ComputeFaceNormals_sse2, AccumulateFaceNormals_sse2,
     BlendMatrices_sse2},
}};

const KernelVariant& KernelVariantOfLevel(int32_t level)
{
    // Levels 3, 4 and 5 share this row, as no AVX-512 row exists.
    if (level >= static_cast<int32_t>(IsaLevel::Avx2))
        return kKernelVariants[0];
    if (level == static_cast<int32_t>(IsaLevel::Avx))
        return kKernelVariants[1];
    if (level == static_cast<int32_t>(IsaLevel::Sse4))
        return kKernelVariants[2];
    // Also reached by -1, the value before detection.
    return kKernelVariants[3];
}
