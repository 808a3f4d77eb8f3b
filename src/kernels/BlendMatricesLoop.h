#pragma once

#include <cstdint>

// The lane loop of BlendMatrices, shared by the instruction-set units on the terms of
// NormalizeVectorsLoop.h (no intrinsics; V is a type of the including unit's anonymous
// namespace). V supplies:
//   Zero(); LoadFloats(p): kLanes floats; LaneMask(active): the first `active` lanes;
//   Select(mask, a, b);
//   LoadMatrixLanes(matrices, indices, active, m): m[k] holds element k of the matrix
//     named by indices[j] in lane j < active, zero in the other lanes, which read nothing;
//   MulAcc(acc, m, w): acc + m * w with the rounding of the instruction set;
//   SumLanes(v): the lanes added in the instruction set's fixed tree.
namespace KernelLoops {

template <class V>
float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                    float* blended)
{
    using Float = typename V::Float;
    constexpr int kLanes = V::kLanes;
    Float sums[16];
    for (Float& sum : sums)
        sum = V::Zero();
    Float weightSum = V::Zero();
    Float m[16];

    const int64_t pairs = count > 0 ? count : 0;
    const int64_t fullEnd = pairs - pairs % kLanes;
    for (int64_t i = 0; i < fullEnd; i += kLanes)
    {
        const Float w = V::LoadFloats(weights + i);
        V::LoadMatrixLanes(matrices, matrixIndices + i, kLanes, m);
        weightSum = weightSum + w;
        // Each matrix is multiplied by the weight of its own pair.
        for (int k = 0; k < 16; ++k)
            sums[k] = V::MulAcc(sums[k], m[k], w);
    }

    // The partial block reads zero-padded copies of its pairs and leaves the
    // accumulators of the lanes beyond `count` as they are.
    const int rest = static_cast<int>(pairs - fullEnd);
    if (rest > 0)
    {
        alignas(32) float tailWeights[kLanes] = {};
        int32_t tailIndices[kLanes] = {};
        for (int j = 0; j < rest; ++j)
        {
            tailWeights[j] = weights[fullEnd + j];
            tailIndices[j] = matrixIndices[fullEnd + j];
        }
        const Float w = V::LoadFloats(tailWeights);
        V::LoadMatrixLanes(matrices, tailIndices, rest, m);
        const Float active = V::LaneMask(rest);
        weightSum = V::Select(active, weightSum + w, weightSum);
        for (int k = 0; k < 16; ++k)
            sums[k] = V::Select(active, V::MulAcc(sums[k], m[k], w), sums[k]);
    }

    float result[16];
    for (int k = 0; k < 16; ++k)
        result[k] = V::SumLanes(sums[k]);
    const float total = V::SumLanes(weightSum);
    for (int k = 0; k < 16; ++k)
        blended[k] = result[k];
    return total;
}

} // namespace KernelLoops
