/*
 * Checks vector normalising, the quaternion product and the conversions between quaternions and
 * 3x3 matrices stored row by row. Matrices act on row vectors, so the left matrix of a product
 * applies first, whereas the right factor of a quaternion product does. The helpers build
 * rotations and multiply matrices on their own, which gives the library results something
 * independent to be compared with. A tolerance of zero marks results that must be exact.
 */
#include "foundation/Quaternion.h"
#include "foundation/Vector3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using KT::CQuaternion;
using Matrix3 = std::array<float, 9>;

constexpr double kPi = 3.14159265358979323846;

// Takes radians and an axis of any length except zero, which would divide by zero. The axis (0, 0,
// 1) with kPi / 2 gives about (0, 0, 0.7071, 0.7071).
CQuaternion AxisAngle(double ax, double ay, double az, double dAngle)
{
    const double dLength = std::sqrt(ax * ax + ay * ay + az * az);
    const double s = std::sin(dAngle / 2) / dLength;
    return {float(ax * s), float(ay * s), float(az * s), float(std::cos(dAngle / 2))};
}

Matrix3 ToMatrix(const CQuaternion& q)
{
    Matrix3 kMatrix;
    // The conversion returns the buffer it was given. EXPECT is used because ASSERT does not
    // compile in a function that returns a value.
    EXPECT_EQ(kMatrix.data(), KT::QuaternionToRotationMatrix(q, kMatrix.data()));
    return kMatrix;
}

Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    // The braces zero the entries, which the loop below only adds to.
    Matrix3 kProduct{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k)
                kProduct[3 * r + c] += a[3 * r + k] * b[3 * k + c];
        }
    }
    return kProduct;
}

// The row vector v times the matrix.
KT::CVector3<float> Apply(const KT::CVector3<float>& v, const Matrix3& m)
{
    return {v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
            v.x * m[2] + v.y * m[5] + v.z * m[8]};
}

void ExpectNear(const Matrix3& kExpected, const Matrix3& kActual, float fTolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(kExpected[i], kActual[i], fTolerance) << "entry " << i;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation.
void ExpectNear(const CQuaternion& a, const CQuaternion& b, float fTolerance)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
    EXPECT_NEAR(a.w, b.w, fTolerance);
}

TEST(Vector3, NormalizeReturnsTheFormerLength)
{
    KT::CVector3<float> v(3, 4, 0);
    EXPECT_EQ(5.0f, v.Normalize());
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(0.8f, v.y);
    EXPECT_EQ(0.0f, v.z);

    // A zero vector has no direction. It must stay zero, where a plain division by its length
    // would give NaN.
    KT::CVector3<float> kZero;
    EXPECT_EQ(0.0f, kZero.Normalize());
    EXPECT_EQ(KT::CVector3<float>(0, 0, 0), kZero);

    // Multiplied by the reciprocal, not divided: 1/3 rounds before the product.
    KT::CVector3<float> kThree(3, 0, 0);
    EXPECT_EQ(3.0f, kThree.Normalize());
    EXPECT_EQ(3.0f * (1.0f / 3.0f), kThree.x);
}

TEST(Quaternion, ToRotationMatrix)
{
    ExpectNear({1, 0, 0, 0, 1, 0, 0, 0, 1}, ToMatrix({0, 0, 0, 1}), 0.0f);
    // A quaternion holds half the angle, so a quarter turn uses the sine and cosine of kPi / 4.
    const float s = float(std::sin(kPi / 4)), c = float(std::cos(kPi / 4));
    // A quarter turn about z takes the row vector x to y.
    ExpectNear({0, 1, 0, -1, 0, 0, 0, 0, 1}, ToMatrix({0, 0, s, c}), 1e-6f);
    // Not normalised first: (1, 0, 0, 1) has length sqrt 2 and gives rows of length sqrt 5.
    ExpectNear({1, 0, 0, 0, -1, 2, 0, -2, -1}, ToMatrix({1, 0, 0, 1}), 0.0f);
}

