/*
 * Splits an affine matrix into translation, sign, rotation and a stretch along rotated axes.
 * DecomposeAffine drives the steps: PolarDecompose factors the 3x3 part into S * Q, a negative
 * determinant moves into Sign, SpectralDecompose finds the axes and factors of S, and Snuggle then
 * readjusts those axes. When the determinant reaches 0, PolarDecompose hands over to DoRank2,
 * which in turn falls back to DoRank1. The steps share nothing but the arrays passed along, and
 * each needs the result of the one before.
 */
#include "framework/AffineDecomposition.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using Mat3 = float[3][3];

// Views the 9 floats of a row-major 3x3 matrix as rows.
const Mat3& AsMat(const float* p)
{
    return *reinterpret_cast<const Mat3*>(p);
}
Mat3& AsMat(float* p)
{
    return *reinterpret_cast<Mat3*>(p);
}

void SetIdentity(Mat3& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void Cross(const float* a, const float* b, float* pOut)
{
    pOut[0] = a[1] * b[2] - a[2] * b[1];
    pOut[1] = a[2] * b[0] - a[0] * b[2];
    pOut[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Rows of the adjoint transpose: the cross products of the other two rows.
void AdjointTranspose(const Mat3& m, Mat3& kOut)
{
    // The cyclic order keeps the signs right, so a row of m times the same row of kOut gives the
    // determinant. For diag(2, 3, 4) the result is diag(12, 8, 6) and the determinant 2 * 12 = 24.
    Cross(m[1], m[2], kOut[0]);
    Cross(m[2], m[0], kOut[1]);
    Cross(m[0], m[1], kOut[2]);
}

// Turns v into the Householder vector u that reflects v onto the z axis, scaled so that
// the reflection is X - u * (u^T X).
void MakeReflector(float* v)
{
    const float s = static_cast<float>(std::sqrt(static_cast<double>(Dot(v, v))));
    // Adding the length with the sign of v[2] avoids cancellation, so a nonzero v cannot shrink to
    // zero before the division below. (3, 0, 4) becomes (3, 0, 9), and the finished reflector
    // sends the original vector to (0, 0, -5).
    v[2] += v[2] < 0.0f ? -s : s;
    const float fScale = static_cast<float>(std::sqrt(2.0 / static_cast<double>(Dot(v, v))));
    v[0] *= fScale;
    v[1] *= fScale;
    v[2] *= fScale;
}

void ReflectColumns(Mat3& m, const float* u)
{
    for (int c = 0; c < 3; ++c) {
        const float s = u[0] * m[0][c] + u[1] * m[1][c] + u[2] * m[2][c];
        for (int r = 0; r < 3; ++r)
            m[r][c] -= u[r] * s;
    }
}

void ReflectRows(Mat3& m, const float* u)
{
    for (int r = 0; r < 3; ++r) {
        const float s = Dot(u, m[r]);
        for (int c = 0; c < 3; ++c)
            m[r][c] -= u[c] * s;
    }
}

// Sets entries whose magnitude is below the float machine epsilon to exactly 0.
void FlushTiny(Mat3& m)
{
    for (auto& row : m)
        for (float& f : row)
            if (std::fabs(f) < FLT_EPSILON)
                f = 0.0f;
}

// The largest of the three absolute sums of entries pM[i * nLine + j * nStep], j = 0..2:
// columns with (1, 3), rows with (3, 1). Starts from 0.
float LargestAbsoluteSum(const float* pM, int nLine, int nStep)
{
    float fMax = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float* p = pM + i * nLine;
        const float fSum = std::fabs(p[0]) + std::fabs(p[nStep]) + std::fabs(p[2 * nStep]);
        if (fSum > fMax)
            fMax = fSum;
    }
    return fMax;
}

} // namespace

float MatNormOne(const float* pM)
{
    return LargestAbsoluteSum(pM, 1, 3);
}

float MatNormInf(const float* pM)
{
    return LargestAbsoluteSum(pM, 3, 1);
}

int FindMaxCol(const float* pM)
{
    const Mat3& m = AsMat(pM);
    // Starting at 0 with a strict comparison means a zero entry is never chosen, so -1 identifies
    // the zero matrix to DoRank1 and DoRank2.
    float fBest = 0.0f;
    int nColumn = -1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(m[r][c]) > fBest) {
                fBest = std::fabs(m[r][c]);
                nColumn = c;
            }
    return nColumn;
}

