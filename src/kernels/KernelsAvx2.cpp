// The _avx2 variants: eight lanes in 256-bit registers with fused multiply-adds, AVX2
// cross-lane permutes, integer compares and the hardware gathers of the matrix blend.
// This unit alone is built with -mavx2 -mfma and uses no inline function of another
// header besides the intrinsics.
#include "kernels/KernelVariantDefinitions.h"

#include <immintrin.h>

namespace {

struct Avx2
{
    static constexpr int kLanes = 8;
    using Float = __m256;
    // A block's triangle-list entries, and whether any of them names position 0.
    struct Triangles
    {
        const uint32_t* entries;
        bool namesPositionZero;
    };

    static Float Zero() { return _mm256_setzero_ps(); }
    static Float LoadFloats(const float* p) { return _mm256_loadu_ps(p); }
    static Float Sqrt(Float v) { return _mm256_sqrt_ps(v); }
    static Float PositiveLanes(Float v) { return _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ); }
    static int MaskBits(Float mask) { return _mm256_movemask_ps(mask); }
    static Float Select(Float mask, Float a, Float b) { return _mm256_blendv_ps(b, a, mask); }
    static Float LaneMask(int active)
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(active), lanes));
    }

    // z*z + (x*x + y*y) with y*y rounded first and one rounding per fused step.
    static Float SquaredLength(Float x, Float y, Float z)
    {
        return _mm256_fmadd_ps(z, z, _mm256_fmadd_ps(x, x, _mm256_mul_ps(y, y)));
    }
    // a*b enters unrounded, c*d is rounded first.
    static Float Cross(Float a, Float b, Float c, Float d) { return _mm256_fmsub_ps(a, b, _mm256_mul_ps(c, d)); }
    static Float MulAcc(Float acc, Float m, Float w) { return _mm256_fmadd_ps(m, w, acc); }

    // ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
    static float SumLanes(Float v)
    {
        const Float pairs = _mm256_add_ps(v, _mm256_permute_ps(v, _MM_SHUFFLE(2, 3, 0, 1)));
        const Float quads = _mm256_add_ps(pairs, _mm256_permute_ps(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm256_cvtss_f32(_mm256_add_ps(quads, _mm256_permute2f128_ps(quads, quads, 0x01)));
    }

    // 24 packed floats <-> x, y, z lanes. Blends collect each component into one
    // register (position p of the three loads holds component p mod 3, p + 1 mod 3 and
    // p + 2 mod 3 of its vectors), a cross-lane permute puts the lanes in vector order.
    static void LoadVectors(const float* p, Float& x, Float& y, Float& z)
    {
        const Float a = _mm256_loadu_ps(p);
        const Float b = _mm256_loadu_ps(p + 8);
        const Float c = _mm256_loadu_ps(p + 16);
        const Float xs = _mm256_blend_ps(_mm256_blend_ps(a, b, 0x92), c, 0x24);
        const Float ys = _mm256_blend_ps(_mm256_blend_ps(a, b, 0x24), c, 0x49);
        const Float zs = _mm256_blend_ps(_mm256_blend_ps(a, b, 0x49), c, 0x92);
        x = _mm256_permutevar8x32_ps(xs, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        y = _mm256_permutevar8x32_ps(ys, _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6));
        z = _mm256_permutevar8x32_ps(zs, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
    }

    static void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float xs = _mm256_permutevar8x32_ps(x, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        const Float ys = _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(5, 0, 3, 6, 1, 4, 7, 2));
        const Float zs = _mm256_permutevar8x32_ps(z, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
        _mm256_storeu_ps(p, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x92), zs, 0x24));
        _mm256_storeu_ps(p + 8, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x24), zs, 0x49));
        _mm256_storeu_ps(p + 16, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x49), zs, 0x92));
    }

    static Triangles LoadTriangles(const uint32_t* entries)
    {
        __m256i zero = _mm256_setzero_si256();
        for (int k = 0; k < 3 * kLanes; k += 8)
        {
            const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + k));
            zero = _mm256_or_si256(zero, _mm256_cmpeq_epi32(index, _mm256_setzero_si256()));
        }
        return {entries, !_mm256_testz_si256(zero, zero)};
    }

    // (?, x, y, z) of position i read float by float; zero for a lane beyond `active`.
    static __m128 LoadPointSlowly(const float* positions, const Triangles& t, int corner, int active, int j)
    {
        if (j >= active)
            return _mm_setzero_ps();
        const float* p = positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]);
        return _mm_setr_ps(0.0f, p[0], p[1], p[2]);
    }

    // One 16-byte load per position, ending with its z and so starting inside the
    // position before it; a block that names position 0, which has nothing before it,
    // reads float by float. Lanes j and j + 4 share a register; unpacks and shuffles
    // then transpose the four registers into x, y and z. (Gathers and masked loads are
    // far slower on the processors we measured, above all once the data leaves the
    // cache.) Lanes beyond `active` read nothing and hold zero: a partial block names
    // position 0 through its zero padding and so always reads float by float.
    static void LoadPoints(const float* positions, const Triangles& t, int corner, int active, Float& x, Float& y,
                           Float& z)
    {
        Float pairs[4]; // lanes j and j + 4
        if (!t.namesPositionZero)
        {
            const auto end = [&](int j) {
                return _mm_loadu_ps(positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]) - 1);
            };
            for (int j = 0; j < 4; ++j)
                pairs[j] = _mm256_insertf128_ps(_mm256_castps128_ps256(end(j)), end(j + 4), 1);
        }
        else
        {
            for (int j = 0; j < 4; ++j)
                pairs[j] = _mm256_set_m128(LoadPointSlowly(positions, t, corner, active, j + 4),
                                           LoadPointSlowly(positions, t, corner, active, j));
        }
        const Float wx01 = _mm256_unpacklo_ps(pairs[0], pairs[1]); // w0 w1 x0 x1 | w4 w5 x4 x5
        const Float yz01 = _mm256_unpackhi_ps(pairs[0], pairs[1]); // y0 y1 z0 z1 | y4 y5 z4 z5
        const Float wx23 = _mm256_unpacklo_ps(pairs[2], pairs[3]);
        const Float yz23 = _mm256_unpackhi_ps(pairs[2], pairs[3]);
        x = _mm256_shuffle_ps(wx01, wx23, _MM_SHUFFLE(3, 2, 3, 2));
        y = _mm256_shuffle_ps(yz01, yz23, _MM_SHUFFLE(1, 0, 1, 0));
        z = _mm256_shuffle_ps(yz01, yz23, _MM_SHUFFLE(3, 2, 3, 2));
    }

    // One masked gather per matrix element.
    static void LoadMatrixLanes(const float* matrices, const int32_t* indices, int active, Float* m)
    {
        const Float mask = LaneMask(active);
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices));
        const __m256i offset = _mm256_slli_epi32(index, 4);
        for (int k = 0; k < 16; ++k)
            m[k] = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), matrices + k, offset, mask, 4);
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Avx2, avx2)
