// The _avx2 variants: eight lanes in 256-bit registers with fused multiply-adds, AVX2
// cross-lane permutes and integer operations on 256-bit vectors. This unit alone is
// built with -mavx2 -mfma and uses no inline function of another header besides the
// intrinsics and the kernel templates instantiated with its own types; its helpers are
// KERNEL_INLINE, so that every variant is one leaf routine.
#include "kernels/KernelVariantDefinitions.h"

#include <immintrin.h>

namespace {

struct Avx2 : KernelLoops::PointAdd<Avx2>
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

    // A block's 24 triangle-list entries, and whether the block needs the careful
    // reads: when an entry is 0, whose 16-byte load would start before the positions,
    // or above 2^30, three times which may not fit the 32 bits that the other blocks
    // scale in. One less than each entry, ORed together, then has one of its top two
    // bits set; shifting them down tests them with no mask, which would take a load.
    struct Triangles
    {
        const uint32_t* entries;
        bool needsCarefulReads;
    };

    static KERNEL_INLINE Triangles LoadTriangles(const uint32_t* entries)
    {
        const __m256i minusOne = _mm256_set1_epi32(-1);
        __m256i below[3];
        for (int k = 0; k < 3; ++k)
            below[k] =
                _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + 8 * k)), minusOne);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(below[0], below[1]), below[2]);
        const __m256i top = _mm256_srli_epi32(any, 30);
        return {entries, !_mm256_testz_si256(top, top)};
    }

    static KERNEL_INLINE bool NeedsCarefulReads(const Triangles& t) { return t.needsCarefulReads; }

    // Three times each entry of an 8-byte pair of entries: in the careful reads entry by
    // entry in 64 bits; otherwise both are at most 2^30, so one 64-bit product of the
    // pair holds both, with no carry from the lower into the upper.
    template <bool kCareful>
    static KERNEL_INLINE void ScalePair(uint64_t pair, uint64_t* scaled)
    {
        if (kCareful) {
            scaled[0] = 3 * (pair & 0xFFFFFFFFu);
            scaled[1] = 3 * (pair >> 32);
        } else {
            const uint64_t both = 3 * pair;
            scaled[0] = static_cast<uint32_t>(both);
            scaled[1] = both >> 32;
        }
    }

    // (0, x, y, z) of the position that corner c of lane j names, read float by float,
    // or zero for a lane beyond `active`.
    static KERNEL_INLINE __m128 LoadPointCarefully(const float* positions, const Triangles& t, int c, int active, int j)
    {
        if (j >= active)
            return _mm_setzero_ps();
        const float* p = positions + 3 * static_cast<uint64_t>(t.entries[3 * j + c]);
        return _mm_setr_ps(0.0f, p[0], p[1], p[2]);
    }

    // The normals of lanes 2j and 2j + 1 share pairs[j], each as (w, z, x, y) with w
    // of no meaning.
    struct Normals
    {
        Float pairs[4];
    };

    // (w, y, z, x) of each (w, x, y, z).
    static KERNEL_INLINE Float RotateXyz(Float v) { return _mm256_permute_ps(v, _MM_SHUFFLE(1, 3, 2, 0)); }

    // The normals of two faces whose corners are packed as (w, x, y, z), one face in
    // each half: e1 * rotated e2 - rotated e1 * e2 gives x, y and z of the cross product
    // in the places of y, z and x, the first product of each component fused, the
    // second rounded first.
    static KERNEL_INLINE Float CrossOfFaces(Float p0, Float p1, Float p2)
    {
        const Float e1 = _mm256_sub_ps(p1, p0);
        const Float e2 = _mm256_sub_ps(p2, p0);
        return _mm256_fmsub_ps(e1, RotateXyz(e2), _mm256_mul_ps(RotateXyz(e1), e2));
    }

    // In a full block each position is one 16-byte load that ends with its z and so
    // starts inside the position before it (w); the second face of a pair is inserted
    // into the upper half straight from memory. The entries are read as 8-byte pairs,
    // split in general registers and scaled by 3 there, in the order of the block, so
    // that each pair of faces is complete, and crossed, after 6 entries. The loop is
    // bound by its instruction count as much as by its loads, so each entry is read once
    // into a general register and a pair is scaled with one product. (Gathers, masked
    // loads, handing the entries from vector registers to the loads and testing the
    // entries in general registers measured slower on the processors we tried.) A full
    // block that needs the careful reads reads position 0 from a copy, (0, x, y, z), and
    // scales in 64 bits; a partial block reads its positions float by float and nothing
    // for the lanes beyond `active`.
    template <bool kCareful>
    static KERNEL_INLINE Normals FaceNormals(const float* positions, const Triangles& t, int active)
    {
        Normals n;
        alignas(16) float origin[4] = {};
        if (kCareful && active == kLanes) {
            // Position 0 is read only where an entry names it.
            bool namesPositionZero = false;
            for (int k = 0; k < 3 * kLanes; ++k)
                namesPositionZero |= t.entries[k] == 0;
            if (namesPositionZero) {
                origin[1] = positions[0];
                origin[2] = positions[1];
                origin[3] = positions[2];
            }
        } else if (kCareful) {
            for (int j = 0; j < 4; ++j) {
                Float p[3];
                for (int c = 0; c < 3; ++c)
                    p[c] = _mm256_set_m128(LoadPointCarefully(positions, t, c, active, 2 * j + 1),
                                           LoadPointCarefully(positions, t, c, active, 2 * j));
                n.pairs[j] = CrossOfFaces(p[0], p[1], p[2]);
            }
            return n;
        }
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            __m128 first[3];
            Float p[3];
#pragma GCC unroll 3
            for (int k = 3 * j; k < 3 * j + 3; ++k) {
                uint64_t pair;
                __builtin_memcpy(&pair, t.entries + 2 * k, sizeof pair);
                uint64_t scaled[2];
                ScalePair<kCareful>(pair, scaled);
#pragma GCC unroll 2
                for (int h = 0; h < 2; ++h) {
                    const int e = 2 * k + h, c = e % 3;
                    const float* end = positions + scaled[h] - 1;
                    if (kCareful && scaled[h] == 0)
                        end = origin;
                    const __m128 point = _mm_loadu_ps(end);
                    if (e / 3 % 2 == 0)
                        first[c] = point;
                    else
                        p[c] = _mm256_insertf128_ps(_mm256_castps128_ps256(first[c]), point, 1);
                }
            }
            n.pairs[j] = CrossOfFaces(p[0], p[1], p[2]);
        }
        return n;
    }

    // Four cross-lane permutes put the x, y, z of each face in its place of the three
    // stores; neighbouring stores share a permute, and blends join them.
    static KERNEL_INLINE void StoreNormals(float* p, const Normals& n)
    {
        const Float a = _mm256_permutevar8x32_ps(n.pairs[0], _mm256_setr_epi32(2, 3, 1, 6, 7, 5, 0, 0));
        const Float b = _mm256_permutevar8x32_ps(n.pairs[1], _mm256_setr_epi32(1, 6, 7, 5, 0, 0, 2, 3));
        const Float c = _mm256_permutevar8x32_ps(n.pairs[2], _mm256_setr_epi32(7, 5, 0, 0, 2, 3, 1, 6));
        const Float d = _mm256_permutevar8x32_ps(n.pairs[3], _mm256_setr_epi32(0, 0, 2, 3, 1, 6, 7, 5));
        _mm256_storeu_ps(p, _mm256_blend_ps(a, b, 0xC0));
        _mm256_storeu_ps(p + 8, _mm256_blend_ps(b, c, 0xF0));
        _mm256_storeu_ps(p + 16, _mm256_blend_ps(c, d, 0xFC));
    }

    // (x, y, z, z) of each lane.
    static KERNEL_INLINE void SplitNormals(const Normals& n, Point* points)
    {
        for (int j = 0; j < 4; ++j) {
            const Float xyz = _mm256_permute_ps(n.pairs[j], _MM_SHUFFLE(1, 1, 3, 2));
            points[2 * j] = _mm256_castps256_ps128(xyz);
            points[2 * j + 1] = _mm256_extractf128_ps(xyz, 1);
        }
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Avx2, avx2)
