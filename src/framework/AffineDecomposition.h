#pragma once

#include "framework/Transform.h"

// Polar decomposition of affine matrices (Shoemake and Duff) in row-vector form.
// 3x3 matrices are 9 floats, row-major; 4x4 matrices 16 floats, row-major, translation in
// the fourth row (elements 12 to 14). All functions are pure, allocate nothing and may run
// on many threads at once. Outputs must not alias inputs.

// Decomposes the affine matrix pA (16 floats; column 3 and element 15 are not read) into
// kOut, every field of which is written. Singular 3x3 parts take the rank-deficient paths
// (Sign +1); NaN entries give NaN fields and end the iteration.
void DecomposeAffine(const float* pA, KT::CTransform& kOut);

// Splits M into S * Q, S symmetric positive semi-definite, Q orthogonal with the sign of
// det M. Returns the determinant of the last Newton iterate, 0 on the singular path.
// Entries of S and Q below the float machine epsilon in magnitude are flushed to 0.
float PolarDecompose(const float* pM, float* pS, float* pQ);

// Jacobi eigen-decomposition of the symmetric S: eigenvalues into pK (3 floats),
// eigenvectors as the rows of pU, so that S = U^T * diag(k) * U.
void SpectralDecompose(const float* pS, float* pK, float* pU);

// Orthogonal factor of a matrix of rank 2, given M and its adjoint transpose.
void DoRank2(const float* pM, const float* pMadjT, float* pQ);

// Orthogonal factor of a matrix of rank 1 or 0 (identity for the zero matrix).
void DoRank1(const float* pM, float* pQ);

// Largest absolute column sum, and largest absolute row sum; never negative.
float MatNormOne(const float* pM);
float MatNormInf(const float* pM);

// Column of the entry of largest magnitude (the first one met row by row on ties), or -1
// when every entry is 0.
int FindMaxCol(const float* pM);

// Axis adjustment of a stretch: given the stretch orientation u (x, y, z, w) and the
// factors pK in the order of u's axes, returns the quaternion p and
// reorders pK such that D(u * p)^T * diag(k') * D(u * p) = D(u)^T * diag(k) * D(u), choosing
// among the axis permutations (and, for two equal factors, turns in their plane) the one
// that brings u * p closest to no rotation. With three equal factors p is the conjugate
// of u and the factors keep their order. Equal factors are recognised by exact equality.
KT::CQuaternion Snuggle(const KT::CQuaternion& u, float* pK);
