/*
 * Checks the splitting of an affine matrix into sign, scale, scale axes, rotation and translation,
 * together with the steps behind it. The tests mostly build a matrix from known factors, decompose
 * it and multiply the result back together with Rebuild, since several sets of factors can
 * describe the same matrix. Matrices are stored row by row and act on row vectors, so a product
 * applies its left factor first. Comparisons allow for rounding and for the two quaternions that
 * describe one rotation.
 */
#include "framework/AffineDecomposition.h"

#include "foundation/Quaternion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Matrix3 = std::array<float, 9>;
using Matrix4 = std::array<float, 16>;

Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    // Has to start at zero, because the loops below add to each entry.
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}

Matrix3 Transposed(const Matrix3& m)
{
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

using KT::CQuaternion;

Matrix3 RotationOf(const CQuaternion& q)
{
    Matrix3 m{};
    KT::QuaternionToRotationMatrix(q, m.data());
    return m;
}

Matrix3 Diagonal(float a, float b, float c)
{
    return {a, 0, 0, 0, b, 0, 0, 0, c};
}

// The row-vector matrix a transform record stands for (3x3 part).
Matrix3 Rebuild(const KT::CTransform& t)
{
    const Matrix3 d = RotationOf(t.ScaleRotation);
    // Sign multiplies the whole stretch, which is how a mirror is expressed while the scales stay
    // positive. For the mirror in x, Sign -1 and scales 1, 1, 1 give -I, and the half turn about
    // x, diag(1, -1, -1), turns that into diag(-1, 1, 1).
    const Matrix3 k = Diagonal(t.Sign * t.Scale[0], t.Sign * t.Scale[1], t.Sign * t.Scale[2]);
    return Multiply(Multiply(Multiply(Transposed(d), k), d), RotationOf(t.Rotation));
}

// Pads each row of the 3x3 part with a zero and puts the translation in the last row, elements 12
// to 14, as row vectors need it.
Matrix4 Affine(const Matrix3& m, float tx = 0, float ty = 0, float tz = 0)
{
    return {m[0], m[1], m[2], 0, m[3], m[4], m[5], 0, m[6], m[7], m[8], 0, tx, ty, tz, 1};
}

// A unit quaternion of the rotation by fAngle about the (normalised) axis.
CQuaternion AxisAngle(float x, float y, float z, float fAngle)
{
    const float fLength = std::sqrt(x * x + y * y + z * z);
    // Dividing by the length here normalises the axis in the same step. The axis must not be zero,
    // or this divides by zero.
    const float s = std::sin(fAngle / 2) / fLength;
    return {x * s, y * s, z * s, std::cos(fAngle / 2)};
}

void ExpectMatrixNear(const Matrix3& actual, const Matrix3& expected, float fTolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual[i], expected[i], fTolerance) << "entry " << i;
}

// q and -q stand for the same rotation.
void ExpectSameRotation(const CQuaternion& actual, const CQuaternion& expected, float fTolerance)
{
    // A negative dot product means that the two quaternions lie on opposite sides, so actual is
    // negated before comparing. For example, (0, 0, 0, -1) against (0, 0, 0, 1) gives -1 and then
    // matches.
    const float fSign =
        (actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w) < 0 ? -1.0f
                                                                                                            : 1.0f;
    EXPECT_NEAR(fSign * actual.x, expected.x, fTolerance);
    EXPECT_NEAR(fSign * actual.y, expected.y, fTolerance);
    EXPECT_NEAR(fSign * actual.z, expected.z, fTolerance);
    EXPECT_NEAR(fSign * actual.w, expected.w, fTolerance);
}

const CQuaternion kNoRotation{0, 0, 0, 1};

} // namespace

