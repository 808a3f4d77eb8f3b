/*
 * Runs tables of cases through the point-against-edge, face normal, ray and segment tests, mostly
 * on one right triangle in the plane z = 0 whose normal is +z. The two intersection functions
 * treat the border differently: the ray version misses a point exactly on an edge or vertex, the
 * segment version hits it. They also differ in what they write on a miss, so the tables record the
 * expected outputs as well as the verdict.
 */
#include "framework/TriangleTests.h"

#include "framework/Ray.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V3 = KT::CVector3<float>;

const V3 kP0{0, 0, 0};
const V3 kP1{1, 0, 0};
const V3 kP2{0, 1, 0};

// EXPECT_FLOAT_EQ allows only a few units in the last place, so an expected zero has to be
// practically exact. Negative zero counts as equal to zero.
void ExpectVector(const V3& actual, const V3& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

} // namespace

TEST(TriangleTestsTest, IsPointInsideEdge)
{
    // The expected side follows the sign of cross(p1 - p0, p - p0) · n. For (0.5, 0.5, 0) that is
    // 0.5, so inside; for (3, 0, 0) it is 0, and zero counts as outside, even though the point is
    // also past the end of the edge.
    const V3 n{0, 0, 1};
    struct Row
    {
        const char* name;
        V3 p;
        bool inside;
    };
    const Row rows[] = {
        {"left of the edge", {0.5f, 0.5f, 0}, true},
        {"right of the edge", {0.5f, -0.5f, 0}, false},
        {"on the edge's line", {3, 0, 0}, false},
        {"on the start point", {0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsPointInsideEdge(kP0, kP1, row.p, n), row.inside);
    }
}

TEST(TriangleTestsTest, ComputeFaceNormal)
{
    struct Row
    {
        const char* name;
        V3 p0, p1, p2;
        bool normalize;
        V3 expected;
    };
    // Without normalising, the length is twice the area: edges (2, 0, 0) and (0, 3, 0) give (0, 0,
    // 6) for an area of 3. Three collinear points give a zero vector, which normalising must not
    // divide by its length.
    const Row rows[] = {
        {"unit triangle", kP0, kP1, kP2, false, {0, 0, 1}},
        {"twice the area when not normalised", kP0, {2, 0, 0}, {0, 3, 0}, false, {0, 0, 6}},
        {"normalised", kP0, {2, 0, 0}, {0, 3, 0}, true, {0, 0, 1}},
        {"reversed winding", kP0, kP2, kP1, false, {0, 0, -1}},
        {"degenerate stays zero when normalised", kP0, {1, 1, 1}, {2, 2, 2}, true, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Preset to 9 so that a zero result can only come from a real write. The function also
        // returns the pointer it was given.
        V3 kOut{9, 9, 9};
        EXPECT_EQ(ComputeFaceNormal(&kOut, row.p0, row.p1, row.p2, row.normalize), &kOut);
        ExpectVector(kOut, row.expected);
    }
}

TEST(TriangleTestsTest, IntersectRayTriangle)
{
    struct Row
    {
        const char* name;
        V3 origin, direction;
        bool twoSided;
        bool hit;
        V3 point;
    };
    // Points on the border are misses here: (0.5, 0.5, 0) lies on the line x + y = 1. The
    // direction needs no unit length, since (0, 0, -4) reaches the same point as (0, 0, -1). An
    // origin lying in the plane still counts as a hit.
    const Row rows[] = {
        {"front face", {0.25f, 0.25f, 1}, {0, 0, -1}, false, true, {0.25f, 0.25f, 0}},
        {"front face, long direction", {0.25f, 0.25f, 1}, {0, 0, -4}, false, true, {0.25f, 0.25f, 0}},
        {"back face one-sided", {0.25f, 0.25f, -1}, {0, 0, 1}, false, false, {}},
        {"back face two-sided", {0.25f, 0.25f, -1}, {0, 0, 1}, true, true, {0.25f, 0.25f, 0}},
        {"on the hypotenuse is a miss", {0.5f, 0.5f, 1}, {0, 0, -1}, false, false, {0.5f, 0.5f, 0}},
        {"through a vertex is a miss", {0, 0, 1}, {0, 0, -1}, false, false, {0, 0, 0}},
        {"outside the triangle", {2, 2, 1}, {0, 0, -1}, false, false, {2, 2, 0}},
        {"plane behind the origin", {0.25f, 0.25f, -1}, {0, 0, -1}, true, false, {}},
        {"origin in the plane", {0.25f, 0.25f, 0}, {0, 0, -1}, false, true, {0.25f, 0.25f, 0}},
        {"parallel one-sided", {0.25f, 0.25f, 1}, {1, 0, 0}, false, false, {}},
        {"parallel two-sided", {0.25f, 0.25f, 1}, {1, 0, 0}, true, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        V3 kPoint{};
        V3 kNormal{};
        EXPECT_EQ(IntersectRayTriangle(kP0, kP1, kP2, row.origin, row.direction, row.twoSided, &kPoint, &kNormal),
                  row.hit);
        // The normal is expected on every row, misses and parallel rays included.
        ExpectVector(kNormal, {0, 0, 1});
        // A ray that reaches the plane outside the triangle still reports the plane point, so
        // misses with a nonzero expected x or y are compared too. A miss whose expected point is
        // zero, such as the one through a vertex, is not compared.
        if (row.hit || row.point.x != 0 || row.point.y != 0)
            ExpectVector(kPoint, row.point);
    }
}

TEST(TriangleTestsTest, IntersectRayTriangleDegenerate)
{
    V3 kPoint{};
    // Preset to 5 to show that the zero normal of the collinear corners is written even though the
    // call fails.
    V3 kNormal{5, 5, 5};
    EXPECT_FALSE(IntersectRayTriangle(kP0, {1, 1, 0}, {2, 2, 0}, {0.5f, 0.2f, 1}, {0, 0, -1}, true, &kPoint, &kNormal));
    ExpectVector(kNormal, {0, 0, 0});
}

TEST(TriangleTestsTest, IntersectSegmentTriangle)
{
    struct Row
    {
        const char* name;
        V3 a, b, c;
        V3 origin, direction;
        float tMin, tMax;
        bool twoSided;
        bool hit;
        float t;
    };
    const V3 kFarOrigin{0.25f, 0.25f, 1};
    const V3 kDown{0, 0, -1};
    const float kNoT = -99.0f; // the out parameter is not written
    // The range is closed at both ends: t = 1 passes with a TMax of 1 and with a TMin of 1. The
    // parameter counts in lengths of the direction, so (0, 0, -2) from height 1 gives 0.5.
    const Row rows[] = {
        {"front face", kP0, kP1, kP2, kFarOrigin, kDown, 0, 10, false, true, 1},
        {"front face two-sided", kP0, kP1, kP2, kFarOrigin, kDown, 0, 10, true, true, 1},
        {"back face one-sided", kP0, kP1, kP2, {0.25f, 0.25f, -1}, {0, 0, 1}, 0, 10, false, false, kNoT},
        {"back face two-sided", kP0, kP1, kP2, {0.25f, 0.25f, -1}, {0, 0, 1}, 0, 10, true, true, 1},
        {"on the hypotenuse hits", kP0, kP1, kP2, {0.5f, 0.5f, 1}, kDown, 0, 10, false, true, 1},
        {"on the hypotenuse hits two-sided", kP0, kP1, kP2, {0.5f, 0.5f, 1}, kDown, 0, 10, true, true, 1},
        {"through a vertex hits", kP0, kP1, kP2, {1, 0, 1}, kDown, 0, 10, false, true, 1},
        {"TMax equal to the parameter", kP0, kP1, kP2, kFarOrigin, kDown, 0, 1, false, true, 1},
        {"TMax just below keeps t", kP0, kP1, kP2, kFarOrigin, kDown, 0, std::nextafter(1.0f, 0.0f), false, false, 1},
        {"TMin equal to the parameter", kP0, kP1, kP2, kFarOrigin, kDown, 1, 10, true, true, 1},
        {"TMin above the parameter", kP0, kP1, kP2, kFarOrigin, kDown, 1.5f, 10, true, false, 1},
        {"behind the origin", kP0, kP1, kP2, {0.25f, 0.25f, -1}, kDown, 0, 10, true, false, -1},
        {"outside the triangle", kP0, kP1, kP2, {0.9f, 0.9f, 1}, kDown, 0, 10, false, false, kNoT},
        {"scaled direction", kP0, kP1, kP2, kFarOrigin, {0, 0, -2}, 0, 10, true, true, 0.5f},
        {"degenerate one-sided", kP0, {1, 1, 0}, {2, 2, 0}, {0.5f, 0.2f, 1}, kDown, 0, 10, false, false, kNoT},
        {"degenerate two-sided", kP0, {1, 1, 0}, {2, 2, 0}, {0.5f, 0.2f, 1}, kDown, 0, 10, true, false, kNoT},
        {"parallel two-sided", kP0, kP1, kP2, kFarOrigin, {1, 0, 0}, 0, 10, true, false, kNoT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KT::Ray kRay{row.origin, row.direction, row.tMin, row.tMax, 0.0f};
        // Starts at the marker so that an untouched output can be recognised. A miss caused only
        // by the range still writes t, for example -1 for a plane behind the origin, while a miss
        // outside the triangle or on a rejected back face does not. Callers must go by the return
        // value and not by t.
        float t = kNoT;
        EXPECT_EQ(IntersectSegmentTriangle(kRay, row.a, row.b, row.c, row.twoSided, &t), row.hit);
        EXPECT_FLOAT_EQ(t, row.t);
    }
}
