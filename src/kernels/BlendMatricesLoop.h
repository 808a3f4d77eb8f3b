#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The lane loop of BlendMatrices, shared by the instruction-set units on the terms of
// NormalizeVectorsLoop.h (no intrinsics; V is a type of the including unit's anonymous
// namespace). A register holds kLanes floats, and there are kLanes lanes: lane j keeps
// its sixteen element sums in 16 / kLanes registers, elements in register order, so a
// pair's matrix is read with plain contiguous loads and needs no regrouping. V supplies:
//   Zero(); LoadFloats(p) / StoreFloats(p, v): kLanes floats; Broadcast(f);
//   LaneMask(active): the first `active` lanes; Select(mask, a, b);
//   MulAcc(acc, m, w): acc + m * w with the rounding of the instruction set;
//   SumLanes(v): the lanes of one register added in the instruction set's fixed tree;
//   SumAcross(l): l[0] .. l[kLanes - 1] added in that same tree, element by element.
namespace KernelLoops {

// Adds matrix `m` times `weight` to the element sums of one lane.
template <class V>
KERNEL_INLINE void AddPair(typename V::Float* laneSums, const float* m, float weight)
{
    constexpr int kParts = 16 / V::kLanes;
    const typename V::Float w = V::Broadcast(weight);
    for (int p = 0; p < kParts; ++p)
        laneSums[p] = V::MulAcc(laneSums[p], V::LoadFloats(m + p * V::kLanes), w);
}

template <class V>
KERNEL_INLINE const float* MatrixOf(const float* matrices, int32_t index)
{
    return matrices + 16 * static_cast<int64_t>(index);
}

template <class V>
KERNEL_INLINE float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count,
                                  const float* matrices, float* blended)
{
    using Float = typename V::Float;
    constexpr int kLanes = V::kLanes;
    constexpr int kParts = 16 / kLanes;
    Float sums[kLanes][kParts]; // lane j, elements p * kLanes .. p * kLanes + kLanes - 1
    for (auto& lane : sums)
        for (Float& part : lane)
            part = V::Zero();
    Float weightSum = V::Zero(); // lane j in lane j

    // Pair i + j goes to lane j and is multiplied by its own weight.
    const int64_t pairs = count > 0 ? count : 0;
    const int64_t fullEnd = pairs - pairs % kLanes;
    for (int64_t i = 0; i < fullEnd; i += kLanes) {
        weightSum = weightSum + V::LoadFloats(weights + i);
        for (int j = 0; j < kLanes; ++j)
            AddPair<V>(sums[j], MatrixOf<V>(matrices, matrixIndices[i + j]), weights[i + j]);
    }

    // The partial block reads only its own pairs and leaves the lanes beyond `count`
    // as they are.
    const int rest = static_cast<int>(pairs - fullEnd);
    if (rest > 0) {
        alignas(32) float tailWeights[kLanes] = {};
        for (int j = 0; j < rest; ++j) {
            tailWeights[j] = weights[fullEnd + j];
            AddPair<V>(sums[j], MatrixOf<V>(matrices, matrixIndices[fullEnd + j]), tailWeights[j]);
        }
        weightSum = V::Select(V::LaneMask(rest), weightSum + V::LoadFloats(tailWeights), weightSum);
    }

    Float result[kParts];
    for (int p = 0; p < kParts; ++p) {
        Float lanes[kLanes];
        for (int j = 0; j < kLanes; ++j)
            lanes[j] = sums[j][p];
        result[p] = V::SumAcross(lanes);
    }
    const float total = V::SumLanes(weightSum);
    for (int p = 0; p < kParts; ++p)
        V::StoreFloats(blended + p * kLanes, result[p]);
    return total;
}

} // namespace KernelLoops
