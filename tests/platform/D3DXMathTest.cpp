/*
 * Checks the D3DX matrix, vector and quaternion functions against numbers worked out by hand or in
 * double precision. Matrices are written out row by row or built from an axis and an angle, passed
 * to the functions, and compared element by element. Vectors are rows multiplied from the left, so
 * the left factor of a product acts first and a translation sits in the last row. Some tests also
 * pass the output as an input, which pins that in-place use works.
 */
#include "d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Takes the values in row order, m[0][0] to m[3][3]. The list must hold sixteen, because the
// iterator advances without looking for the end.
D3DXMATRIX Make(std::initializer_list<float> kValues)
{
    D3DXMATRIX kMatrix;
    auto it = kValues.begin();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            kMatrix.m[r][c] = *it++;
    }
    return kMatrix;
}

void ExpectNear(const D3DXMATRIX& kExpected, const D3DXMATRIX& kActual, float fTolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(kExpected.m[r][c], kActual.m[r][c], fTolerance) << "row " << r << " column " << c;
    }
}

// Rotation by the angle about the unit axis, for row vectors (the transpose of the
// column-vector form).
D3DXMATRIX AxisRotation(double ax, double ay, double az, double dAngle)
{
    // A quarter turn about z gives c = 0, s = 1, t = 1 and a first row of (0, 1, 0), so x turns
    // towards y. The axis must have length 1, or the result is no rotation.
    const double c = std::cos(dAngle), s = std::sin(dAngle), t = 1.0 - c;
    const double r[3][3] = {
        {t * ax * ax + c, t * ax * ay + s * az, t * ax * az - s * ay},
        {t * ax * ay - s * az, t * ay * ay + c, t * ay * az + s * ax},
        {t * ax * az + s * ay, t * ay * az - s * ax, t * az * az + c},
    };
    D3DXMATRIX kMatrix;
    D3DXMatrixIdentity(&kMatrix);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            kMatrix.m[i][j] = static_cast<float>(r[i][j]);
    }
    return kMatrix;
}

// Maps (x, y, z) to (2x + 5, 6 - z, 3y + 7). The determinant is 2 * (0 * 0 - 3 * -1) = 6, which
// the inverse test expects.
const D3DXMATRIX kAffine = Make({2, 0, 0, 0, 0, 0, 3, 0, 0, -1, 0, 0, 5, 6, 7, 1});

TEST(D3DXMath, MultiplyKeepsTheLeftFactorFirst)
{
    const D3DXMATRIX kScale = Make({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    const D3DXMATRIX kMove = Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    D3DXMATRIX kScaleThenMove, kMoveThenScale;
    // Scaling first gives x = 1 * 2 + 1 = 3; moving first gives x = (1 + 1) * 2 = 4.
    D3DXMatrixMultiply(&kScaleThenMove, &kScale, &kMove);
    D3DXMatrixMultiply(&kMoveThenScale, &kMove, &kScale);
    const D3DXVECTOR3 kPoint{1, 1, 1};
    D3DXVECTOR3 kA, kB;
    D3DXVec3TransformCoord(&kA, &kPoint, &kScaleThenMove);
    D3DXVec3TransformCoord(&kB, &kPoint, &kMoveThenScale);
    EXPECT_EQ(3.0f, kA.x);
    EXPECT_EQ(5.0f, kA.z);
    EXPECT_EQ(4.0f, kB.x);
    EXPECT_EQ(8.0f, kB.z);
}

TEST(D3DXMath, MultiplyIntoAnInput)
{
    D3DXMATRIX kExpected, kInPlace = kAffine;
    D3DXMatrixMultiply(&kExpected, &kAffine, &kAffine);
    // The output is both inputs here, so a product written straight into it would read elements
    // already replaced.
    EXPECT_EQ(&kInPlace, D3DXMatrixMultiply(&kInPlace, &kInPlace, &kInPlace));
    ExpectNear(kExpected, kInPlace, 0.0f);
}

TEST(D3DXMath, InverseUndoesTheMatrixAndGivesItsDeterminant)
{
    // The third matrix has a determinant of 49.875 and a last column other than (0, 0, 0, 1), so a
    // shortcut meant for affine matrices would fail on it.
    const std::vector<D3DXMATRIX> kMatrices = {
        kAffine, AxisRotation(0.6, 0.0, 0.8, 1.1),
        Make({1, 2, 0, 0.5f, 0, 1, 4, 0, 3, 0, 1, 0, 0.25f, 0, 0, 2}), // projective column
    };
    D3DXMATRIX kIdentity;
    D3DXMatrixIdentity(&kIdentity);
    for (size_t i = 0; i < kMatrices.size(); ++i) {
        SCOPED_TRACE(i);
        D3DXMATRIX kInverse, kProduct;
        ASSERT_EQ(&kInverse, D3DXMatrixInverse(&kInverse, nullptr, &kMatrices[i]));
        ExpectNear(kIdentity, *D3DXMatrixMultiply(&kProduct, &kMatrices[i], &kInverse), 1e-5f);
        ExpectNear(kIdentity, *D3DXMatrixMultiply(&kProduct, &kInverse, &kMatrices[i]), 1e-5f);
    }
    float fDeterminant = 0;
    D3DXMATRIX kInverse = kAffine;
    ASSERT_NE(nullptr, D3DXMatrixInverse(&kInverse, &fDeterminant, &kInverse)) << "in place";
    EXPECT_FLOAT_EQ(6.0f, fDeterminant);
    EXPECT_FLOAT_EQ(0.5f, kInverse.m[0][0]);
}

TEST(D3DXMath, SingularMatrixHasNoInverseAndLeavesTheOutput)
{
    const D3DXMATRIX kFlat = Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 5, 6, 1});
    D3DXMATRIX kOut = kAffine;
    // Starts at a value that is wrong for this matrix, so the 0 expected below shows that the
    // determinant is written even when there is no inverse.
    float fDeterminant = -1;
    EXPECT_EQ(nullptr, D3DXMatrixInverse(&kOut, &fDeterminant, &kFlat));
    EXPECT_EQ(0.0f, fDeterminant);
    ExpectNear(kAffine, kOut, 0.0f);
}

