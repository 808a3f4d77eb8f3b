// The _sse2 variants: four lanes in 128-bit registers, SSE2 instructions only. This
// unit is built with the base instruction set and uses no inline function of another
// header besides the intrinsics and the kernel templates instantiated with its own
// types; its helpers are KERNEL_INLINE, so that every variant is one leaf routine.
#include "kernels/KernelVariantDefinitions.h"

#include <emmintrin.h>

namespace {

struct Sse2 : KernelLoops::LaneFaceNormals<Sse2>, KernelLoops::FourLaneFaceReads<Sse2>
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
    static KERNEL_INLINE Float PositiveLanes(Float v) { return _mm_cmplt_ps(_mm_setzero_ps(), v); }
    static KERNEL_INLINE int MaskBits(Float mask) { return _mm_movemask_ps(mask); }
    static KERNEL_INLINE Float Select(Float mask, Float a, Float b)
    {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    }
    static KERNEL_INLINE Float LaneMask(int active)
    {
        return _mm_castsi128_ps(_mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(active)));
    }

    static KERNEL_INLINE Float SquaredLength(Float x, Float y, Float z) { return (x * x + y * y) + z * z; }
    static KERNEL_INLINE Float Cross(Float a, Float b, Float c, Float d) { return a * b - c * d; }
    static KERNEL_INLINE Float MulAcc(Float acc, Float m, Float w) { return acc + m * w; }

    // (l0 + l2) + (l1 + l3).
    static KERNEL_INLINE float SumLanes(Float v)
    {
        const Float halves = _mm_add_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_add_ss(halves, _mm_shuffle_ps(halves, halves, _MM_SHUFFLE(1, 1, 1, 1))));
    }
    static KERNEL_INLINE Float SumAcross(const Float* l) { return (l[0] + l[2]) + (l[1] + l[3]); }

    // (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3) <-> x, y, z lanes.
    static KERNEL_INLINE void LoadVectors(const float* p, Float& x, Float& y, Float& z)
    {
        const Float a = _mm_loadu_ps(p);
        const Float b = _mm_loadu_ps(p + 4);
        const Float c = _mm_loadu_ps(p + 8);
        x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2)), _MM_SHUFFLE(3, 0, 3, 0));
        const Float yz01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
        const Float yz23 = _mm_shuffle_ps(_mm_shuffle_ps(b, c, _MM_SHUFFLE(0, 0, 3, 3)), c, _MM_SHUFFLE(3, 2, 2, 0));
        y = _mm_shuffle_ps(yz01, yz23, _MM_SHUFFLE(2, 0, 2, 0));
        z = _mm_shuffle_ps(yz01, yz23, _MM_SHUFFLE(3, 1, 3, 1));
    }

    static KERNEL_INLINE void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float xy01 = _mm_unpacklo_ps(x, y);
        const Float xy23 = _mm_unpackhi_ps(x, y);
        const Float zx01 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0));
        const Float yz11 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1));
        const Float zx23 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2));
        const Float yz33 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3));
        _mm_storeu_ps(p, _mm_shuffle_ps(xy01, zx01, _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storeu_ps(p + 4, _mm_shuffle_ps(yz11, xy23, _MM_SHUFFLE(1, 0, 2, 0)));
        _mm_storeu_ps(p + 8, _mm_shuffle_ps(zx23, yz33, _MM_SHUFFLE(2, 0, 2, 0)));
    }

    // (x, y, z, 0) of one position, reading its three floats only.
    static KERNEL_INLINE Float LoadPoint(const float* p)
    {
        return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)), _mm_load_ss(p + 2));
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Sse2, sse2)