TEST(AffineDecompositionTest, KnownMatrices)
{
    struct Row
    {
        const char* name;
        Matrix4 a;
        float sign;
        std::array<float, 3> scale;
        // An all-zero value marks a row whose rotation is not compared.
        CQuaternion rotation;
        std::array<float, 3> translation;
    };
    // Sine and cosine of 45 degrees, half of the quarter turn in the last row.
    const float r = std::sqrt(0.5f);
    const Row rows[] = {
        {"identity with translation", Affine(Diagonal(1, 1, 1), 5, 6, 7), 1, {1, 1, 1}, kNoRotation, {5, 6, 7}},
        {"stretch keeps its order", Affine(Diagonal(2, 3, 4)), 1, {2, 3, 4}, kNoRotation, {0, 0, 0}},
        {"mirror in x", Affine(Diagonal(-1, 1, 1)), -1, {1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0}},
        {"rank 2", Affine(Diagonal(1, 1, 0)), 1, {1, 1, 0}, kNoRotation, {0, 0, 0}},
        // The orthogonal factor of a rank-1 matrix is a reflection here; only Sign and Scale count.
        {"rank 1", Affine(Diagonal(0, 3, 0)), 1, {0, 3, 0}, {0, 0, 0, 0}, {0, 0, 0}},
        {"zero 3x3 part", Affine(Diagonal(0, 0, 0), 1, 2, 3), 1, {0, 0, 0}, kNoRotation, {1, 2, 3}},
        {"tiny uniform scale is flushed", Affine(Diagonal(1e-8f, 1e-8f, 1e-8f)), 1, {0, 0, 0}, kNoRotation, {0, 0, 0}},
        {"column 3 and element 15 are not read",
         {2, 0, 0, 9, 0, 3, 0, 9, 0, 0, 4, 9, 1, 1, 1, 9},
         1,
         {2, 3, 4},
         kNoRotation,
         {1, 1, 1}},
        {"quarter turn about z", Affine({0, 1, 0, -1, 0, 0, 0, 0, 1}), 1, {1, 1, 1}, {0, 0, r, r}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KT::CTransform t{};
        DecomposeAffine(row.a.data(), t);
        EXPECT_EQ(t.Sign, row.sign);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(t.Scale[i], row.scale[i], 1e-6f) << "scale " << i;
            // Translation is compared without a tolerance: it has to come through unchanged,
            // whatever the 3x3 part is.
            EXPECT_EQ(t.Translation[i], row.translation[i]) << "translation " << i;
        }
        // Testing w alone would also skip the mirror row, whose half turn about x has w = 0 but x
        // = 1.
        if (row.rotation.w != 0 || row.rotation.x != 0)
            ExpectSameRotation(t.Rotation, row.rotation, 1e-6f);
        // Holds for all rows because their stretches are already diagonal, with the factors
        // expected in their original order.
        ExpectSameRotation(t.ScaleRotation, kNoRotation, 1e-6f);
        // Skips elements 3, 7 and 11, the fourth column, which the decomposition must ignore as
        // well.
        const Matrix3 m{row.a[0], row.a[1], row.a[2], row.a[4], row.a[5], row.a[6], row.a[8], row.a[9], row.a[10]};
        // Rows with a zero factor are not rebuilt. In the rank-1 row, for instance, the rotation
        // is not determined by the matrix.
        if (row.scale[0] * row.scale[1] * row.scale[2] != 0)
            ExpectMatrixNear(Rebuild(t), m, 1e-6f);
    }
}

// M = S * Q with a stretch along rotated axes. Read as a column-vector matrix the same
// numbers split as Q' * S' with other factors, which the row-form rebuild does not reproduce.
TEST(AffineDecompositionTest, RotatedStretchInRowForm)
{
    const auto kAxes = AxisAngle(1, 2, 3, 0.7f);
    const auto kTurn = AxisAngle(-2, 1, 0.5f, 1.1f);
    const Matrix3 d = RotationOf(kAxes);
    // Turns into the stretch axes, scales by 1, 2 and 3, and turns back. The result is symmetric,
    // the same form that Rebuild uses.
    const Matrix3 s = Multiply(Multiply(Transposed(d), Diagonal(1, 2, 3)), d);
    const Matrix3 q = RotationOf(kTurn);
    const Matrix3 m = Multiply(s, q);

    KT::CTransform t{};
    DecomposeAffine(Affine(m, 4, 5, 6).data(), t);
    EXPECT_EQ(t.Sign, 1.0f);
    ExpectSameRotation(t.Rotation, kTurn, 1e-5f);
    ExpectMatrixNear(Rebuild(t), m, 1e-5f);
    // The stretch itself, S = D(u)^T diag(Scale) D(u).
    const Matrix3 d2 = RotationOf(t.ScaleRotation);
    ExpectMatrixNear(Multiply(Multiply(Transposed(d2), Diagonal(t.Scale[0], t.Scale[1], t.Scale[2])), d2), s, 1e-5f);
    // The factors are those of the stretch, in some order.
    float fSum = t.Scale[0] + t.Scale[1] + t.Scale[2];
    float fProduct = t.Scale[0] * t.Scale[1] * t.Scale[2];
    // The factors 1, 2 and 3 have sum 6 and product 6 in whatever order they come back, so these
    // two checks do not depend on the order.
    EXPECT_NEAR(fSum, 6.0f, 1e-5f);
    EXPECT_NEAR(fProduct, 6.0f, 1e-5f);
}

