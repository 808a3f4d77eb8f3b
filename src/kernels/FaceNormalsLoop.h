#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The block loops of ComputeFaceNormals and AccumulateFaceNormals, shared by the
// instruction-set units on the terms of NormalizeVectorsLoop.h (no intrinsics; V is a
// type of the including unit's anonymous namespace). Besides StoreVectors, V supplies:
//   Triangles LoadTriangles(entries): the 3 * kLanes triangle-list entries of a block;
//   NamesPositionZero(triangles): true when the block must read its positions with
//     LoadPoints<true>, which reads nothing outside the positions named; otherwise
//     LoadPoints<false> may read up to a float before each position (never past it);
//   Points LoadPoints<careful>(positions, triangles, corner, active): the positions
//     named by that corner of lanes 0 .. active - 1, in a form of the unit's own, zero
//     in the other lanes, which read nothing; LoadPoints<false> only with
//     active == kLanes;
//   Edge(to, from, x, y, z): the x, y and z lanes of to - from, one rounded difference
//     per component;
//   Cross(a, b, c, d): a * b - c * d with the rounding of the instruction set;
//   Point, SplitFaces(nx, ny, nz, n): n[j] holds x, y, z of lane j in its first floats;
//   AddPoint(target, n): target[0 .. 2] + n's x, y, z, one rounded addition each.
namespace KernelLoops {

// The unnormalised normals of the first `active` faces of a block.
template <class V, bool kCareful>
KERNEL_INLINE void FaceNormalsOfBlock(const float* positions, const typename V::Triangles& triangles, int active,
                                      typename V::Float& nx, typename V::Float& ny, typename V::Float& nz)
{
    typename V::Points p0, p1, p2;
    V::template LoadCorners<kCareful>(positions, triangles, active, p0, p1, p2);
    typename V::Float e1x, e1y, e1z, e2x, e2y, e2z;
    V::Edge(p1, p0, e1x, e1y, e1z);
    V::Edge(p2, p0, e2x, e2y, e2z);
    nx = V::Cross(e1y, e2z, e1z, e2y);
    ny = V::Cross(e1z, e2x, e1x, e2z);
    nz = V::Cross(e1x, e2y, e1y, e2x);
}

// Hands the normals of every block of faces [0, faceCount) to `use`: full blocks as
// use(first, nx, ny, nz, kLanes), then the partial block, whose triangle-list entries
// are read from a zero-padded copy, with the number of its faces. The full blocks run
// back to back with no branch inside; a block that names position 0 ends that run and
// is worked apart, with the careful reads, before the next run starts.
template <class V, class Use>
KERNEL_INLINE void ForEachBlock(const float* positions, const uint32_t* indices, int32_t faceCount, const Use& use)
{
    constexpr int kLanes = V::kLanes;
    typename V::Float nx, ny, nz;
    const int64_t fullEnd = faceCount > 0 ? faceCount - faceCount % kLanes : 0;
    int64_t f = 0;
    while (f < fullEnd) {
        typename V::Triangles triangles;
        for (; f < fullEnd && !V::NamesPositionZero(triangles = V::LoadTriangles(indices + 3 * f)); f += kLanes) {
            FaceNormalsOfBlock<V, false>(positions, triangles, kLanes, nx, ny, nz);
            use(f, nx, ny, nz, kLanes);
        }
        if (f < fullEnd) {
            FaceNormalsOfBlock<V, true>(positions, triangles, kLanes, nx, ny, nz);
            use(f, nx, ny, nz, kLanes);
            f += kLanes;
        }
    }

    const int rest = faceCount > 0 ? static_cast<int>(faceCount - fullEnd) : 0;
    if (rest == 0)
        return;
    alignas(32) uint32_t entries[3 * kLanes] = {};
    for (int k = 0; k < 3 * rest; ++k)
        entries[k] = indices[3 * fullEnd + k];
    FaceNormalsOfBlock<V, true>(positions, V::LoadTriangles(entries), rest, nx, ny, nz);
    use(fullEnd, nx, ny, nz, rest);
}

// Stores the normals of a block into faceNormals; a partial block only its own faces.
template <class V>
struct StoreFaceNormals
{
    float* faceNormals;

    KERNEL_INLINE void operator()(int64_t first, typename V::Float nx, typename V::Float ny, typename V::Float nz,
                                  int faces) const
    {
        float* out = faceNormals + 3 * first;
        if (faces == V::kLanes) {
            V::StoreVectors(out, nx, ny, nz);
            return;
        }
        alignas(32) float block[3 * V::kLanes];
        V::StoreVectors(block, nx, ny, nz);
        for (int k = 0; k < 3 * faces; ++k)
            out[k] = block[k];
    }
};

// Adds the normals of a block to their targets one face after another, corner by
// corner, so that repeated targets inside the block receive every contribution, as in
// a plain loop over the faces.
template <class V>
struct AddFaceNormals
{
    float* normals;
    const uint32_t* normalIndices;

    KERNEL_INLINE void operator()(int64_t first, typename V::Float nx, typename V::Float ny, typename V::Float nz,
                                  int faces) const
    {
        typename V::Point n[V::kLanes];
        V::SplitFaces(nx, ny, nz, n);
        const uint32_t* targets = normalIndices + 3 * first;
        for (int j = 0; j < faces; ++j)
            for (int c = 0; c < 3; ++c)
                V::AddPoint(normals + 3 * static_cast<uint64_t>(targets[3 * j + c]), n[j]);
    }
};

template <class V>
KERNEL_INLINE void ComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices,
                                      int32_t faceCount)
{
    ForEachBlock<V>(positions, indices, faceCount, StoreFaceNormals<V>{faceNormals});
}

template <class V>
KERNEL_INLINE void AccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                         const uint32_t* normalIndices, int32_t faceCount)
{
    ForEachBlock<V>(positions, positionIndices, faceCount, AddFaceNormals<V>{normals, normalIndices});
}

} // namespace KernelLoops
