#pragma once

#include "foundation/Vector3.h"

namespace KT {

// What a geometry node needs of the host's box objects in its dynamic bounding boxes: the
// eight corner points in the box's own space (any order).
class IBoxCorners
{
public:
    virtual ~IBoxCorners() = default;
    virtual void GetCornerPoints(CVector3<float> (&akCorners)[8]) const = 0;
};

} // namespace KT
