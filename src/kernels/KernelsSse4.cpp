// The _sse4 variants: four lanes in 128-bit registers, up to SSE4.1. This unit alone is
// built with -msse4.1 and uses no inline function of another header besides the
// intrinsics and the kernel templates instantiated with its own types; its helpers are
// KERNEL_INLINE, so that every variant is one leaf routine.
#include "kernels/KernelVariantDefinitions.h"

#include <smmintrin.h>

namespace {

struct Sse4 : KernelLoops::LaneFaceNormals<Sse4>, KernelLoops::FourLaneFaceReads<Sse4>
{
    static constexpr int kLanes = 4;
    using Float = __m128;

    static KERNEL_INLINE Float Zero() { return _mm_setzero_ps(); }
    static KERNEL_INLINE Float LoadFloats(const float* p) { return _mm_loadu_ps(p); }
    static KERNEL_INLINE void StoreFloats(float* p, Float v) { _mm_storeu_ps(p, v); }
    template <int j>
    static KERNEL_INLINE Float LaneWeight(Float w)
    {
        return _mm_shuffle_ps(w, w, 0x55 * j);
    }
    static KERNEL_INLINE Float Sqrt(Float v) { return _mm_sqrt_ps(v); }
    static KERNEL_INLINE Float PositiveLanes(Float v) { return _mm_cmpgt_ps(v, _mm_setzero_ps()); }
    static KERNEL_INLINE int MaskBits(Float mask) { return _mm_movemask_ps(mask); }
    static KERNEL_INLINE Float Select(Float mask, Float a, Float b) { return _mm_blendv_ps(b, a, mask); }
    static KERNEL_INLINE Float LaneMask(int active)
    {
        return _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(active), _mm_setr_epi32(0, 1, 2, 3)));
    }

    static KERNEL_INLINE Float SquaredLength(Float x, Float y, Float z) { return (x * x + y * y) + z * z; }
    static KERNEL_INLINE Float Cross(Float a, Float b, Float c, Float d) { return a * b - c * d; }
    static KERNEL_INLINE Float MulAcc(Float acc, Float m, Float w) { return acc + m * w; }

    // (l0 + l1) + (l2 + l3).
    static KERNEL_INLINE float SumLanes(Float v)
    {
        const Float pairs = _mm_hadd_ps(v, v);
        return _mm_cvtss_f32(_mm_hadd_ps(pairs, pairs));
    }
    static KERNEL_INLINE Float SumAcross(const Float* l) { return (l[0] + l[1]) + (l[2] + l[3]); }

    // (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3) <-> x, y, z lanes: blends gather each
    // component into its own register, a shuffle puts the lanes in vector order.
    static KERNEL_INLINE void LoadVectors(const float* p, Float& x, Float& y, Float& z)
    {
        const Float a = _mm_loadu_ps(p);
        const Float b = _mm_loadu_ps(p + 4);
        const Float c = _mm_loadu_ps(p + 8);
        const Float x0321 = _mm_blend_ps(_mm_blend_ps(a, b, 0x4), c, 0x2);
        const Float y1032 = _mm_blend_ps(_mm_blend_ps(a, b, 0x9), c, 0x4);
        const Float z2103 = _mm_blend_ps(_mm_blend_ps(a, b, 0x2), c, 0x9);
        x = _mm_shuffle_ps(x0321, x0321, _MM_SHUFFLE(1, 2, 3, 0));
        y = _mm_shuffle_ps(y1032, y1032, _MM_SHUFFLE(2, 3, 0, 1));
        z = _mm_shuffle_ps(z2103, z2103, _MM_SHUFFLE(3, 0, 1, 2));
    }

    static KERNEL_INLINE void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float x0321 = _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 2, 3, 0));
        const Float y1032 = _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 3, 0, 1));
        const Float z2103 = _mm_shuffle_ps(z, z, _MM_SHUFFLE(3, 0, 1, 2));
        _mm_storeu_ps(p, _mm_blend_ps(_mm_blend_ps(x0321, y1032, 0x2), z2103, 0x4));
        _mm_storeu_ps(p + 4, _mm_blend_ps(_mm_blend_ps(y1032, z2103, 0x2), x0321, 0x4));
        _mm_storeu_ps(p + 8, _mm_blend_ps(_mm_blend_ps(z2103, x0321, 0x2), y1032, 0x4));
    }

    // (x, y, z, 0) of one position, reading its three floats only.
    static KERNEL_INLINE Float LoadPoint(const float* p)
    {
        const Float xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        return _mm_insert_ps(xy, _mm_load_ss(p + 2), 0x20);
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Sse4, sse4)
