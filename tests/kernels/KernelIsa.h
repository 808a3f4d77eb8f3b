#pragma once

#include "kernels/IsaLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class Rounding
{
    Separate, // every product and sum rounded on its own
    Fused,    // fused multiply-add where the kernel uses one
};

// How the lanes of the matrix blend are added at the end.
enum class LaneTree
{
    Adjacent,    // ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)), or (l0 + l1) + (l2 + l3)
    Interleaved, // (l0 + l2) + (l1 + l3)
};

// One instruction set's variants of the four kernels and what sets their results apart.
struct KernelIsa
{
    std::string name;
    IsaLevel level;
    int lanes;
    Rounding rounding;
    LaneTree tree;
    void (*normalizeVectors)(float*, int32_t);
    void (*computeFaceNormals)(float*, const float*, const uint32_t*, int32_t);
    void (*accumulateFaceNormals)(float*, const float*, const uint32_t*, const uint32_t*, int32_t);
    float (*blendMatrices)(const int32_t*, const float*, int32_t, const float*, float*);
};

// Test output names the instruction set.
void PrintTo(const KernelIsa& isa, std::ostream* os);

// AVX2, AVX, SSE4, SSE2.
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

#define INSTANTIATE_FOR_EVERY_ISA(suite) \
    INSTANTIATE_TEST_SUITE_P(EveryIsa, suite, ::testing::ValuesIn(KernelIsas()), KernelIsaName)
