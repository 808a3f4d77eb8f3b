#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The lane loop of BlendMatrices, shared by the instruction-set units on the terms of
// NormalizeVectorsLoop.h (no intrinsics; V is a type of the including unit's anonymous
// namespace). A register holds kLanes floats, and there are kLanes lanes: lane j keeps
// its sixteen element sums in 16 / kLanes registers, elements in register order, so a
// pair's matrix is read with plain contiguous loads and needs no regrouping. V supplies:
//   Zero(); LoadFloats(p) / StoreFloats(p, v): kLanes floats;
//   LaneMask(active): the first `active` lanes; Select(mask, a, b);
//   MulAcc(acc, m, w): acc + m * w with the rounding of the instruction set;
//   SumLanes(v): the lanes of one register added in the instruction set's fixed tree;
//   SumAcross(l): l[0] .. l[kLanes - 1] added in that same tree, element by element;
//   LaneWeight<j>(w): lane j of w in every lane, formed in registers.
namespace KernelLoops {

template <class V>
KERNEL_INLINE const float* MatrixOf(const float* matrices, int32_t index)
{
    return matrices + 16 * static_cast<int64_t>(index);
}

// Adds matrix `m` times `w`, its pair's weight in every lane, to the element sums of
// one lane.
template <class V>
KERNEL_INLINE void AddPair(typename V::Float* laneSums, const float* m, typename V::Float w)
{
    constexpr int kParts = 16 / V::kLanes;
    for (int p = 0; p < kParts; ++p)
        laneSums[p] = V::MulAcc(laneSums[p], V::LoadFloats(m + p * V::kLanes), w);
}

template <class V>
struct BlendSums
{
    static constexpr int kLanes = V::kLanes, kParts = 16 / kLanes;
    typename V::Float lanes[kLanes][kParts]; // lane j, elements p * kLanes .. p * kLanes + kLanes - 1
    typename V::Float weights;               // lane j in lane j
};

// Adds the pairs of lanes j .. kEnd - 1 below `active` of the block at `indices`, whose
// weights are `blockWeights`: lane j's pair times its own weight. The lanes are template
// arguments, so that each lane's weight is taken from the block's with the immediate
// operands of the instruction set.
template <class V, int j, int kEnd>
KERNEL_INLINE void AddLanes(BlendSums<V>& sums, const int32_t* indices, typename V::Float blockWeights, int active,
                            const float* matrices)
{
    if (j < active)
        AddPair<V>(sums.lanes[j], MatrixOf<V>(matrices, indices[j]), V::template LaneWeight<j>(blockWeights));
    if constexpr (j + 1 < kEnd)
        AddLanes<V, j + 1, kEnd>(sums, indices, blockWeights, active, matrices);
}

// The full blocks from pair `begin` to `end` for lanes kFirst .. kFirst + kLanes / 2 - 1.
// Half the lanes a pass keeps their sums and the block's weights in registers; a lane's
// weight is taken from the block's in registers, as the loads bound the loop.
template <class V, int kFirst>
KERNEL_INLINE void AddBlocks(BlendSums<V>& sums, const int32_t* matrixIndices, const float* weights, int64_t begin,
                             int64_t end, const float* matrices)
{
    constexpr int kLanes = V::kLanes;
    for (int64_t i = begin; i < end; i += kLanes) {
        const typename V::Float blockWeights = V::LoadFloats(weights + i);
        if (kFirst == 0)
            sums.weights = sums.weights + blockWeights;
        AddLanes<V, kFirst, kFirst + kLanes / 2>(sums, matrixIndices + i, blockWeights, kLanes, matrices);
    }
}

template <class V>
KERNEL_INLINE float BlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count,
                                  const float* matrices, float* blended)
{
    using Float = typename V::Float;
    constexpr int kLanes = V::kLanes;
    constexpr int kParts = 16 / kLanes;
    BlendSums<V> sums;
    for (auto& lane : sums.lanes)
        for (Float& part : lane)
            part = V::Zero();
    sums.weights = V::Zero();

    // Both halves of the lanes pass over one stretch of pairs before the next, so that
    // the second pass finds the stretch's indices and weights in the first-level cache.
    constexpr int64_t kStretch = 128 * kLanes;
    const int64_t pairs = count > 0 ? count : 0;
    const int64_t fullEnd = pairs - pairs % kLanes;
    for (int64_t begin = 0; begin < fullEnd; begin += kStretch) {
        const int64_t end = begin + kStretch < fullEnd ? begin + kStretch : fullEnd;
        AddBlocks<V, 0>(sums, matrixIndices, weights, begin, end, matrices);
        AddBlocks<V, kLanes / 2>(sums, matrixIndices, weights, begin, end, matrices);
    }

    // The partial block reads only its own pairs and leaves the lanes beyond `count`
    // as they are.
    const int rest = static_cast<int>(pairs - fullEnd);
    if (rest > 0) {
        alignas(32) float tailWeights[kLanes] = {};
        for (int j = 0; j < rest; ++j)
            tailWeights[j] = weights[fullEnd + j];
        const Float blockWeights = V::LoadFloats(tailWeights);
        AddLanes<V, 0, kLanes>(sums, matrixIndices + fullEnd, blockWeights, rest, matrices);
        sums.weights = V::Select(V::LaneMask(rest), sums.weights + blockWeights, sums.weights);
    }

    Float result[kParts];
    for (int p = 0; p < kParts; ++p) {
        Float lanes[kLanes];
        for (int j = 0; j < kLanes; ++j)
            lanes[j] = sums.lanes[j][p];
        result[p] = V::SumAcross(lanes);
    }
    const float total = V::SumLanes(sums.weights);
    for (int p = 0; p < kParts; ++p)
        V::StoreFloats(blended + p * kLanes, result[p]);
    return total;
}

} // namespace KernelLoops
