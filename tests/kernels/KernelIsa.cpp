#include "KernelIsa.h"

#include "kernels/KernelVariants.h"

const std::vector<KernelIsa>& KernelIsas()
{
    static const std::vector<KernelIsa> isas = {
        {"AVX2", IsaLevel::Avx2, 8, Rounding::Fused, LaneTree::Adjacent, NormalizeVectors_avx2,
         ComputeFaceNormals_avx2, AccumulateFaceNormals_avx2, BlendMatrices_avx2},
        {"AVX", IsaLevel::Avx, 8, Rounding::Separate, LaneTree::Adjacent, NormalizeVectors_avx,
         ComputeFaceNormals_avx, AccumulateFaceNormals_avx, BlendMatrices_avx},
        {"SSE4", IsaLevel::Sse4, 4, Rounding::Separate, LaneTree::Adjacent, NormalizeVectors_sse4,
         ComputeFaceNormals_sse4, AccumulateFaceNormals_sse4, BlendMatrices_sse4},
        {"SSE2", IsaLevel::Sse2, 4, Rounding::Separate, LaneTree::Interleaved, NormalizeVectors_sse2,
         ComputeFaceNormals_sse2, AccumulateFaceNormals_sse2, BlendMatrices_sse2},
    };
    return isas;
}

void PrintTo(const KernelIsa& isa, std::ostream* os)
{
    *os << isa.name;
}

bool IsRunnable(const KernelIsa& isa)
{
    return GetSystemIsaLevel() >= isa.level;
}

void KernelIsaTest::SetUp()
{
    if (!IsRunnable(Isa()))
        GTEST_SKIP() << Isa().name << " is not supported by this processor and system";
}

std::string KernelIsaName(const ::testing::TestParamInfo<KernelIsa>& info)
{
    return info.param.name;
}