void DoRank1(const float* pM, float* pQ)
{
    Mat3& q = AsMat(pQ);
    SetIdentity(q);
    const int nColumn = FindMaxCol(pM);
    if (nColumn < 0)
        return;
    Mat3 w;
    std::memcpy(w, pM, sizeof(w));
    // This column holds a nonzero entry, as MakeReflector requires. Reflecting it onto z leaves a
    // rank 1 matrix with only its last row, which the second reflector turns onto z as well.
    float v1[3] = {w[0][nColumn], w[1][nColumn], w[2][nColumn]};
    MakeReflector(v1);
    ReflectColumns(w, v1);
    float v2[3] = {w[2][0], w[2][1], w[2][2]};
    MakeReflector(v2);
    ReflectRows(w, v2);
    if (w[2][2] < 0.0f)
        q[2][2] = -1.0f;
    // Both reflections are their own inverses, so applying them to the small factor carries it
    // back to the original axes.
    ReflectColumns(q, v1);
    ReflectRows(q, v2);
}

void DoRank2(const float* pM, const float* pMadjT, float* pQ)
{
    const int nColumn = FindMaxCol(pMadjT);
    // An adjoint transpose of zeros means that the rank is below 2.
    if (nColumn < 0) {
        DoRank1(pM, pQ);
        return;
    }
    const Mat3& madjT = AsMat(pMadjT);
    Mat3& q = AsMat(pQ);
    Mat3 w;
    std::memcpy(w, pM, sizeof(w));
    // For rank 2 the columns of the adjoint transpose are all parallel to the direction that M
    // maps to nothing from the left. Reflecting it onto z clears the last row of w; the cross
    // product of the other two rows then does the same for the last column.
    float v1[3] = {madjT[0][nColumn], madjT[1][nColumn], madjT[2][nColumn]};
    MakeReflector(v1);
    ReflectColumns(w, v1);
    float v2[3];
    Cross(w[0], w[1], v2);
    MakeReflector(v2);
    ReflectRows(w, v2);

    const float fW = w[0][0];
    const float fX = w[0][1];
    const float fY = w[1][0];
    const float fZ = w[1][1];
    // Only the upper left 2x2 block is left, and its orthogonal factor has a closed form: a
    // rotation for a positive determinant, otherwise a reflection. The block (0, -2; 2, 0) gives c
    // = 0 and s = 4, normalised to 0 and 1, a quarter turn.
    if (fW * fZ > fX * fY) {
        float c = fZ + fW;
        float s = fY - fX;
        const float d = std::sqrt(c * c + s * s);
        c /= d;
        s /= d;
        q[0][0] = q[1][1] = c;
        q[1][0] = s;
        q[0][1] = -s;
    } else {
        float c = fZ - fW;
        float s = fY + fX;
        const float d = std::sqrt(c * c + s * s);
        c /= d;
        s /= d;
        q[1][1] = c;
        q[0][0] = -c;
        q[0][1] = q[1][0] = s;
    }
    q[0][2] = q[2][0] = q[1][2] = q[2][1] = 0.0f;
    q[2][2] = 1.0f;
    ReflectColumns(q, v1);
    ReflectRows(q, v2);
}

float PolarDecompose(const float* pM, float* pS, float* pQ)
{
    const Mat3& m = AsMat(pM);
    Mat3 x;
    std::memcpy(x, pM, sizeof(x));
    float fMone = MatNormOne(&x[0][0]);
    float fMinf = MatNormInf(&x[0][0]);
    float fDet = 0.0f;
    float fEone = 0.0f;
    do {
        Mat3 y;
        AdjointTranspose(x, y);
        fDet = Dot(x[0], y[0]);
        // Tested before the scaling below, which divides by the determinant and by norms that are
        // 0 for a zero matrix. The fallback leaves its orthogonal factor in x, where the code
        // after the loop expects it.
        if (fDet == 0.0f) {
            DoRank2(pM, &y[0][0], &x[0][0]);
            break;
        }
        const float fYone = MatNormOne(&y[0][0]);
        const float fYinf = MatNormInf(&y[0][0]);
        const float fAbsDet = static_cast<float>(std::fabs(static_cast<double>(fDet)));
        const float fGamma = std::sqrt(std::sqrt((fYone * fYinf) / (fMone * fMinf)) / fAbsDet);
        const float g1 = 0.5f * fGamma;
        const float g2 = 0.5f / (fGamma * fDet);
        Mat3 e;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const float fNext = g1 * x[r][c] + g2 * y[r][c];
                e[r][c] = x[r][c] - fNext;
                x[r][c] = fNext;
            }
        fEone = MatNormOne(&e[0][0]);
        fMone = MatNormOne(&x[0][0]);
        fMinf = MatNormInf(&x[0][0]);
    } while (fEone > fMone * 1e-6f);

    Mat3& q = AsMat(pQ);
    Mat3& s = AsMat(pS);
    std::memcpy(q, x, sizeof(q));
    // Q is orthogonal, so S = M * Q^T. Rounding leaves this product slightly asymmetric; the
    // averaging that follows restores the exact symmetry that SpectralDecompose relies on when it
    // reads one entry of each pair.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s[i][j] = m[i][0] * q[j][0] + m[i][1] * q[j][1] + m[i][2] * q[j][2];
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            s[i][j] = s[j][i] = 0.5f * (s[i][j] + s[j][i]);
    FlushTiny(s);
    FlushTiny(q);
    return fDet;
}