TEST(AffineDecompositionTest, RandomWellConditionedMatricesRebuild)
{
    // The fixed seed makes a failing case number repeatable with the same compiler and library.
    std::mt19937 kRandom(20240611);
    std::uniform_real_distribution<float> kUnit(-1.0f, 1.0f);
    // Factors between 0.5 and 2 differ by at most four times, which keeps the matrices far from
    // singular and the tolerance of 1e-5 reachable.
    std::uniform_real_distribution<float> kFactor(0.5f, 2.0f);
    std::uniform_real_distribution<float> kAngle(0.0f, 3.1f);
    for (int nCase = 0; nCase < 500; ++nCase) {
        SCOPED_TRACE(nCase);
        // The offset of 1.5 keeps one component of the axis at 0.5 or more, so AxisAngle never
        // gets a zero axis.
        const auto a = AxisAngle(kUnit(kRandom), kUnit(kRandom), kUnit(kRandom) + 1.5f, kAngle(kRandom));
        const auto b = AxisAngle(kUnit(kRandom) + 1.5f, kUnit(kRandom), kUnit(kRandom), kAngle(kRandom));
        float k[3] = {kFactor(kRandom), kFactor(kRandom), kFactor(kRandom)};
        if (nCase % 7 == 0)
            k[2] = k[0]; // two equal factors
        if (nCase % 11 == 0)
            k[1] = k[2] = k[0]; // uniform scale
        // Negates exactly one factor, which makes the determinant negative and Sign -1. It has to
        // follow the two steps above: in case 42 the reverse order would copy the negated k[0]
        // into k[2], and two negative factors cancel in the determinant.
        if (nCase % 3 == 0)
            k[nCase % 2] = -k[nCase % 2]; // mirrored
        // With different rotations on either side, neither a nor b need be the rotation that comes
        // back. That is why the checks below look at the sign, the rebuilt matrix and the scales.
        const Matrix3 m = Multiply(Multiply(RotationOf(a), Diagonal(k[0], k[1], k[2])), RotationOf(b));
        KT::CTransform t{};
        DecomposeAffine(Affine(m).data(), t);
        EXPECT_EQ(t.Sign, nCase % 3 == 0 ? -1.0f : 1.0f);
        ExpectMatrixNear(Rebuild(t), m, 1e-5f);
        for (float f : t.Scale)
            EXPECT_GT(f, 0.0f);
    }
}

