// The _avx variants: eight lanes in 256-bit floating-point registers, AVX without AVX2
// or FMA. This unit alone is built with -mavx and uses no inline function of another
// header besides the intrinsics and the kernel templates instantiated with its own types;
// its helpers are KERNEL_INLINE, so that every variant is one leaf routine.
#include "kernels/KernelVariantDefinitions.h"

#include <immintrin.h>

namespace {

struct Avx : KernelLoops::LaneFaceNormals<Avx>, KernelLoops::NamedPositionReads<Avx>, KernelLoops::PointAdd<Avx>
{
    static constexpr int kLanes = 8;
    using Float = __m256;

    static KERNEL_INLINE Float Zero() { return _mm256_setzero_ps(); }
    static KERNEL_INLINE Float LoadFloats(const float* p) { return _mm256_loadu_ps(p); }
    static KERNEL_INLINE void StoreFloats(float* p, Float v) { _mm256_storeu_ps(p, v); }
    // Both halves the half that holds lane j, then lane j of each.
    template <int j>
    static KERNEL_INLINE Float LaneWeight(Float w)
    {
        return _mm256_permute_ps(_mm256_permute2f128_ps(w, w, j < 4 ? 0x00 : 0x11), 0x55 * (j % 4));
    }
    static KERNEL_INLINE Float Sqrt(Float v) { return _mm256_sqrt_ps(v); }
    static KERNEL_INLINE Float PositiveLanes(Float v) { return _mm256_cmp_ps(_mm256_setzero_ps(), v, _CMP_LT_OQ); }
    static KERNEL_INLINE int MaskBits(Float mask) { return _mm256_movemask_ps(mask); }
    // Bitwise: GCC turns a blendv on a compare into a sign test of 256-bit integers,
    // which AVX lacks, and splits it into one branch per lane.
    static KERNEL_INLINE Float Select(Float mask, Float a, Float b)
    {
        return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
    }
    static KERNEL_INLINE Float LaneMask(int active)
    {
        const Float lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_cmp_ps(lanes, _mm256_set1_ps(static_cast<float>(active)), _CMP_LT_OQ);
    }

    static KERNEL_INLINE Float SquaredLength(Float x, Float y, Float z) { return (x * x + y * y) + z * z; }
    static KERNEL_INLINE Float Cross(Float a, Float b, Float c, Float d) { return a * b - c * d; }
    static KERNEL_INLINE Float MulAcc(Float acc, Float m, Float w) { return acc + m * w; }

    // ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
    static KERNEL_INLINE float SumLanes(Float v)
    {
        const Float pairs = _mm256_hadd_ps(v, v);
        const Float quads = _mm256_hadd_ps(pairs, pairs);
        return _mm_cvtss_f32(_mm_add_ss(_mm256_castps256_ps128(quads), _mm256_extractf128_ps(quads, 1)));
    }
    static KERNEL_INLINE Float SumAcross(const Float* l)
    {
        return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
    }

    // 24 packed floats <-> x, y, z lanes. The 128-bit halves are regrouped first so
    // that each half holds four whole vectors, which in-lane shuffles then split.
    static KERNEL_INLINE void LoadVectors(const float* p, Float& x, Float& y, Float& z)
    {
        const Float a = _mm256_loadu_ps(p);
        const Float b = _mm256_loadu_ps(p + 8);
        const Float c = _mm256_loadu_ps(p + 16);
        const Float m03 = _mm256_permute2f128_ps(a, b, 0x30);
        const Float m14 = _mm256_permute2f128_ps(a, c, 0x21);
        const Float m25 = _mm256_permute2f128_ps(b, c, 0x30);
        const Float xy = _mm256_shuffle_ps(m14, m25, _MM_SHUFFLE(2, 1, 3, 2));
        const Float yz = _mm256_shuffle_ps(m03, m14, _MM_SHUFFLE(1, 0, 2, 1));
        x = _mm256_shuffle_ps(m03, xy, _MM_SHUFFLE(2, 0, 3, 0));
        y = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
        z = _mm256_shuffle_ps(yz, m25, _MM_SHUFFLE(3, 0, 3, 1));
    }

    static KERNEL_INLINE void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float rxy = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
        const Float ryz = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
        const Float rzx = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
        const Float r03 = _mm256_shuffle_ps(rxy, rzx, _MM_SHUFFLE(2, 0, 2, 0));
        const Float r14 = _mm256_shuffle_ps(ryz, rxy, _MM_SHUFFLE(3, 1, 2, 0));
        const Float r25 = _mm256_shuffle_ps(rzx, ryz, _MM_SHUFFLE(3, 1, 3, 1));
        _mm256_storeu_ps(p, _mm256_permute2f128_ps(r03, r14, 0x20));
        _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(r25, r03, 0x30));
        _mm256_storeu_ps(p + 16, _mm256_permute2f128_ps(r14, r25, 0x31));
    }

    // (x, y, z, 0) of the position named by lane j, or zero for a lane beyond `active`.
    static KERNEL_INLINE __m128 LoadPoint(const float* positions, Triangles t, int corner, int active, int j)
    {
        if (j >= active)
            return _mm_setzero_ps();
        const float* p = positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]);
        const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        return _mm_insert_ps(xy, _mm_load_ss(p + 2), 0x20);
    }

    // The positions of lanes j and j + 4 share pairs[j], each as (x, y, z, 0).
    struct Points
    {
        Float pairs[4];
    };

    template <bool kCareful>
    static KERNEL_INLINE Points LoadPoints(const float* positions, Triangles t, int corner, int active)
    {
        Points p;
        for (int j = 0; j < 4; ++j)
            p.pairs[j] = _mm256_insertf128_ps(_mm256_castps128_ps256(LoadPoint(positions, t, corner, active, j)),
                                              LoadPoint(positions, t, corner, active, j + 4), 1);
        return p;
    }

    // The differences are taken on the packed positions, then unpacks and shuffles
    // transpose the four registers into x, y and z.
    static KERNEL_INLINE void Edge(const Points& to, const Points& from, Float& x, Float& y, Float& z)
    {
        Float d[4];
        for (int j = 0; j < 4; ++j)
            d[j] = to.pairs[j] - from.pairs[j];
        const Float xy01 = _mm256_unpacklo_ps(d[0], d[1]);
        const Float zw01 = _mm256_unpackhi_ps(d[0], d[1]);
        const Float xy23 = _mm256_unpacklo_ps(d[2], d[3]);
        const Float zw23 = _mm256_unpackhi_ps(d[2], d[3]);
        x = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(1, 0, 1, 0));
        y = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 2, 3, 2));
        z = _mm256_shuffle_ps(zw01, zw23, _MM_SHUFFLE(1, 0, 1, 0));
    }

    // (x, y, z, z) of each lane.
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
};

} // namespace

DEFINE_KERNEL_VARIANTS(Avx, avx)
