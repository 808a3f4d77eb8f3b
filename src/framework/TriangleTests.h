#pragma once

#include "foundation/Vector3.h"

namespace KT {
struct Ray;
}

// Single-precision tests on one triangle (p0, p1, p2). The face normal is
// cross(p1 - p0, p2 - p0); a ray meets the front face when its direction points against
// it. All functions are pure and may run on many threads at once. Out-parameters must
// not be null.

// True when p lies strictly on the inner side of the edge a -> b of a face with normal n:
// dot(cross(b - a, p - a), n) > 0. A point on the edge's line is outside.
bool IsPointInsideEdge(const KT::CVector3<float>& a, const KT::CVector3<float>& b, const KT::CVector3<float>& p,
                       const KT::CVector3<float>& n);

// Writes cross(p1 - p0, p2 - p0) into pOut (twice the area long), normalised when
// bNormalize is set (a zero normal stays zero), and returns pOut. pOut may alias an input.
KT::CVector3<float>* ComputeFaceNormal(KT::CVector3<float>* pOut, const KT::CVector3<float>& p0,
                                       const KT::CVector3<float>& p1, const KT::CVector3<float>& p2, bool bNormalize);

// Intersects the ray origin + t * direction (t >= 0) with the triangle's plane and tests
// the point against the three edges. The unit face normal (zero for a degenerate triangle)
// is always written to pNormal; the plane point to pPoint once the parameter is accepted.
// Without bTwoSided only front faces count (a ray parallel to the plane misses). Points on
// an edge or a vertex are misses.
bool IntersectRayTriangle(const KT::CVector3<float>& p0, const KT::CVector3<float>& p1, const KT::CVector3<float>& p2,
                          const KT::CVector3<float>& origin, const KT::CVector3<float>& direction, bool bTwoSided,
                          KT::CVector3<float>* pPoint, KT::CVector3<float>* pNormal);

// Moeller-Trumbore test of the ray against the triangle. A hit needs |det| >= 1e-8
// (det >= 1e-8, a front face, without bTwoSided), barycentric coordinates inside the
// triangle with its edges and vertices included, and TMin <= t <= TMax. The parameter is
// written to pT whenever the barycentric tests pass, also when it lies outside the range.
bool IntersectSegmentTriangle(const KT::Ray& ray, const KT::CVector3<float>& p0, const KT::CVector3<float>& p1,
                              const KT::CVector3<float>& p2, bool bTwoSided, float* pT);
