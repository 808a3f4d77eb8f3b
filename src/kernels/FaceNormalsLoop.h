#pragma once

#include "kernels/KernelInline.h"

#include <cstdint>

// The block loops of ComputeFaceNormals and AccumulateFaceNormals, shared by the
// instruction-set units on the terms of NormalizeVectorsLoop.h (no intrinsics; V is a
// type of the including unit's anonymous namespace). V supplies:
//   Triangles LoadTriangles(entries): the 3 * kLanes triangle-list entries of a block;
//   NeedsCarefulReads(triangles): true when the block must be worked with
//     FaceNormals<true>, which reads nothing outside the positions named; otherwise
//     FaceNormals<false> may read up to a float before each position (never past it);
//   FaceNormals<careful>(positions, triangles, active): the unnormalised normals of
//     lanes 0 .. active - 1 in a form of the unit's own, reading nothing for the other
//     lanes; FaceNormals<false> only with active == kLanes;
//   StoreNormals(p, normals): the kLanes normals as packed vectors at p;
//   Point, SplitNormals(normals, n): n[j] holds x, y, z of lane j in its first floats;
//   AddPoint(target, n): target[0 .. 2] + n's x, y, z, one rounded addition each.
// LaneFaceNormals supplies FaceNormals, StoreNormals and SplitNormals to a unit that
// forms the normals in x, y and z lanes.
namespace KernelLoops {

template <class V>
struct LaneNormals
{
    typename V::Float x, y, z;
};

// A base of the units that form the normals in x, y and z lanes. Besides StoreVectors,
// V then supplies:
//   Points LoadPoints<careful>(positions, triangles, corner, active): the positions
//     named by that corner of lanes 0 .. active - 1, in a form of the unit's own, zero
//     in the other lanes, which read nothing; LoadPoints<false> only with
//     active == kLanes;
//   Edge(to, from, x, y, z): the x, y and z lanes of to - from, one rounded difference
//     per component;
//   Cross(a, b, c, d): a * b - c * d with the rounding of the instruction set;
//   SplitFaces(nx, ny, nz, n): n[j] holds x, y, z of lane j in its first floats.
template <class V>
struct LaneFaceNormals
{
    template <bool kCareful, class Triangles>
    static KERNEL_INLINE LaneNormals<V> FaceNormals(const float* positions, const Triangles& triangles, int active)
    {
        const auto p0 = V::template LoadPoints<kCareful>(positions, triangles, 0, active);
        const auto p1 = V::template LoadPoints<kCareful>(positions, triangles, 1, active);
        const auto p2 = V::template LoadPoints<kCareful>(positions, triangles, 2, active);
        typename V::Float e1x, e1y, e1z, e2x, e2y, e2z;
        V::Edge(p1, p0, e1x, e1y, e1z);
        V::Edge(p2, p0, e2x, e2y, e2z);
        return LaneNormals<V>{V::Cross(e1y, e2z, e1z, e2y), V::Cross(e1z, e2x, e1x, e2z), V::Cross(e1x, e2y, e1y, e2x)};
    }

    static KERNEL_INLINE void StoreNormals(float* p, const LaneNormals<V>& n) { V::StoreVectors(p, n.x, n.y, n.z); }

    template <class Point>
    static KERNEL_INLINE void SplitNormals(const LaneNormals<V>& n, Point* points)
    {
        V::SplitFaces(n.x, n.y, n.z, points);
    }
};

// Hands the normals of every block of faces [0, faceCount) to `use`: full blocks as
// use(offset, normals, kLanes), then the partial block, whose triangle-list entries
// are read from a zero-padded copy, with the number of its faces. `offset` is that of
// the block's first triangle-list entry, three times its first face, and so also that
// of the first float of its first face's vector. The full blocks run back to back with
// no branch inside; a block that needs the careful reads ends that run and is worked
// apart before the next run starts. In a run, each block's positions are read before
// the block ahead of it is handed on: the reads then wait on fewer of the stores still
// in flight, which the processor may take for stores to the same place.
template <class V, class Use>
KERNEL_INLINE void ForEachBlock(const float* positions, const uint32_t* indices, int32_t faceCount, const Use& use)
{
    constexpr int kLanes = V::kLanes, kStep = 3 * kLanes;
    const int64_t fullEnd = faceCount > 0 ? 3 * static_cast<int64_t>(faceCount - faceCount % kLanes) : 0;
    int64_t e = 0;
    while (e < fullEnd) {
        typename V::Triangles triangles = V::LoadTriangles(indices + e);
        if (V::NeedsCarefulReads(triangles)) {
            use(e, V::template FaceNormals<true>(positions, triangles, kLanes), kLanes);
            e += kStep;
            continue;
        }
        // Two blocks a round, so that the normals in hand and those being formed take
        // turns in the same registers instead of being copied from one to the other.
        auto normals = V::template FaceNormals<false>(positions, triangles, kLanes);
        for (;;) {
            e += kStep;
            if (e >= fullEnd || V::NeedsCarefulReads(triangles = V::LoadTriangles(indices + e))) {
                use(e - kStep, normals, kLanes);
                break;
            }
            const auto next = V::template FaceNormals<false>(positions, triangles, kLanes);
            use(e - kStep, normals, kLanes);
            e += kStep;
            if (e >= fullEnd || V::NeedsCarefulReads(triangles = V::LoadTriangles(indices + e))) {
                use(e - kStep, next, kLanes);
                break;
            }
            normals = V::template FaceNormals<false>(positions, triangles, kLanes);
            use(e - kStep, next, kLanes);
        }
    }

    const int rest = faceCount > 0 ? faceCount % kLanes : 0;
    if (rest == 0)
        return;
    alignas(32) uint32_t entries[kStep] = {};
    for (int k = 0; k < 3 * rest; ++k)
        entries[k] = indices[fullEnd + k];
    use(fullEnd, V::template FaceNormals<true>(positions, V::LoadTriangles(entries), rest), rest);
}

// Stores the normals of a block into faceNormals; a partial block only its own faces.
template <class V>
struct StoreFaceNormals
{
    float* faceNormals;

    template <class Normals>
    KERNEL_INLINE void operator()(int64_t offset, const Normals& n, int faces) const
    {
        float* out = faceNormals + offset;
        if (faces == V::kLanes) {
            V::StoreNormals(out, n);
            return;
        }
        alignas(32) float block[3 * V::kLanes];
        V::StoreNormals(block, n);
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

    template <class Normals>
    KERNEL_INLINE void operator()(int64_t offset, const Normals& normalsOfBlock, int faces) const
    {
        typename V::Point n[V::kLanes];
        V::SplitNormals(normalsOfBlock, n);
        const uint32_t* targets = normalIndices + offset;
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