TEST(AffineDecompositionTest, SnuggleKeepsTheStretch)
{
    struct Row
    {
        const char* name;
        CQuaternion u;
        std::array<float, 3> k;
    };
    // With two equal factors, any turn about the axis of the third leaves the stretch unchanged,
    // which gives Snuggle more freedom. The rows put the equal pair in each possible position.
    const Row rows[] = {
        {"distinct factors", AxisAngle(1, 0.2f, 0.1f, 1.4f), {1, 2, 3}},
        {"distinct factors, half turn", AxisAngle(0.3f, 1, 0.2f, 3.0f), {4, 2, 3}},
        {"two equal factors, first pair", AxisAngle(1, 1, 0, 0.9f), {2, 2, 5}},
        {"two equal factors, outer pair", AxisAngle(0, 1, 1, 2.1f), {2, 5, 2}},
        {"two equal factors, last pair", AxisAngle(1, -1, 2, 0.4f), {5, 2, 2}},
        {"three equal factors", AxisAngle(2, 1, -1, 1.0f), {3, 3, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Matrix3 d = RotationOf(row.u);
        const Matrix3 s = Multiply(Multiply(Transposed(d), Diagonal(row.k[0], row.k[1], row.k[2])), d);
        // Snuggle may reorder the factors in place, so it gets a copy and the row keeps the
        // original order.
        float k[3] = {row.k[0], row.k[1], row.k[2]};
        const CQuaternion p = Snuggle(row.u, k);
        CQuaternion up = row.u;
        // Multiplies in place, so up becomes u * p. The nearer the size of its w is to 1, the
        // smaller the rotation that is left.
        KT::QuaternionMultiply(up, p);
        const Matrix3 d2 = RotationOf(up);
        ExpectMatrixNear(Multiply(Multiply(Transposed(d2), Diagonal(k[0], k[1], k[2])), d2), s, 1e-5f);
        // u * p is at least as close to no rotation as u itself and as the plain relabelling.
        EXPECT_GE(std::fabs(up.w) + 1e-6f, std::fabs(row.u.w));
        // Three equal factors scale alike along any axes, so Snuggle can remove the rotation
        // completely.
        if (row.k[0] == row.k[1] && row.k[1] == row.k[2]) {
            ExpectSameRotation(up, kNoRotation, 1e-6f);
            EXPECT_EQ(k[0], 3.0f);
        }
    }
}

TEST(AffineDecompositionTest, SpectralAndPolarFactors)
{
    const auto kAxes = AxisAngle(0.5f, -1, 2, 0.8f);
    const Matrix3 d = RotationOf(kAxes);
    const Matrix3 s = Multiply(Multiply(Transposed(d), Diagonal(0.5f, 1.5f, 4)), d);
    float k[3];
    Matrix3 u{};
    SpectralDecompose(s.data(), k, u.data());
    // The rows of u are the axes of the stretch, as the transposed matrix stands on the left.
    // Multiplying back leaves the order of k open.
    ExpectMatrixNear(Multiply(Multiply(Transposed(u), Diagonal(k[0], k[1], k[2])), u), s, 1e-5f);
    ExpectMatrixNear(Multiply(u, Transposed(u)), Diagonal(1, 1, 1), 1e-5f);

    const auto kTurn = AxisAngle(1, 1, 1, 2.0f);
    const Matrix3 m = Multiply(s, RotationOf(kTurn));
    Matrix3 s2{};
    Matrix3 q{};
    // The result is the determinant of the orthogonal factor, not of m: m has 0.5 * 1.5 * 4 = 3,
    // while 1 is expected.
    const float fDet = PolarDecompose(m.data(), s2.data(), q.data());
    EXPECT_NEAR(fDet, 1.0f, 1e-5f);
    ExpectMatrixNear(s2, s, 1e-5f);
    ExpectMatrixNear(q, RotationOf(kTurn), 1e-5f);
    ExpectMatrixNear(Multiply(s2, q), m, 1e-5f);
}

TEST(AffineDecompositionTest, NormsAndMaxColumn)
{
    // The column sums of absolute values are 5, 7 and 9.5, and the row sums are 6, 15 and 0.5. The
    // entry largest in size is -6, in column 2.
    const Matrix3 m{1, -2, 3, -4, 5, -6, 0, 0, 0.5f};
    EXPECT_EQ(MatNormOne(m.data()), 9.5f);
    EXPECT_EQ(MatNormInf(m.data()), 15.0f);
    EXPECT_EQ(FindMaxCol(m.data()), 2);
    // Both 3 and -3 have the largest size. Column 1 wins, as its entry comes first in row order.
    const Matrix3 kTie{0, 3, 0, -3, 0, 0, 0, 0, 0};
    EXPECT_EQ(FindMaxCol(kTie.data()), 1);
    const Matrix3 kZero{};
    EXPECT_EQ(FindMaxCol(kZero.data()), -1);
    EXPECT_EQ(MatNormOne(kZero.data()), 0.0f);
}

TEST(AffineDecompositionTest, NaNEndsAndPropagates)
{
    Matrix4 a = Affine(Diagonal(1, 2, 3));
    // Element 5 is the middle of the diagonal. Comparisons with NaN are false, so a loop that
    // waits for one to become true would never end; reaching the check below is part of the test.
    a[5] = std::numeric_limits<float>::quiet_NaN();
    KT::CTransform t{};
    DecomposeAffine(a.data(), t);
    EXPECT_TRUE(std::isnan(t.Scale[0]) || std::isnan(t.Scale[1]) || std::isnan(t.Scale[2]));
}