void SpectralDecompose(const float* pS, float* pK, float* pU)
{
    static constexpr int kNext[3] = {1, 2, 0};
    const Mat3& s = AsMat(pS);
    Mat3& u = AsMat(pU);
    SetIdentity(u);
    double diag[3] = {s[0][0], s[1][1], s[2][2]};
    // offD[i] is the entry in the row and column other than i, that is s[p][q] with p and q as
    // picked from kNext below.
    double offD[3] = {s[1][2], s[2][0], s[0][1]};
    for (int nSweep = 0; nSweep < 20; ++nSweep) {
        const double sm = std::fabs(offD[0]) + std::fabs(offD[1]) + std::fabs(offD[2]);
        if (sm == 0.0)
            break;
        for (int i = 2; i >= 0; --i) {
            if (!(std::fabs(offD[i]) > 0.0))
                continue;
            const int p = kNext[i];
            const int q = kNext[p];
            const double g = 100.0 * std::fabs(offD[i]);
            const double h = diag[q] - diag[p];
            double t = 0.0;
            // True when the off-diagonal entry is negligible beside the difference of the
            // diagonals; h cannot be 0 here because g is positive. The quotient then stands in for
            // the full formula and avoids squaring a huge theta.
            if (std::fabs(h) + g == std::fabs(h)) {
                t = offD[i] / h;
            } else {
                const double theta = 0.5 * h / offD[i];
                // The root of smaller magnitude keeps the turn within 45 degrees. For diagonals 2
                // and 2 with off-diagonal 1, theta = 0 and t = 1, giving the eigenvalues 1 and 3.
                t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                if (theta < 0.0)
                    t = -t;
            }
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double sn = t * c;
            const double tau = sn / (c + 1.0);
            const double ta = t * offD[i];
            offD[i] = 0.0;
            diag[p] -= ta;
            diag[q] += ta;
            // The update of offD[p] needs the value offD[q] had before the rotation.
            const double fOldQ = offD[q];
            offD[q] -= sn * (offD[p] + tau * offD[q]);
            offD[p] += sn * (fOldQ - tau * offD[p]);
            // The same rotation is applied to rows p and q of U, which keeps each eigenvector in
            // the row matching its entry in diag.
            for (int j = 2; j >= 0; --j) {
                const double a = u[p][j];
                const double b = u[q][j];
                u[p][j] = u[p][j] - static_cast<float>(sn * (b + tau * a));
                u[q][j] = u[q][j] + static_cast<float>(sn * (a - tau * b));
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        pK[i] = static_cast<float>(diag[i]);
}

void DecomposeAffine(const float* pA, KT::CTransform& kOut)
{
    kOut.Translation[0] = pA[12];
    kOut.Translation[1] = pA[13];
    kOut.Translation[2] = pA[14];
    const float m[9] = {pA[0], pA[1], pA[2], pA[4], pA[5], pA[6], pA[8], pA[9], pA[10]};
    float s[9];
    float q[9];
    const float fDet = PolarDecompose(m, s, q);
    if (static_cast<double>(fDet) < 0.0) {
        // Negating all nine entries of a 3x3 matrix flips the sign of its determinant, so Q
        // becomes a proper rotation that a quaternion can hold.
        for (float& f : q)
            f = -f;
        kOut.Sign = -1.0f;
    } else {
        kOut.Sign = 1.0f;
    }
    KT::QuaternionFromRotationMatrix(kOut.Rotation, q);
    float u[9];
    SpectralDecompose(s, kOut.Scale, u);
    KT::QuaternionFromRotationMatrix(kOut.ScaleRotation, u);
    // Snuggle may reorder the factors, so its p has to be multiplied into ScaleRotation for axes
    // and factors to match again.
    const KT::CQuaternion p = Snuggle(kOut.ScaleRotation, kOut.Scale);
    KT::QuaternionMultiply(kOut.ScaleRotation, p);
}
