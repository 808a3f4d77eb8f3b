/*
 * Turns a decomposed transform into a matrix and carries points and normals through it.
 * MakeMatrixFromTransform multiplies the factors one after another, and TransformPoints applies
 * the result to a whole buffer. Normals need two steps: MakeNormalMatrix once for each matrix,
 * then TransformNormal with its output for each normal. Nothing is kept between calls.
 */
#include "framework/TransformMatrix.h"

#include "foundation/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace KT {

namespace {

// The rotation of q in the upper-left 3x3 of an identity, optionally transposed.
D3DXMATRIX RotationMatrix(const CQuaternion& q, bool bTranspose)
{
    float afRotation[9];
    QuaternionToRotationMatrix(q, afRotation);
    D3DXMATRIX kMatrix;
    D3DXMatrixIdentity(&kMatrix);
    for (int nRow = 0; nRow < 3; ++nRow)
        for (int nColumn = 0; nColumn < 3; ++nColumn)
            kMatrix(nRow, nColumn) = bTranspose ? afRotation[3 * nColumn + nRow] : afRotation[3 * nRow + nColumn];
    return kMatrix;
}

} // namespace

D3DXMATRIX& MakeMatrixFromTransform(const CTransform& kTransform, D3DXMATRIX& kOut)
{
    D3DXMATRIX kIdentity;
    D3DXMatrixIdentity(&kIdentity);
    const D3DXMATRIX kStretchAxesT = RotationMatrix(kTransform.ScaleRotation, true);
    D3DXMatrixMultiply(&kOut, &kIdentity, &kStretchAxesT);
    // Scaling the columns equals multiplying by the diagonal matrix from the right. With Sign -1
    // and Scale (2, 1, 1) the columns are multiplied by -2, -1 and -1.
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nRow = 0; nRow < 4; ++nRow)
            kOut(nRow, nColumn) *= kTransform.Sign * kTransform.Scale[nColumn];
    const D3DXMATRIX kStretchAxes = RotationMatrix(kTransform.ScaleRotation, false);
    // D3DXMatrixMultiply allows its output to be one of its inputs, so the product can grow in
    // kOut.
    D3DXMatrixMultiply(&kOut, &kOut, &kStretchAxes);
    const D3DXMATRIX kRotation = RotationMatrix(kTransform.Rotation, false);
    D3DXMatrixMultiply(&kOut, &kOut, &kRotation);
    // Added last, so that neither the stretch nor the rotation acts on the translation.
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        kOut(3, nColumn) += kTransform.Translation[nColumn];
    return kOut;
}

void TransformPoints(CBuffer<CVector3<float>>& kPoints, const CTransform& kTransform)
{
    D3DXMATRIX m;
    MakeMatrixFromTransform(kTransform, m);
    const float* t = kTransform.Translation;
    for (uint64_t i = 0; i < kPoints.GetCount(); ++i) {
        const CVector3<float> p = kPoints[i];
        kPoints[i] = {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + t[0],
                      p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + t[1],
                      p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + t[2]};
    }
}

void MakeNormalMatrix(const D3DXMATRIX& kMatrix, float (&afNormal)[3][3])
{
    // The cofactors are differences of products, so they are computed in double to lose less
    // precision to cancellation.
    const auto a = [&](int r, int c) { return static_cast<double>(kMatrix(r, c)); };
    const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const double fDeterminant = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    double fNorm = 0.0;
    // The cube of this norm scales like the determinant. A uniform scale of 0.001 has determinant
    // 1e-9 against a limit of 1e-14 and is inverted normally.
    for (int r = 0; r < 3; ++r)
        fNorm = std::max(fNorm, std::fabs(a(r, 0)) + std::fabs(a(r, 1)) + std::fabs(a(r, 2)));
    // Not "!(x >= y)": a NaN determinant is singular as well.
    if (!(std::fabs(fDeterminant) >= 1e-5 * fNorm * fNorm * fNorm) || fDeterminant == 0.0) {
        // An all-zero 3x3 part passes the relative test, as 0 >= 0 holds, so the separate
        // comparison with zero is what brings it here before the division.
        for (auto& afRow : afNormal)
            std::fill(std::begin(afRow), std::end(afRow), 0.0f);
        return;
    }
    // Inverse = adjugate / determinant; the adjugate is the transposed cofactor matrix.
    const double afInverse[3][3] = {
        {c00, a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)},
        {c01, a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)},
        {c02, a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1), a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            afNormal[r][c] = static_cast<float>(afInverse[r][c] / fDeterminant);
}

void TransformNormal(const float (&n)[3][3], CVector3<float>& kNormal)
{
    const CVector3<float> v = kNormal;
    kNormal = {n[0][0] * v.x + n[0][1] * v.y + n[0][2] * v.z, n[1][0] * v.x + n[1][1] * v.y + n[1][2] * v.z,
               n[2][0] * v.x + n[2][1] * v.y + n[2][2] * v.z};
    // The inverse changes lengths: for a matrix diag(2, 1, 1) the normal (1, 1, 0) becomes (0.5,
    // 1, 0) and, after scaling, about (0.447, 0.894, 0).
    kNormal.Normalize();
}

} // namespace KT
