#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>
#include <emmintrin.h>

// Face-normal reads and writes that several instruction-set units share. They use SSE2
// intrinsics only and are templates of V, a type of the including unit's anonymous
// namespace, so every instantiation stays inside the unit that built it with its own
// instruction-set flags.
namespace KernelLoops {

// AddPoint for the units that split the normals into one 128-bit point per face.
template <class V>
struct PointAdd
{
    // (x, y, z, any) of one face.
    using Point = __m128;

    // x and y as one 8-byte pair, z on its own; the lanes beyond z are left alone.
    static KERNEL_INLINE void AddPoint(float* target, Point n)
    {
        __m128i* xy = reinterpret_cast<__m128i*>(target);
        _mm_storel_epi64(xy, _mm_castps_si128(_mm_add_ps(_mm_castsi128_ps(_mm_loadl_epi64(xy)), n)));
        _mm_store_ss(target + 2, _mm_add_ss(_mm_load_ss(target + 2), _mm_movehl_ps(n, n)));
    }
};

// The block entries of the units that read each position float by float, and so never
// outside the positions named.
template <class V>
struct NamedPositionReads
{
    struct Triangles
    {
        const uint32_t* entries;
    };

    static KERNEL_INLINE Triangles LoadTriangles(const uint32_t* entries) { return {entries}; }
    static KERNEL_INLINE bool NeedsCarefulReads(Triangles) { return false; }
};

// The corner reads, edges and splits of the four-lane units. V supplies
// LoadPoint(p): (x, y, z, 0) of the position at p, reading its three floats only.
template <class V>
struct FourLaneFaceReads : NamedPositionReads<V>, PointAdd<V>
{
    using typename NamedPositionReads<V>::Triangles;
    using typename PointAdd<V>::Point;

    // The position of each lane as (x, y, z, 0).
    struct Points
    {
        __m128 lanes[4];
    };

    template <bool kCareful>
    static KERNEL_INLINE Points LoadPoints(const float* positions, Triangles t, int corner, int active)
    {
        Points p;
        for (int j = 0; j < 4; ++j)
            p.lanes[j] = j < active ? V::LoadPoint(positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]))
                                    : _mm_setzero_ps();
        return p;
    }

    // The differences are taken on the packed positions, then transposed into x, y, z.
    static KERNEL_INLINE void Edge(const Points& to, const Points& from, __m128& x, __m128& y, __m128& z)
    {
        __m128 d[4];
        for (int j = 0; j < 4; ++j)
            d[j] = _mm_sub_ps(to.lanes[j], from.lanes[j]);
        _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
        x = d[0];
        y = d[1];
        z = d[2];
    }

    // (x, y, z, z) of each lane.
    static KERNEL_INLINE void SplitFaces(__m128 nx, __m128 ny, __m128 nz, Point* n)
    {
        const __m128 xy01 = _mm_unpacklo_ps(nx, ny); // x0 y0 x1 y1
        const __m128 xy23 = _mm_unpackhi_ps(nx, ny);
        const __m128 zz01 = _mm_unpacklo_ps(nz, nz);
        const __m128 zz23 = _mm_unpackhi_ps(nz, nz);
        n[0] = _mm_movelh_ps(xy01, zz01);
        n[1] = _mm_movehl_ps(zz01, xy01);
        n[2] = _mm_movelh_ps(xy23, zz23);
        n[3] = _mm_movehl_ps(zz23, xy23);
    }
};

} // namespace KernelLoops