TEST(D3DXMath, TransformCoordDividesByTheFourthComponent)
{
    // Column 3 makes w = 1 + z.
    const D3DXMATRIX kProjective = Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1});
    const D3DXVECTOR3 kPoint{2, 4, 1};
    D3DXVECTOR3 kOut;
    D3DXVec3TransformCoord(&kOut, &kPoint, &kProjective);
    EXPECT_EQ(1.0f, kOut.x);
    EXPECT_EQ(2.0f, kOut.y);
    EXPECT_EQ(0.5f, kOut.z);
    D3DXVECTOR3 kInPlace{1, 1, 1};
    // The new y is 6 - z and the new z is 3y + 7, so each needs the other's old value. Storing y =
    // 5 before computing z would give 22 instead of 10.
    D3DXVec3TransformCoord(&kInPlace, &kInPlace, &kAffine);
    EXPECT_EQ(7.0f, kInPlace.x);
    EXPECT_EQ(5.0f, kInPlace.y);
    EXPECT_EQ(10.0f, kInPlace.z);
}

// Pins the sign rule: w positive when the trace is above 0, else the component of the
// largest diagonal element (first of equal ones) positive.
TEST(D3DXMath, QuaternionRotationMatrixSignRule)
{
    const double kHalfSqrt2 = std::sqrt(0.5), kInvSqrt3 = 1.0 / std::sqrt(3.0);
    const double kPi = 3.14159265358979323846;
    const float kAxisPart = float(std::sin(kPi * 75 / 180) * kInvSqrt3);
    struct Case
    {
        const char* pszName;
        D3DXMATRIX kMatrix;
        D3DXQUATERNION kExpected;
    };
    // A turn by the angle a has the quaternion (axis * sin(a/2), cos(a/2)) and the matrix trace 1
    // + 2 cos a. Three quarters about z give (0, 0, 0.707, -0.707) with trace 1, so the signs flip
    // to make w positive. The 150 degree case has trace -0.732, and (-0.558, -0.558, -0.558,
    // 0.259) flips to make x positive.
    const std::vector<Case> kCases = {
        {"identity", AxisRotation(1, 0, 0, 0), {0, 0, 0, 1}},
        {"quarter turn about z", AxisRotation(0, 0, 1, kPi / 2), {0, 0, float(kHalfSqrt2), float(kHalfSqrt2)}},
        {"quarter turn about -z keeps w positive",
         AxisRotation(0, 0, -1, kPi / 2),
         {0, 0, -float(kHalfSqrt2), float(kHalfSqrt2)}},
        {"three-quarter turn about z flips to w positive",
         AxisRotation(0, 0, 1, 1.5 * kPi),
         {0, 0, -float(kHalfSqrt2), float(kHalfSqrt2)}},
        {"half turn about x", AxisRotation(1, 0, 0, kPi), {1, 0, 0, 0}},
        {"half turn about y", AxisRotation(0, 1, 0, kPi), {0, 1, 0, 0}},
        {"half turn about z", AxisRotation(0, 0, 1, kPi), {0, 0, 1, 0}},
        {"half turn about -y is the same turn", AxisRotation(0, -1, 0, kPi), {0, 1, 0, 0}},
        {"half turn about x+y, tie goes to x",
         AxisRotation(kHalfSqrt2, kHalfSqrt2, 0, kPi),
         {float(kHalfSqrt2), float(kHalfSqrt2), 0, 0}},
        {"half turn about x-y",
         AxisRotation(kHalfSqrt2, -kHalfSqrt2, 0, kPi),
         {float(kHalfSqrt2), -float(kHalfSqrt2), 0, 0}},
        // Trace below 0 and three equal diagonal elements: x is made positive, so w
        // comes out negative.
        {"150 degrees about -(1,1,1)",
         AxisRotation(-kInvSqrt3, -kInvSqrt3, -kInvSqrt3, kPi * 150 / 180),
         {kAxisPart, kAxisPart, kAxisPart, -float(std::cos(kPi * 75 / 180))}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        D3DXQUATERNION q;
        ASSERT_EQ(&q, D3DXQuaternionRotationMatrix(&q, &c.kMatrix));
        // q and -q are the same rotation, so the components have to be compared one by one to pin
        // the sign.
        EXPECT_NEAR(c.kExpected.x, q.x, 1e-6f);
        EXPECT_NEAR(c.kExpected.y, q.y, 1e-6f);
        EXPECT_NEAR(c.kExpected.z, q.z, 1e-6f);
        EXPECT_NEAR(c.kExpected.w, q.w, 1e-6f);
    }
}

} // namespace
