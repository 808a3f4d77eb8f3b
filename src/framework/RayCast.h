#pragma once

// Ray casts over the triangles of raw arrays: every hit, the nearest hit serially, and the
// nearest hit as a TBB parallel reduction. Triangle k uses the position indices 3k, 3k + 1
// and 3k + 2 of `indices`; the caller guarantees that `indices` holds 3 * count entries
// and that each names an element of `positions`. The functions read the arrays only and
// may run on many threads at once over the same arrays.

#include "foundation/Vector3.h"
#include "framework/Ray.h"

#include <cstdint>
#include <vector>

namespace KT {

// One hit of a ray.
struct RayHit
{
    CVector3<float> Point;
    CVector3<float> Normal; // unit normal of the triangle (zero for a degenerate one)
    uint64_t Triangle = 0;
    float Distance = 0.0f; // from the ray's origin to Point
};

// Triangles Start <= k < Start + Count are excluded from a cast.
struct FaceRange
{
    uint64_t Start = 0;
    uint64_t Count = 0;
};

using FaceRanges = std::vector<FaceRange>;

// Whether a range of kExcluded holds triangle k.
bool IsExcluded(const FaceRanges& kExcluded, uint64_t k);

// Appends a hit for every triangle not excluded that the ray (origin + t * direction,
// t >= 0; strict edge tests) meets, in triangle order. False for null positions; else
// whether kHits is non-empty afterwards (also for records it held before). A failed append
// ends the loop (true).
bool IntersectTrianglesAll(const CVector3<float>& kOrigin, const CVector3<float>& kDirection, bool bTwoSided,
                           const uint32_t* pIndices, const CVector3<float>* pPositions, uint32_t nCount,
                           const FaceRanges& kExcluded, std::vector<RayHit>& kHits);

// The nearest hit (strict edge tests; at equal distances the lower index): its triangle,
// distance, point and normal. False for null positions (outputs untouched) or no hit
// (outputs triangle 0, the largest float distance, zero point and normal).
bool IntersectTrianglesNearest(const CVector3<float>& kOrigin, const CVector3<float>& kDirection, bool bTwoSided,
                               const uint32_t* pIndices, const CVector3<float>* pPositions, uint32_t nCount,
                               uint32_t& nTriangle, float& fDistance, CVector3<float>& kPoint,
                               CVector3<float>& kNormal);

// The nearest hit within [TMin, TMax] of the segment test (inclusive bounds), split over a
// TBB task pool. On a hit kRay.TMax becomes its parameter and kHit is filled; on a miss
// neither is written. False for null positions.
bool IntersectTrianglesParallel(Ray& kRay, const uint32_t* pIndices, const CVector3<float>* pPositions, uint64_t nCount,
                                bool bTwoSided, const FaceRanges& kExcluded, RayHit& kHit);

} // namespace KT
