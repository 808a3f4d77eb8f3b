/*
 * Casts a ray against indexed triangles in three ways. The two serial casts walk the triangles in
 * index order and measure hits by distance from the origin; the parallel one lets
 * TriangleIntersection bodies narrow their own copy of the ray, and join merges them. The arrays
 * and excluded ranges are only read, so casts can share them, while each concurrent caller needs
 * its own outputs.
 */
#include "framework/RayCast.h"

#include "framework/TriangleTests.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <cmath>
#include <limits>

namespace KT {

namespace {

float LengthOf(const CVector3<float>& v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
}

CVector3<float> Minus(const CVector3<float>& a, const CVector3<float>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The body of the parallel nearest cast: its own ray, whose TMax shrinks with every hit.
class TriangleIntersection
{
public:
    TriangleIntersection(const Ray& kRay, const uint32_t* pIndices, const CVector3<float>* pPositions, bool bTwoSided,
                         const FaceRanges& kExcluded)
        : ray(kRay), indices(pIndices), positions(pPositions), twoSided(bTwoSided), excluded(kExcluded)
    {}
    TriangleIntersection(const TriangleIntersection& kOther, tbb::split) : TriangleIntersection(kOther) {}
    TriangleIntersection(const TriangleIntersection&) = default;

    void operator()(const tbb::blocked_range<uint64_t>& kRange)
    {
        for (uint64_t k = kRange.begin(); k != kRange.end(); ++k) {
            if (IsExcluded(excluded, k))
                continue;
            float t = 0.0f;
            if (IntersectSegmentTriangle(ray, positions[indices[3 * k]], positions[indices[3 * k + 1]],
                                         positions[indices[3 * k + 2]], twoSided, &t)) {
                // Lowering TMax makes the following tests reject triangles farther away: after a
                // hit at 4, one at 6 no longer counts.
                ray.TMax = t;
                hit = true;
                hitTriangle = k;
            }
        }
    }

    void join(const TriangleIntersection& kRight)
    {
        // The right body wins only with a strictly smaller parameter: 2.5 against 4 replaces the
        // left hit, 4 against 4 keeps it. A body without a hit still carries a TMax, which must
        // not count, hence the flag test.
        if (kRight.hit && ray.TMax > kRight.ray.TMax) {
            ray.TMax = kRight.ray.TMax;
            hitTriangle = kRight.hitTriangle;
            hit = true;
        }
    }

    Ray ray;
    const uint32_t* indices;
    const CVector3<float>* positions;
    bool hit = false;
    uint64_t hitTriangle = 0;
    bool twoSided;
    // The caller's ranges, which outlive the cast; not copied into each split body.
    const FaceRanges& excluded;
};

} // namespace

bool IsExcluded(const FaceRanges& kExcluded, uint64_t k)
{
    // The first test keeps the unsigned subtraction from wrapping, and subtracting avoids an
    // overflow of Start + Count. With Start 10 and Count 5, k = 14 gives 4 and is excluded, k = 15
    // gives 5 and is not.
    for (const FaceRange& kRange : kExcluded)
        if (kRange.Start <= k && k - kRange.Start < kRange.Count)
            return true;
    return false;
}

bool IntersectTrianglesAll(const CVector3<float>& kOrigin, const CVector3<float>& kDirection, bool bTwoSided,
                           const uint32_t* pIndices, const CVector3<float>* pPositions, uint32_t nCount,
                           const FaceRanges& kExcluded, std::vector<RayHit>& kHits)
{
    if (!pPositions)
        return false;
    // A 64-bit counter keeps 3 * k exact: triangle 1,500,000,000 starts at index 4,500,000,000,
    // which 32 bits cannot hold.
    for (uint64_t k = 0; k < nCount; ++k) {
        if (IsExcluded(kExcluded, k))
            continue;
        CVector3<float> kPoint;
        CVector3<float> kNormal;
        if (!IntersectRayTriangle(pPositions[pIndices[3 * k]], pPositions[pIndices[3 * k + 1]],
                                  pPositions[pIndices[3 * k + 2]], kOrigin, kDirection, bTwoSided, &kPoint, &kNormal))
            continue;
        try {
            kHits.push_back({kPoint, kNormal, k, LengthOf(Minus(kPoint, kOrigin))});
        } catch (...) {
            return true;
        }
    }
    return !kHits.empty();
}

bool IntersectTrianglesNearest(const CVector3<float>& kOrigin, const CVector3<float>& kDirection, bool bTwoSided,
                               const uint32_t* pIndices, const CVector3<float>* pPositions, uint32_t nCount,
                               uint32_t& nTriangle, float& fDistance, CVector3<float>& kPoint, CVector3<float>& kNormal)
{
    if (!pPositions)
        return false;
    nTriangle = 0;
    fDistance = std::numeric_limits<float>::max();
    kPoint = {0.0f, 0.0f, 0.0f};
    kNormal = {0.0f, 0.0f, 0.0f};
    bool bHit = false;
    float fBest = std::numeric_limits<float>::max();
    for (uint32_t k = 0; k < nCount; ++k) {
        CVector3<float> kTriPoint;
        CVector3<float> kTriNormal;
        if (!IntersectRayTriangle(pPositions[pIndices[3 * uint64_t(k)]], pPositions[pIndices[3 * uint64_t(k) + 1]],
                                  pPositions[pIndices[3 * uint64_t(k) + 2]], kOrigin, kDirection, bTwoSided, &kTriPoint,
                                  &kTriNormal))
            continue;
        const CVector3<float> d = Minus(kTriPoint, kOrigin);
        const float fSquared = d.x * d.x + d.y * d.y + d.z * d.z;
        // Squared distances order hits as distances do, so one root at the end is enough: an
        // offset of (3, 4, 0) compares as 25 and is reported as 5. The bHit test admits a first
        // hit whose square overflows to infinity, and the strict comparison keeps the lower index
        // on a tie.
        if (!bHit || fSquared < fBest) {
            fBest = fSquared;
            nTriangle = k;
            kPoint = kTriPoint;
            kNormal = kTriNormal;
            bHit = true;
        }
    }
    if (bHit)
        fDistance = static_cast<float>(std::sqrt(static_cast<double>(fBest)));
    return bHit;
}

bool IntersectTrianglesParallel(Ray& kRay, const uint32_t* pIndices, const CVector3<float>* pPositions, uint64_t nCount,
                                bool bTwoSided, const FaceRanges& kExcluded, RayHit& kHit)
{
    if (!pPositions)
        return false;
    // The body copies the ray, so a miss or an exception leaves the caller's kRay as it was.
    TriangleIntersection kBody(kRay, pIndices, pPositions, bTwoSided, kExcluded);
    if (nCount > 0) {
        try {
            tbb::task_group_context kContext;
            // kBody is passed by reference and holds the merged result afterwards. Grain size 1
            // only permits splitting down to single triangles; the partitioner chooses the actual
            // pieces.
            tbb::parallel_reduce(tbb::blocked_range<uint64_t>(0, nCount, 1), kBody, tbb::auto_partitioner(), kContext);
        } catch (...) {
            // The task pool could not run the cast: no answer.
            return false;
        }
    }
    if (!kBody.hit)
        return false;
    kRay = kBody.ray;
    const uint64_t k = kBody.hitTriangle;
    kHit.Point = {kRay.Origin.x + kRay.Direction.x * kRay.TMax, kRay.Origin.y + kRay.Direction.y * kRay.TMax,
                  kRay.Origin.z + kRay.Direction.z * kRay.TMax};
    const CVector3<float>& p0 = pPositions[pIndices[3 * k]];
    ComputeFaceNormal(&kHit.Normal, p0, pPositions[pIndices[3 * k + 1]], pPositions[pIndices[3 * k + 2]], false);
    kHit.Normal.Normalize();
    kHit.Triangle = k;
    // TMax is a multiple of Direction, not a length: with direction (0, 0, 2) and TMax 1.5 the
    // point lies 3 from the origin, so the distance is measured.
    kHit.Distance = LengthOf(Minus(kRay.Origin, kHit.Point));
    return true;
}

} // namespace KT
