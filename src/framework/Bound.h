#pragma once

#include "foundation/Vector3.h"

#include <cstdint>

struct D3DXMATRIX;

namespace KT {

// Axis-aligned box with its midpoint and the radius of the sphere through its corners.
// A plain value, never stored in a file. The empty bound is the zero bound (every field
// 0), which cannot be told apart from a box holding only the origin.
// Invariant after FromPoints and Transform: Min <= Max per component, and Center and
// Radius are those of UpdateCenterRadius.
class CBound
{
public:
    CBound() = default;

    // Replaces this bound by the box of nCount points (pPoints may be null only when nCount
    // is 0, which gives the zero bound). A component of Min or Max changes only for a
    // strictly smaller or greater value.
    void FromPoints(uint64_t nCount, const CVector3<float>* pPoints);

    // The box around this box's eight corners transformed as points (row vector (x, y, z, 1)
    // times the matrix, divided by the fourth component). This bound is not changed.
    CBound Transform(const D3DXMATRIX& kMatrix) const;

    // Center = (Min + Max) / 2; Radius = distance from Center to Min.
    void UpdateCenterRadius();

    float Radius = 0.0f;
    CVector3<float> Center{0.0f, 0.0f, 0.0f};
    CVector3<float> Min{0.0f, 0.0f, 0.0f};
    CVector3<float> Max{0.0f, 0.0f, 0.0f};
};

} // namespace KT
