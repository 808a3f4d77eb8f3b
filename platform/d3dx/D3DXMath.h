#pragma once

// The D3DX 9 matrix, vector and quaternion routines the product calls, written for
// this platform. Conventions as in D3DX: matrices are 4x4 single-precision, row-major,
// for row vectors (a point p becomes p * M, the translation stands in row 3), and
// products keep the left factor first. Declared at global scope like the originals.
// Every routine accepts an output that aliases an input.

struct D3DXVECTOR3
{
    float x, y, z;
};

// x, y, z the vector part, w the scalar part.
struct D3DXQUATERNION
{
    float x, y, z, w;
};

struct D3DXMATRIX
{
    float m[4][4];

    float& operator()(int nRow, int nColumn) { return m[nRow][nColumn]; }
    float operator()(int nRow, int nColumn) const { return m[nRow][nColumn]; }
};

// Sets *pOut to the identity; returns pOut.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);

// *pOut = *pM1 * *pM2 (pM1 applied first to a row vector); returns pOut.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);

// *pOut = the inverse of *pM, formed from cofactors and the determinant in double
// precision. pDeterminant may be null; otherwise it receives the determinant.
// Returns pOut, or null when the determinant is 0 (or not finite); *pOut is then left
// as it was.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM);

// *pOut = the point (x, y, z, 1) * *pM with x, y and z divided by the resulting fourth
// component (a fourth component of 0 gives infinities or NaN, as the division does);
// returns pOut.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

// *pOut = the unit quaternion of the rotation in the upper-left 3x3 of *pM (a proper
// rotation for row vectors; the rest of the matrix is not read). Sign rule, since q and
// -q are the same rotation: when the trace m00 + m11 + m22 is above 0, w is positive;
// otherwise the component belonging to the largest diagonal element (the first of
// equal ones, in the order m00, m11, m22) is positive, so a half turn about +x, +y or
// +z gives +1 in that component. Returns pOut.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM);
