#include "d3dx/D3DXMath.h"

#include <cmath>

namespace {

// The 3x3 determinant of rows r0..r2 and columns c0..c2 of m, in double precision.
double Minor(const double m[4][4], int r0, int r1, int r2, int c0, int c1, int c2)
{
    return m[r0][c0] * (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) -
           m[r0][c1] * (m[r1][c0] * m[r2][c2] - m[r1][c2] * m[r2][c0]) +
           m[r0][c2] * (m[r1][c0] * m[r2][c1] - m[r1][c1] * m[r2][c0]);
}

// The three indices from 0 to 3 other than nSkip, in order.
void Others(int nSkip, int aOut[3])
{
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != nSkip)
            aOut[n++] = i;
    }
}

} // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            pOut->m[r][c] = r == c ? 1.0f : 0.0f;
    }
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    D3DXMATRIX kProduct;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            kProduct.m[r][c] = pM1->m[r][0] * pM2->m[0][c] + pM1->m[r][1] * pM2->m[1][c] + pM1->m[r][2] * pM2->m[2][c] +
                               pM1->m[r][3] * pM2->m[3][c];
        }
    }
    *pOut = kProduct;
    return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM)
{
    double m[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            m[r][c] = pM->m[r][c];
    }
    // cofactor[r][c] = (-1)^(r+c) times the minor without row r and column c.
    double aCofactor[4][4];
    for (int r = 0; r < 4; ++r) {
        int aRows[3];
        Others(r, aRows);
        for (int c = 0; c < 4; ++c) {
            int aCols[3];
            Others(c, aCols);
            const double dMinor = Minor(m, aRows[0], aRows[1], aRows[2], aCols[0], aCols[1], aCols[2]);
            aCofactor[r][c] = (r + c) % 2 == 0 ? dMinor : -dMinor;
        }
    }
    const double dDeterminant =
        m[0][0] * aCofactor[0][0] + m[0][1] * aCofactor[0][1] + m[0][2] * aCofactor[0][2] + m[0][3] * aCofactor[0][3];
    if (pDeterminant)
        *pDeterminant = static_cast<float>(dDeterminant);
    if (dDeterminant == 0.0 || !std::isfinite(dDeterminant))
        return nullptr;
    const double dInverse = 1.0 / dDeterminant;
    // The inverse is the transposed cofactor matrix over the determinant.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            pOut->m[r][c] = static_cast<float>(aCofactor[c][r] * dInverse);
    }
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const float x = pV->x, y = pV->y, z = pV->z;
    const float fW = x * pM->m[0][3] + y * pM->m[1][3] + z * pM->m[2][3] + pM->m[3][3];
    pOut->x = (x * pM->m[0][0] + y * pM->m[1][0] + z * pM->m[2][0] + pM->m[3][0]) / fW;
    pOut->y = (x * pM->m[0][1] + y * pM->m[1][1] + z * pM->m[2][1] + pM->m[3][1]) / fW;
    pOut->z = (x * pM->m[0][2] + y * pM->m[1][2] + z * pM->m[2][2] + pM->m[3][2]) / fW;
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM)
{
    // For row vectors: m01 - m10 = 4wz, m12 - m21 = 4wx, m20 - m02 = 4wy,
    // m01 + m10 = 4xy, m02 + m20 = 4xz, m12 + m21 = 4yz, and the diagonal gives the
    // squares. The largest of w, x, y, z is taken from the diagonal (stable), and the
    // others from the sums and differences.
    const double m00 = pM->m[0][0], m01 = pM->m[0][1], m02 = pM->m[0][2];
    const double m10 = pM->m[1][0], m11 = pM->m[1][1], m12 = pM->m[1][2];
    const double m20 = pM->m[2][0], m21 = pM->m[2][1], m22 = pM->m[2][2];
    const double dTrace = m00 + m11 + m22;
    double x, y, z, w;
    if (dTrace > 0.0) {
        const double s = std::sqrt(dTrace + 1.0) * 2.0; // 4w
        w = 0.25 * s;
        x = (m12 - m21) / s;
        y = (m20 - m02) / s;
        z = (m01 - m10) / s;
    } else if (m00 >= m11 && m00 >= m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0; // 4x
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
        w = (m12 - m21) / s;
    } else if (m11 >= m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0; // 4y
        y = 0.25 * s;
        x = (m01 + m10) / s;
        z = (m12 + m21) / s;
        w = (m20 - m02) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0; // 4z
        z = 0.25 * s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        w = (m01 - m10) / s;
    }
    pOut->x = static_cast<float>(x);
    pOut->y = static_cast<float>(y);
    pOut->z = static_cast<float>(z);
    pOut->w = static_cast<float>(w);
    return pOut;
}
