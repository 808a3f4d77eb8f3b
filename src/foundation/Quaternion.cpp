/*
 * Multiplies quaternions and converts them to and from 3x3 row-vector matrices. The product and
 * the matrix are computed directly; the way back goes through D3DX.
 */
#include "foundation/Quaternion.h"

#include "d3dx/D3DXMath.h"

namespace KT {

CQuaternion& QuaternionMultiply(CQuaternion& q, const CQuaternion& r)
{
    // Both operands are copied because q.x is overwritten while later lines still need its old
    // value, and r may be q.
    const CQuaternion a = q;
    const CQuaternion b = r;
    q.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    q.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    q.z = a.z * b.w + a.w * b.z + a.x * b.y - a.y * b.x;
    q.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    return q;
}

float* QuaternionToRotationMatrix(const CQuaternion& q, float afMatrix[9])
{
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double x2 = 2.0 * x, y2 = 2.0 * y, z2 = 2.0 * z;
    // Row by row. A quarter turn about z (z = w = 0.7071) gives 0, 1, 0 as the first row, so the
    // row vector (1, 0, 0) turns into (0, 1, 0).
    const double aEntries[9] = {
        1.0 - (y * y2 + z * z2), x * y2 + w * z2, x * z2 - w * y2, x * y2 - w * z2,         1.0 - (x * x2 + z * z2),
        y * z2 + w * x2,         x * z2 + w * y2, y * z2 - w * x2, 1.0 - (x * x2 + y * y2),
    };
    for (int i = 0; i < 9; ++i)
        afMatrix[i] = static_cast<float>(aEntries[i]);
    return afMatrix;
}

CQuaternion QuaternionFromRotationMatrix(CQuaternion& q, const float afMatrix[9])
{
    D3DXMATRIX kMatrix;
    // Supplies the fourth row and column; the loops fill only the upper 3x3 part.
    D3DXMatrixIdentity(&kMatrix);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            kMatrix.m[r][c] = afMatrix[3 * r + c];
    }
    D3DXQUATERNION kQuaternion;
    D3DXQuaternionRotationMatrix(&kQuaternion, &kMatrix);
    q = {kQuaternion.x, kQuaternion.y, kQuaternion.z, kQuaternion.w};
    return q;
}

} // namespace KT
