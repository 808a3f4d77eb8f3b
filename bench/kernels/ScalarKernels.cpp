/*
 * Works through packed arrays of three-float vectors and sixteen-float matrices, one element after
 * another. Both face loops get their normal from the same cross product; one stores it per face,
 * the other adds it to three indexed targets. Indices are used unchecked, so the caller must keep
 * them within the arrays.
 */
#include "ScalarKernels.h"

#include <cmath>

namespace {

// The cross product of two edges is not normalised: its length is twice the triangle's area.
// Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping two corners flips the sign.
void FaceNormal(const float* positions, const uint32_t* corners, float* n)
{
    // Widened before the offset is added, because three times a large 32-bit index would wrap.
    const float* p0 = positions + 3 * static_cast<uint64_t>(corners[0]);
    const float* p1 = positions + 3 * static_cast<uint64_t>(corners[1]);
    const float* p2 = positions + 3 * static_cast<uint64_t>(corners[2]);
    const float e1x = p1[0] - p0[0], e1y = p1[1] - p0[1], e1z = p1[2] - p0[2];
    const float e2x = p2[0] - p0[0], e2y = p2[1] - p0[1], e2z = p2[2] - p0[2];
    n[0] = e1y * e2z - e1z * e2y;
    n[1] = e1z * e2x - e1x * e2z;
    n[2] = e1x * e2y - e1y * e2x;
}

} // namespace

void ScalarNormalizeVectors(float* vectors, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        float* v = vectors + 3 * static_cast<int64_t>(i);
        const float len = std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]);
        // A zero vector stays as it is instead of being divided by zero; (3,0,4) has length 5 and
        // becomes (0.6,0,0.8).
        if (0.0f < len)
        {
            v[0] /= len;
            v[1] /= len;
            v[2] /= len;
        }
    }
}

void ScalarComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount)
{
    for (int64_t f = 0; f < faceCount; ++f)
        FaceNormal(positions, indices + 3 * f, faceNormals + 3 * f);
}

void ScalarAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                 const uint32_t* normalIndices, int32_t faceCount)
{
    for (int64_t f = 0; f < faceCount; ++f)
    {
        float n[3];
        FaceNormal(positions, positionIndices + 3 * f, n);
        for (int c = 0; c < 3; ++c)
        {
            float* target = normals + 3 * static_cast<uint64_t>(normalIndices[3 * f + c]);
            // Adds to what is already there, so the caller clears the normals beforehand; larger
            // faces weigh more.
            target[0] += n[0];
            target[1] += n[1];
            target[2] += n[2];
        }
    }
}

float ScalarBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                          float* blended)
{
    // Summing locally keeps the input matrices intact until the last one is read, even if blended
    // overlaps them. A count of zero writes sixteen zeros and returns 0.
    float sums[16] = {};
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float* m = matrices + 16 * static_cast<int64_t>(matrixIndices[i]);
        total += weights[i];
        for (int k = 0; k < 16; ++k)
            sums[k] += m[k] * weights[i];
    }
    for (int k = 0; k < 16; ++k)
        blended[k] = sums[k];
    return total;
}
