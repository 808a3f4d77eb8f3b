#pragma once

#include "foundation/Quaternion.h"

namespace KT {

// A decomposed affine transform (60 bytes, stored as 15 floats in field order).
// It stands for the row-vector matrix
//   M = D(ScaleRotation)^T * diag(Sign * Scale) * D(ScaleRotation) * D(Rotation)
// with Translation as the fourth row, D(q) being the row-form rotation matrix of q.
// Quaternions are x, y, z, w.
class CTransform
{
public:
    // A new record is the identity transform: Sign 1, Scale (1, 1, 1), both quaternions
    // (0, 0, 0, 1), no translation.
    float Sign = 1.0f;                   // +1, or -1 when the 3x3 part has a negative determinant
    float Scale[3] = {1.0f, 1.0f, 1.0f}; // stretch factors, one per stretch axis
    CQuaternion ScaleRotation;           // orientation of the stretch axes
    CQuaternion Rotation;                // the rotation
    float Translation[3] = {0.0f, 0.0f, 0.0f};
};

static_assert(sizeof(CTransform) == 60, "CTransform is stored as 15 floats");

} // namespace KT
