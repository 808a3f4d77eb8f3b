/*
 * Geometric tests of a ray against one triangle, built on three small vector helpers.
 * IntersectRayTriangle takes the longer way: unit normal, plane point, then three edge tests.
 * IntersectSegmentTriangle works on barycentric coordinates and never computes the plane point or
 * the normal.
 */
#include "framework/TriangleTests.h"

#include "framework/Ray.h"

using KT::CVector3;

namespace {

using V3 = CVector3<float>;

V3 Sub(const V3& a, const V3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

V3 Cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const V3& a, const V3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

bool IsPointInsideEdge(const V3& a, const V3& b, const V3& p, const V3& n)
{
    return Dot(Cross(Sub(b, a), Sub(p, a)), n) > 0.0f;
}

V3* ComputeFaceNormal(V3* pOut, const V3& p0, const V3& p1, const V3& p2, bool bNormalize)
{
    V3 kNormal = Cross(Sub(p1, p0), Sub(p2, p0));
    if (bNormalize)
        (void)kNormal.Normalize();
    *pOut = kNormal;
    return pOut;
}

bool IntersectRayTriangle(const V3& p0, const V3& p1, const V3& p2, const V3& origin, const V3& direction,
                          bool bTwoSided, V3* pPoint, V3* pNormal)
{
    V3 n;
    ComputeFaceNormal(&n, p0, p1, p2, true);
    *pNormal = n;
    const float fFacing = Dot(n, direction);
    // Written as a negated comparison so that a facing of zero or NaN is rejected too, which keeps
    // the one-sided path from dividing by zero below.
    if (!bTwoSided && !(fFacing < 0.0f))
        return false;
    // Plane z = 0 with normal (0, 0, 1), origin (0, 0, 5) and direction (0, 0, -1) give (0 - 5) /
    // -1 = 5.
    const float t = (Dot(n, p0) - Dot(n, origin)) / fFacing;
    if (t < 0.0f)
        return false;
    const V3 kPoint{origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t};
    *pPoint = kPoint;
    return IsPointInsideEdge(p0, p1, kPoint, n) && IsPointInsideEdge(p1, p2, kPoint, n) &&
           IsPointInsideEdge(p2, p0, kPoint, n);
}

bool IntersectSegmentTriangle(const KT::Ray& ray, const V3& p0, const V3& p1, const V3& p2, bool bTwoSided, float* pT)
{
    constexpr double kEpsilon = 1e-8;
    const V3 e1 = Sub(p1, p0);
    const V3 e2 = Sub(p2, p0);
    const V3 pvec = Cross(ray.Direction, e2);
    const float det = Dot(e1, pvec);
    const double dDet = det;
    // det equals -dot(direction, cross(e1, e2)), hence positive for a front face. It grows with
    // the triangle's area and the direction's length, so the limit is absolute, not relative to
    // size.
    if (bTwoSided ? (dDet > -kEpsilon && dDet < kEpsilon) : dDet < kEpsilon)
        return false;

    const V3 tvec = Sub(ray.Origin, p0);
    const V3 qvec = Cross(tvec, e1);
    float t = 0.0f;
    if (bTwoSided) {
        const float fInverse = 1.0f / det;
        const float u = Dot(tvec, pvec) * fInverse;
        if (u < 0.0f || u > 1.0f)
            return false;
        const float v = Dot(ray.Direction, qvec) * fInverse;
        if (v < 0.0f || u + v > 1.0f)
            return false;
        t = Dot(e2, qvec) * fInverse;
    } else {
        // u and v stay scaled by det, which is known to be positive here, so the limits are 0 and
        // det and a miss costs no division. With det = 4, u = 1 and v = 2 stand for 0.25 and 0.5.
        const float u = Dot(tvec, pvec);
        if (u < 0.0f || u > det)
            return false;
        const float v = Dot(ray.Direction, qvec);
        if (v < 0.0f || u + v > det)
            return false;
        t = Dot(e2, qvec) / det;
    }
    *pT = t;
    return ray.TMin <= t && t <= ray.TMax;
}
