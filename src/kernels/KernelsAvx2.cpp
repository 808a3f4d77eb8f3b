// The _avx2 variants: eight lanes in 256-bit registers with fused multiply-adds, AVX2
// cross-lane permutes and integer operations on 256-bit vectors. This unit alone is
// built with -mavx2 -mfma and uses no inline function of another header besides the
// intrinsics; its helpers are KERNEL_INLINE, so that every variant is one leaf routine.
#include "kernels/KernelVariantDefinitions.h"

#include <immintrin.h>

namespace {

struct Avx2
{
    static constexpr int kLanes = 8;
    using Float = __m256;

    static KERNEL_INLINE Float Zero() { return _mm256_setzero_ps(); }
    static KERNEL_INLINE Float LoadFloats(const float* p) { return _mm256_loadu_ps(p); }
    static KERNEL_INLINE void StoreFloats(float* p, Float v) { _mm256_storeu_ps(p, v); }
    static KERNEL_INLINE Float Broadcast(float f) { return _mm256_set1_ps(f); }
    static KERNEL_INLINE Float Sqrt(Float v) { return _mm256_sqrt_ps(v); }
    static KERNEL_INLINE Float PositiveLanes(Float v) { return _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ); }
    static KERNEL_INLINE int MaskBits(Float mask) { return _mm256_movemask_ps(mask); }
    static KERNEL_INLINE Float Select(Float mask, Float a, Float b) { return _mm256_blendv_ps(b, a, mask); }
    static KERNEL_INLINE Float LaneMask(int active)
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(active), lanes));
    }

    // z*z + (x*x + y*y) with y*y rounded first and one rounding per fused step.
    static KERNEL_INLINE Float SquaredLength(Float x, Float y, Float z)
    {
        return _mm256_fmadd_ps(z, z, _mm256_fmadd_ps(x, x, _mm256_mul_ps(y, y)));
    }
    // a*b enters unrounded, c*d is rounded first.
    static KERNEL_INLINE Float Cross(Float a, Float b, Float c, Float d)
    {
        return _mm256_fmsub_ps(a, b, _mm256_mul_ps(c, d));
    }
    static KERNEL_INLINE Float MulAcc(Float acc, Float m, Float w) { return _mm256_fmadd_ps(m, w, acc); }

    // ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
    static KERNEL_INLINE float SumLanes(Float v)
    {
        const Float pairs = _mm256_add_ps(v, _mm256_permute_ps(v, _MM_SHUFFLE(2, 3, 0, 1)));
        const Float quads = _mm256_add_ps(pairs, _mm256_permute_ps(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm256_cvtss_f32(_mm256_add_ps(quads, _mm256_permute2f128_ps(quads, quads, 0x01)));
    }
    static KERNEL_INLINE Float SumAcross(const Float* l)
    {
        return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(l[0], l[1]), _mm256_add_ps(l[2], l[3])),
                             _mm256_add_ps(_mm256_add_ps(l[4], l[5]), _mm256_add_ps(l[6], l[7])));
    }

    // 24 packed floats <-> x, y, z lanes. Blends collect each component into one
    // register (position p of the three loads holds component p mod 3, p + 1 mod 3 and
    // p + 2 mod 3 of its vectors), a cross-lane permute puts the lanes in vector order.
    static KERNEL_INLINE void LoadVectors(const float* p, Float& x, Float& y, Float& z)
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

    static KERNEL_INLINE void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float xs = _mm256_permutevar8x32_ps(x, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        const Float ys = _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(5, 0, 3, 6, 1, 4, 7, 2));
        const Float zs = _mm256_permutevar8x32_ps(z, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
        _mm256_storeu_ps(p, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x92), zs, 0x24));
        _mm256_storeu_ps(p + 8, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x24), zs, 0x49));
        _mm256_storeu_ps(p + 16, _mm256_blend_ps(_mm256_blend_ps(xs, ys, 0x49), zs, 0x92));
    }

    // A block's 24 triangle-list entries, and whether any of them names position 0:
    // three vector loads and an unsigned minimum tell. The position loads read the
    // entries one by one: splitting the loaded entries into corners in registers and
    // handing them to the loads through general registers or the stack, or fetching the
    // positions with gathers, measured slower on the processors we tried.
    struct Triangles
    {
        const uint32_t* entries;
        bool namesPositionZero;
    };

    static KERNEL_INLINE Triangles LoadTriangles(const uint32_t* entries)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + 8));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + 16));
        const __m256i smallest = _mm256_min_epu32(a, _mm256_min_epu32(b, c));
        const __m256i zero = _mm256_cmpeq_epi32(smallest, _mm256_setzero_si256());
        return {entries, !_mm256_testz_si256(zero, zero)};
    }

    static KERNEL_INLINE bool NamesPositionZero(const Triangles& t) { return t.namesPositionZero; }

    // The position that lane j names, as (w, x, y, z).
    static KERNEL_INLINE const float* PositionOf(const float* positions, const Triangles& t, int corner, int j)
    {
        return positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]);
    }

    // (0, x, y, z) read float by float, or zero for a lane beyond `active`.
    static KERNEL_INLINE __m128 LoadPointCarefully(const float* positions, const Triangles& t, int corner, int active,
                                                   int j)
    {
        if (j >= active)
            return _mm_setzero_ps();
        const float* p = PositionOf(positions, t, corner, j);
        return _mm_setr_ps(0.0f, p[0], p[1], p[2]);
    }

    // The positions of lanes j and j + 4 share pairs[j], each as (w, x, y, z). Unless
    // careful, each position is one 16-byte load that ends with its z and so starts
    // inside the position before it (w); the two halves are loaded apart (a plain load
    // and a broadcast) and joined by a blend, which keeps the shuffle units free.
    // (Gathers and masked loads are far slower on the processors we measured, above
    // all once the data leaves the cache.)
    struct Points
    {
        Float pairs[4];
    };

    template <bool kCareful>
    static KERNEL_INLINE void LoadCorners(const float* positions, const Triangles& t, int active, Points& p0,
                                          Points& p1, Points& p2)
    {
        Points* corners[3] = {&p0, &p1, &p2};
        if (kCareful) {
            for (int c = 0; c < 3; ++c)
                for (int j = 0; j < 4; ++j)
                    corners[c]->pairs[j] = _mm256_set_m128(LoadPointCarefully(positions, t, c, active, j + 4),
                                                           LoadPointCarefully(positions, t, c, active, j));
            return;
        }
        // Entry e names corner e % 3 of lane e / 3: entries 0 .. 11 fill the low halves,
        // entries 12 .. 23 are inserted into the high halves.
        __m128 low[12];
#pragma GCC unroll 12
        for (int k = 0; k < 12; ++k) {
            uint64_t pair;
            __builtin_memcpy(&pair, t.entries + 2 * k, sizeof pair);
            const uint32_t l3 = static_cast<uint32_t>(pair * 3);
            const uint32_t h3 = static_cast<uint32_t>(pair >> 32) * 3;
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const int e = 2 * k + h;
                const float* end = positions + static_cast<uint64_t>(h ? h3 : l3) - 1;
                const int lane = e / 3, c = e % 3;
                if (lane < 4)
                    low[4 * c + lane] = _mm_loadu_ps(end);
                else
                    corners[c]->pairs[lane - 4] = _mm256_insertf128_ps(_mm256_castps128_ps256(low[4 * c + lane - 4]),
                                                                    _mm_loadu_ps(end), 1);
            }
        }
    }

    // The differences are taken on the packed positions, then unpacks and shuffles
    // transpose the four registers into x, y and z.
    static KERNEL_INLINE void Edge(const Points& to, const Points& from, Float& x, Float& y, Float& z)
    {
        Float d[4];
        for (int j = 0; j < 4; ++j)
            d[j] = _mm256_sub_ps(to.pairs[j], from.pairs[j]);
        const Float wx01 = _mm256_unpacklo_ps(d[0], d[1]); // w0 w1 x0 x1 | w4 w5 x4 x5
        const Float yz01 = _mm256_unpackhi_ps(d[0], d[1]); // y0 y1 z0 z1 | y4 y5 z4 z5
        const Float wx23 = _mm256_unpacklo_ps(d[2], d[3]);
        const Float yz23 = _mm256_unpackhi_ps(d[2], d[3]);
        x = _mm256_shuffle_ps(wx01, wx23, _MM_SHUFFLE(3, 2, 3, 2));
        y = _mm256_shuffle_ps(yz01, yz23, _MM_SHUFFLE(1, 0, 1, 0));
        z = _mm256_shuffle_ps(yz01, yz23, _MM_SHUFFLE(3, 2, 3, 2));
    }

    // (x, y, z, z) of each lane.
    using Point = __m128;
    static KERNEL_INLINE void SplitFaces(Float nx, Float ny, Float nz, Point* n)
    {
        const Float xy01 = _mm256_unpacklo_ps(nx, ny); // x0 y0 x1 y1 | x4 y4 x5 y5
        const Float xy23 = _mm256_unpackhi_ps(nx, ny);
        const Float zz01 = _mm256_unpacklo_ps(nz, nz);
        const Float zz23 = _mm256_unpackhi_ps(nz, nz);
        const Float faces[4] = {_mm256_shuffle_ps(xy01, zz01, _MM_SHUFFLE(1, 0, 1, 0)),
                                _mm256_shuffle_ps(xy01, zz01, _MM_SHUFFLE(3, 2, 3, 2)),
                                _mm256_shuffle_ps(xy23, zz23, _MM_SHUFFLE(1, 0, 1, 0)),
                                _mm256_shuffle_ps(xy23, zz23, _MM_SHUFFLE(3, 2, 3, 2))};
        for (int j = 0; j < 4; ++j) {
            n[j] = _mm256_castps256_ps128(faces[j]);
            n[j + 4] = _mm256_extractf128_ps(faces[j], 1);
        }
    }
    // x and y as one 8-byte pair, z on its own; the lanes beyond z are left alone.
    static KERNEL_INLINE void AddPoint(float* target, Point n)
    {
        __m128i* xy = reinterpret_cast<__m128i*>(target);
        _mm_storel_epi64(xy, _mm_castps_si128(_mm_add_ps(_mm_castsi128_ps(_mm_loadl_epi64(xy)), n)));
        _mm_store_ss(target + 2, _mm_add_ss(_mm_load_ss(target + 2), _mm_movehl_ps(n, n)));
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Avx2, avx2)
