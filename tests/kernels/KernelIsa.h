#pragma once

#include "kernels/IsaLevel.h"
#include "kernels/KernelVariantTable.h"
#include "kernels/reference/ReferenceKernels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// One instruction set's variants of the four kernels (an entry of kKernelVariants) and
// what sets their results apart.
struct KernelIsa : KernelVariant
{
    int lanes;
    Rounding rounding;
    LaneTree tree;
};

// Test output names the instruction set in capitals: AVX2, AVX, SSE4, SSE2.
std::string IsaName(const KernelIsa& isa);
void PrintTo(const KernelIsa& isa, std::ostream* os);

// Every entry of kKernelVariants, in its order.
const std::vector<KernelIsa>& KernelIsas();

// True when this processor and system can run the variants of `isa`.
bool IsRunnable(const KernelIsa& isa);

// A suite run once per instruction set; skipped, naming the set, where it cannot run.
class KernelIsaTest : public ::testing::TestWithParam<KernelIsa>
{
protected:
    void SetUp() override;
    const KernelIsa& Isa() const { return GetParam(); }
};

std::string KernelIsaName(const ::testing::TestParamInfo<KernelIsa>& info);

#define INSTANTIATE_FOR_EVERY_ISA(suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(EveryIsa, suite, ::testing::ValuesIn(KernelIsas()), KernelIsaName)
