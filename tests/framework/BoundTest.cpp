/*
 * Checks that an axis-aligned box keeps its corners, center and radius in step, both when it is
 * built from points and when a matrix moves it. Rows of input and expected values run through
 * shared comparison helpers, and the row's name is traced so that a failure tells which row broke.
 * The expected radius is half the box diagonal.
 */
#include "framework/Bound.h"

#include "d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using V3 = KT::CVector3<float>;

void ExpectVector(const V3& actual, const V3& expected, float fTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

// With the default tolerance of 0 the corners and the center must match exactly. The radius gets
// an extra 1e-6 because it comes from a square root.
void ExpectBound(const KT::CBound& kBound, V3 kMin, V3 kMax, V3 kCenter, float fRadius, float fTolerance = 0.0f)
{
    ExpectVector(kBound.Min, kMin, fTolerance);
    ExpectVector(kBound.Max, kMax, fTolerance);
    ExpectVector(kBound.Center, kCenter, fTolerance);
    EXPECT_NEAR(kBound.Radius, fRadius, fTolerance + 1e-6f);
}

// Fills row by row, so the value at index 12 lands in m[3][0], the first translation cell. At most
// 16 values may be given, since the index is not checked; cells without a value stay 0.
D3DXMATRIX MakeMatrix(std::initializer_list<float> kValues)
{
    D3DXMATRIX m{};
    int i = 0;
    for (float f : kValues) {
        m.m[i / 4][i % 4] = f;
        ++i;
    }
    return m;
}

} // namespace

TEST(BoundTest, FromPoints)
{
    struct Row
    {
        const char* name;
        std::vector<V3> points;
        V3 min, max, center;
        float radius;
    };
    // For the two points the half extents are 1, 1 and 1.5, so the radius is sqrt(1 + 1 + 2.25) =
    // sqrt(4.25).
    const Row rows[] = {
        {"no points gives the zero bound", {}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
        {"one point", {{1, -2, 3}}, {1, -2, 3}, {1, -2, 3}, {1, -2, 3}, 0},
        {"two points", {{1, 2, 3}, {-1, 4, 0}}, {-1, 2, 0}, {1, 4, 3}, {0, 3, 1.5f}, std::sqrt(4.25f)},
        {"equal components change nothing",
         {{1, 2, 3}, {1, 2, 3}, {-1, 4, 0}, {-1, 2, 3}},
         {-1, 2, 0},
         {1, 4, 3},
         {0, 3, 1.5f},
         std::sqrt(4.25f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KT::CBound kBound;
        const V3 kOld[] = {{10, 10, 10}, {20, 20, 20}};
        kBound.FromPoints(2, kOld); // whatever it held is replaced
        // The empty row passes count 0 with a null pointer, and the old points must still give way
        // to zeros.
        kBound.FromPoints(row.points.size(), row.points.empty() ? nullptr : row.points.data());
        ExpectBound(kBound, row.min, row.max, row.center, row.radius);
    }
}

TEST(BoundTest, DefaultIsTheBoundOfTheOrigin)
{
    const KT::CBound kDefault;
    KT::CBound kOrigin;
    const V3 kZero{0, 0, 0};
    kOrigin.FromPoints(1, &kZero);
    ExpectBound(kDefault, kOrigin.Min, kOrigin.Max, kOrigin.Center, kOrigin.Radius);
}

TEST(BoundTest, Transform)
{
    KT::CBound kBox;
    const V3 kCorners[] = {{0, 0, 0}, {2, 1, 1}};
    kBox.FromPoints(2, kCorners);
    struct Row
    {
        const char* name;
        D3DXMATRIX matrix;
        V3 min, max;
    };
    // Points are row vectors: the quarter turn sends (x, y) to (-y, x), so (2, 1, 1) lands on (-1,
    // 2, 1). In the 1 + x row the largest y is 1, from corners at x = 0, while (2, 1, 1) only
    // reaches y = 1/3. Moving just the two stored corners would miss that.
    const Row rows[] = {
        {"identity", MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), {0, 0, 0}, {2, 1, 1}},
        {"quarter turn about z", MakeMatrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), {-1, 0, 0}, {0, 2, 1}},
        {"translation in the fourth row",
         MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}),
         {5, 6, 7},
         {7, 7, 8}},
        // w = 2 everywhere: every corner is halved by the divide.
        {"fourth component 2",
         MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}),
         {0, 0, 0},
         {1, 0.5f, 0.5f}},
        // w = 1 + x: the corner with x = 2 is divided by 3.
        {"perspective divide by 1 + x",
         MakeMatrix({1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
         {0, 0, 0},
         {2.0f / 3.0f, 1, 1}},
        {"mirror in x", MakeMatrix({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), {-2, 0, 0}, {0, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KT::CBound kMoved = kBox.Transform(row.matrix);
        KT::CBound kExpected;
        const V3 kPoints[] = {row.min, row.max};
        // Center and radius must be those of the new box, not the old ones carried through the
        // matrix.
        kExpected.FromPoints(2, kPoints);
        ExpectBound(kMoved, row.min, row.max, kExpected.Center, kExpected.Radius, 1e-6f);
    }
    // The source box is unchanged.
    ExpectBound(kBox, {0, 0, 0}, {2, 1, 1}, {1, 0.5f, 0.5f}, std::sqrt(1.5f));
}
