#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The block loops of ComputeFaceNormals and AccumulateFaceNormals, shared by the
// instruction-set units on the terms of NormalizeVectorsLoop.h (no intrinsics; V is a
// type of the including unit's anonymous namespace). Besides StoreVectors, V supplies:
//   Triangles LoadTriangles(entries): the 3 * kLanes triangle-list entries of a block;
//   LoadPoints(positions, triangles, corner, active, x, y, z): the positions named by
//     that corner of lanes 0 .. active - 1, zero in the other lanes, which read nothing;
//   Cross(a, b, c, d): a * b - c * d with the rounding of the instruction set.
namespace KernelLoops {

// The unnormalised normals of the first `active` faces of a block.
template <class V>
KERNEL_INLINE void FaceNormalsOfBlock(const float* positions, const typename V::Triangles& triangles, int active,
                        typename V::Float& nx, typename V::Float& ny, typename V::Float& nz)
{
    typename V::Float x0, y0, z0, x1, y1, z1, x2, y2, z2;
    V::LoadPoints(positions, triangles, 0, active, x0, y0, z0);
    V::LoadPoints(positions, triangles, 1, active, x1, y1, z1);
    V::LoadPoints(positions, triangles, 2, active, x2, y2, z2);
    const typename V::Float e1x = x1 - x0, e1y = y1 - y0, e1z = z1 - z0;
    const typename V::Float e2x = x2 - x0, e2y = y2 - y0, e2z = z2 - z0;
    nx = V::Cross(e1y, e2z, e1z, e2y);
    ny = V::Cross(e1z, e2x, e1x, e2z);
    nz = V::Cross(e1x, e2y, e1y, e2x);
}

// Computes the normals of faces [first, first + faces), faces <= kLanes, into `out`
// (3 * kLanes floats); a partial block reads its entries from a zero-padded copy.
template <class V>
KERNEL_INLINE void FaceNormalsOfFaces(const float* positions, const uint32_t* indices, int64_t first, int faces, float* out)
{
    constexpr int kLanes = V::kLanes;
    typename V::Float nx, ny, nz;
    if (faces == kLanes)
    {
        FaceNormalsOfBlock<V>(positions, V::LoadTriangles(indices + 3 * first), kLanes, nx, ny, nz);
    }
    else
    {
        alignas(32) uint32_t entries[3 * kLanes] = {};
        for (int k = 0; k < 3 * faces; ++k)
            entries[k] = indices[3 * first + k];
        FaceNormalsOfBlock<V>(positions, V::LoadTriangles(entries), faces, nx, ny, nz);
    }
    V::StoreVectors(out, nx, ny, nz);
}

template <class V>
void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount)
{
    constexpr int kLanes = V::kLanes;
    if (faceCount <= 0)
        return;
    const int64_t fullEnd = faceCount - faceCount % kLanes;
    for (int64_t f = 0; f < fullEnd; f += kLanes)
        FaceNormalsOfFaces<V>(positions, indices, f, kLanes, faceNormals + 3 * f);

    const int rest = static_cast<int>(faceCount - fullEnd);
    if (rest == 0)
        return;
    alignas(32) float block[3 * kLanes];
    FaceNormalsOfFaces<V>(positions, indices, fullEnd, rest, block);
    float* tail = faceNormals + 3 * fullEnd;
    for (int k = 0; k < 3 * rest; ++k)
        tail[k] = block[k];
}

template <class V>
void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                           const uint32_t* normalIndices, int32_t faceCount)
{
    constexpr int kLanes = V::kLanes;
    alignas(32) float block[3 * kLanes];
    for (int64_t f = 0; f < faceCount; f += kLanes)
    {
        const int faces = faceCount - f < kLanes ? static_cast<int>(faceCount - f) : kLanes;
        FaceNormalsOfFaces<V>(positions, positionIndices, f, faces, block);
        // One face after another, corner by corner, so that repeated targets inside the
        // block receive every contribution, as in a plain loop over the faces.
        const uint32_t* targets = normalIndices + 3 * f;
        for (int k = 0; k < 3 * faces; ++k)
        {
            const float* n = block + 3 * (k / 3);
            float* target = normals + 3 * static_cast<uint64_t>(targets[k]);
            target[0] = target[0] + n[0];
            target[1] = target[1] + n[1];
            target[2] = target[2] + n[2];
        }
    }
}

} // namespace KernelLoops
