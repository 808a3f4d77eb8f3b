#pragma once

// The matrix of a decomposed transform and what geometry appends do with it. Matrices are
// row-major for row vectors (a point p becomes p * M, the translation in the fourth row).
// All functions are pure apart from their outputs and may run on many threads at once.

#include "d3dx/D3DXMath.h"
#include "foundation/Vector3.h"
#include "framework/Buffer.h"
#include "framework/Transform.h"

namespace KT {

// Fills and returns kOut with D(ScaleRotation)^T * diag(Sign * Scale) * D(ScaleRotation)
// * D(Rotation), translated by Translation (D3DXMatrixMultiply products).
D3DXMATRIX& MakeMatrixFromTransform(const CTransform& kTransform, D3DXMATRIX& kOut);

// Replaces every point of kPoints by the point times the transform's matrix.
void TransformPoints(CBuffer<CVector3<float>>& kPoints, const CTransform& kTransform);

// The matrix that takes normals along with points under kMatrix: the inverse of its upper
// 3x3 by cofactors, so that n' = N * n (n a column) is n times the inverse transpose.
// A 3x3 part that is singular relative to its scale (|det| below 1e-5 times the cube of its
// largest absolute row sum, which keeps uniformly small scales) gives the zero matrix.
void MakeNormalMatrix(const D3DXMATRIX& kMatrix, float (&afNormal)[3][3]);

// n' = N * n, then n' scaled to length 1 (a zero-length result stays zero).
void TransformNormal(const float (&afNormal)[3][3], CVector3<float>& kNormal);

} // namespace KT