TEST(Quaternion, MultiplyIsTheHamiltonProductWithTheLeftFactorFirst)
{
    // The squares of r sum to 0.95, so getting r back exactly also shows that the product does not
    // normalise.
    CQuaternion r{0.1f, -0.2f, 0.3f, 0.9f};
    CQuaternion kIdentity{0, 0, 0, 1};
    ExpectNear(r, KT::QuaternionMultiply(kIdentity, r), 0.0f);

    CQuaternion i{1, 0, 0, 0};
    const CQuaternion j{0, 1, 0, 0};
    ExpectNear({0, 0, 1, 0}, KT::QuaternionMultiply(i, j), 0.0f);
    // The product is written into the left factor, so the constant j is copied first. Swapping the
    // factors turns k into -k.
    CQuaternion j2 = j;
    ExpectNear({0, 0, -1, 0}, KT::QuaternionMultiply(j2, CQuaternion{1, 0, 0, 0}), 0.0f);

    CQuaternion kSquare = r;
    const CQuaternion kCopy = r;
    CQuaternion kExpected = kCopy;
    // Computes the square from two separate objects as the reference. When both arguments are one
    // object, a component written too early would be read again as input and change the result.
    KT::QuaternionMultiply(kExpected, kCopy);
    SCOPED_TRACE("r may be q itself");
    ExpectNear(kExpected, KT::QuaternionMultiply(kSquare, kSquare), 0.0f);
}

TEST(Quaternion, ProductRotatesByTheRightFactorFirst)
{
    const CQuaternion q = AxisAngle(0, 0, 1, kPi / 2); // x -> y
    const CQuaternion r = AxisAngle(1, 0, 0, kPi / 2); // y -> z
    CQuaternion qr = q;
    KT::QuaternionMultiply(qr, r);
    ExpectNear(Multiply(ToMatrix(r), ToMatrix(q)), ToMatrix(qr), 1e-6f);

    // y turned by r goes to z, which q leaves in place.
    const KT::CVector3<float> v = Apply({0, 1, 0}, ToMatrix(qr));
    EXPECT_NEAR(0.0f, v.x, 1e-6f);
    EXPECT_NEAR(0.0f, v.y, 1e-6f);
    EXPECT_NEAR(1.0f, v.z, 1e-6f);
}

TEST(Quaternion, FromRotationMatrixRoundTrips)
{
    struct Case
    {
        const char* pszName;
        CQuaternion q;
    };
    // At a half turn w is about 0 and the trace about -1, so w cannot serve as divisor. The
    // different axes make different diagonal entries the largest, and the diagonal (1, 1, 1) makes
    // all three about equal.
    std::vector<Case> kCases = {
        {"identity", {0, 0, 0, 1}},
        {"quarter turn about z", AxisAngle(0, 0, 1, kPi / 2)},
        {"half turn about x", AxisAngle(1, 0, 0, kPi)},
        {"half turn about y", AxisAngle(0, 1, 0, kPi)},
        {"half turn about z", AxisAngle(0, 0, 1, kPi)},
        {"half turn about a diagonal", AxisAngle(1, 1, 1, kPi)},
        {"half turn about x-z", AxisAngle(1, 0, -1, kPi)},
        {"almost a half turn", AxisAngle(0.2, -0.7, 0.4, kPi - 1e-3)},
        {"small turn", AxisAngle(0.3, 0.3, -0.9, 1e-3)},
    };
    // The fixed seed repeats the same cases on every run of a build. The compiler may choose the
    // order of the four draws, so builds can differ.
    std::mt19937 kRandom(7);
    std::uniform_real_distribution<double> kAxis(-1.0, 1.0), kAngle(0.0, 2 * kPi);
    for (int n = 0; n < 50; ++n)
        kCases.push_back({"random", AxisAngle(kAxis(kRandom), kAxis(kRandom), kAxis(kRandom), kAngle(kRandom))});

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const Matrix3 kMatrix = ToMatrix(c.q);
        // No component of a unit quaternion can be 9, so one left unwritten is noticed.
        CQuaternion kOut{9, 9, 9, 9};
        const CQuaternion kReturned = KT::QuaternionFromRotationMatrix(kOut, kMatrix.data());
        ExpectNear(kOut, kReturned, 0.0f);
        ExpectNear(kMatrix, ToMatrix(kOut), 2e-6f);
        // The same rotation: q or -q, and unit length.
        const float fDot = kOut.x * c.q.x + kOut.y * c.q.y + kOut.z * c.q.z + kOut.w * c.q.w;
        EXPECT_NEAR(1.0f, std::fabs(fDot), 2e-6f);
        // For a unit quaternion the trace is 4w² - 1, so it is positive when |w| exceeds 0.5. In
        // that range the result must be the one of q and -q with positive w; elsewhere either sign
        // passes.
        const float fTrace = kMatrix[0] + kMatrix[4] + kMatrix[8];
        if (fTrace > 0) {
            EXPECT_GT(kOut.w, 0.0f);
        }
    }
}

TEST(Quaternion, FromIdentityMatrix)
{
    const float afIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CQuaternion q{5, 5, 5, 5};
    ExpectNear({0, 0, 0, 1}, KT::QuaternionFromRotationMatrix(q, afIdentity), 0.0f);
}

} // namespace
