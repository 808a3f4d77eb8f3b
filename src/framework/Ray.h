#pragma once

#include "foundation/Vector3.h"

namespace KT {

// A ray of the nearest-hit casts: points Origin + t * Direction with TMin <= t <= TMax.
// Direction need not be of unit length; parameters are multiples of it.
struct Ray
{
    CVector3<float> Origin;
    CVector3<float> Direction;
    float TMin;
    float TMax;  // lowered to the parameter of every accepted hit by the casts
    float Extra; // carried along unchanged; nothing reads it
};

} // namespace KT
