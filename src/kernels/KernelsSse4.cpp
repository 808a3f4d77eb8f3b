// The _sse4 variants: four lanes in 128-bit registers, up to SSE4.1. This unit alone is
// built with -msse4.1 and uses no inline function of another header besides the
// intrinsics.
#include "kernels/KernelVariantDefinitions.h"

#include <smmintrin.h>

namespace {

struct Sse4
{
    static constexpr int kLanes = 4;
    using Float = __m128;
    struct Triangles
    {
        const uint32_t* entries;
    };

    static Float Zero() { return _mm_setzero_ps(); }
    static Float LoadFloats(const float* p) { return _mm_loadu_ps(p); }
    static Float Sqrt(Float v) { return _mm_sqrt_ps(v); }
    static Float PositiveLanes(Float v) { return _mm_cmpgt_ps(v, _mm_setzero_ps()); }
    static int MaskBits(Float mask) { return _mm_movemask_ps(mask); }
    static Float Select(Float mask, Float a, Float b) { return _mm_blendv_ps(b, a, mask); }
    static Float LaneMask(int active)
    {
        return _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(active), _mm_setr_epi32(0, 1, 2, 3)));
    }

    static Float SquaredLength(Float x, Float y, Float z) { return (x * x + y * y) + z * z; }
    static Float Cross(Float a, Float b, Float c, Float d) { return a * b - c * d; }
    static Float MulAcc(Float acc, Float m, Float w) { return acc + m * w; }

    // (l0 + l1) + (l2 + l3).
    static float SumLanes(Float v)
    {
        const Float pairs = _mm_hadd_ps(v, v);
        return _mm_cvtss_f32(_mm_hadd_ps(pairs, pairs));
    }

    // (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3) <-> x, y, z lanes: blends gather each
    // component into its own register, a shuffle puts the lanes in vector order.
    static void LoadVectors(const float* p, Float& x, Float& y, Float& z)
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

    static void StoreVectors(float* p, Float x, Float y, Float z)
    {
        const Float x0321 = _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 2, 3, 0));
        const Float y1032 = _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 3, 0, 1));
        const Float z2103 = _mm_shuffle_ps(z, z, _MM_SHUFFLE(3, 0, 1, 2));
        _mm_storeu_ps(p, _mm_blend_ps(_mm_blend_ps(x0321, y1032, 0x2), z2103, 0x4));
        _mm_storeu_ps(p + 4, _mm_blend_ps(_mm_blend_ps(y1032, z2103, 0x2), x0321, 0x4));
        _mm_storeu_ps(p + 8, _mm_blend_ps(_mm_blend_ps(z2103, x0321, 0x2), y1032, 0x4));
    }

    static Triangles LoadTriangles(const uint32_t* entries) { return {entries}; }

    // Element by element into the lanes; lanes beyond `active` read a zero position.
    static void LoadPoints(const float* positions, Triangles t, int corner, int active, Float& x, Float& y, Float& z)
    {
        static const float kZeroPoint[3] = {};
        const float* p[kLanes];
        for (int j = 0; j < kLanes; ++j)
            p[j] = j < active ? positions + 3 * static_cast<uint64_t>(t.entries[3 * j + corner]) : kZeroPoint;
        x = _mm_setr_ps(p[0][0], p[1][0], p[2][0], p[3][0]);
        y = _mm_setr_ps(p[0][1], p[1][1], p[2][1], p[3][1]);
        z = _mm_setr_ps(p[0][2], p[1][2], p[2][2], p[3][2]);
    }

    // Four floats of each lane's matrix at a time, transposed into element order.
    static void LoadMatrixLanes(const float* matrices, const int32_t* indices, int active, Float* m)
    {
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            Float r[kLanes];
            for (int j = 0; j < kLanes; ++j)
                r[j] = j < active ? _mm_loadu_ps(matrices + 16 * static_cast<int64_t>(indices[j]) + 4 * quarter)
                                  : _mm_setzero_ps();
            _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
            for (int j = 0; j < kLanes; ++j)
                m[4 * quarter + j] = r[j];
        }
    }
};

} // namespace

DEFINE_KERNEL_VARIANTS(Sse4, sse4)
