#pragma once

// Quaternions and 3x3 rotation matrices in the row-vector convention of D3DX: a
// matrix is nine floats stored row by row, a row vector p becomes p * M. In this
// convention the matrix of q * r equals the matrix of r times the matrix of q, so the
// rotation of q * r turns a vector by r first and then by q.

namespace KT {

// Four floats x, y, z, w (w the scalar part), the layout of D3DX's quaternion.
struct CQuaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

static_assert(sizeof(CQuaternion) == 4 * sizeof(float), "layout of the D3DX quaternion");

// q := q * r, the Hamilton product with q on the left, formed from the values before
// the call (r may be q itself). Returns q.
CQuaternion& QuaternionMultiply(CQuaternion& q, const CQuaternion& r);

// The rotation matrix of q into afMatrix (nine floats), each entry formed in double
// precision and stored as float. q is not normalised first: a non-unit quaternion
// gives a scaled, non-orthonormal matrix. Returns afMatrix.
float* QuaternionToRotationMatrix(const CQuaternion& q, float afMatrix[9]);

// The unit quaternion of a proper rotation matrix (nine floats), through
// D3DXQuaternionRotationMatrix on the matrix padded to 4x4 with (0, 0, 0, 1) as the
// last row and column; its sign rule holds (w positive when the trace is above 0).
// q receives the quaternion, and it is returned as well.
CQuaternion QuaternionFromRotationMatrix(CQuaternion& q, const float afMatrix[9]);

} // namespace KT
