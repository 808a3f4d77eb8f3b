#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The block loop of NormalizeVectors, shared by the instruction-set units. It holds no
// intrinsics and calls nothing but the operation set V, a type of the including unit's
// anonymous namespace, so every instantiation stays inside the unit that built it with
// its own instruction-set flags. V::Float is a register of V::kLanes floats with GCC's
// vector arithmetic. V supplies:
//   LoadVectors(p, x, y, z) / StoreVectors(p, x, y, z): kLanes packed vectors at p to
//     and from x, y and z lanes, lane j holding vector j;
//   SquaredLength(x, y, z); Sqrt(v); PositiveLanes(v): mask of the lanes with 0 < v,
//     an ordered comparison; MaskBits(mask): bit j set for lane j; Select(mask, a, b).
namespace KernelLoops {

// Normalises the vectors of one block in place in x, y and z; returns the mask bits of
// the vectors that passed the length test (the others keep their bits).
template <class V>
KERNEL_INLINE int NormalizeBlock(typename V::Float& x, typename V::Float& y, typename V::Float& z)
{
    const typename V::Float len = V::Sqrt(V::SquaredLength(x, y, z));
    const typename V::Float passed = V::PositiveLanes(len);
    const int bits = V::MaskBits(passed);
    if (bits != 0) {
        x = V::Select(passed, x / len, x);
        y = V::Select(passed, y / len, y);
        z = V::Select(passed, z / len, z);
    }
    return bits;
}

template <class V>
KERNEL_INLINE void NormalizeVectors(float* vectors, int32_t count)
{
    constexpr int kLanes = V::kLanes;
    if (count <= 0)
        return;
    const int64_t fullEnd = count - count % kLanes;
    typename V::Float x, y, z;
    for (int64_t i = 0; i < fullEnd; i += kLanes) {
        float* block = vectors + 3 * i;
        V::LoadVectors(block, x, y, z);
        if (NormalizeBlock<V>(x, y, z) != 0)
            V::StoreVectors(block, x, y, z);
    }

    // The partial block works on a copy of its vectors padded with zero vectors, which
    // fail the test; only the vectors that passed are written back.
    const int rest = static_cast<int>(count - fullEnd);
    if (rest == 0)
        return;
    float* tail = vectors + 3 * fullEnd;
    alignas(32) float block[3 * kLanes] = {};
    for (int k = 0; k < 3 * rest; ++k)
        block[k] = tail[k];
    V::LoadVectors(block, x, y, z);
    const int bits = NormalizeBlock<V>(x, y, z);
    V::StoreVectors(block, x, y, z);
    for (int j = 0; j < rest; ++j) {
        if ((bits >> j) & 1) {
            tail[3 * j] = block[3 * j];
            tail[3 * j + 1] = block[3 * j + 1];
            tail[3 * j + 2] = block[3 * j + 2];
        }
    }
}

} // namespace KernelLoops
