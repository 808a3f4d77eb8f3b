#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

namespace QV {

// An object attached to a material image; its flag tells whether the wrinkle detail
// is available (reference-counted).
class IAttachedObject : public KT::CHandle
{
public:
    virtual bool GetFlag() = 0;
};

// The material image of an object (reference-counted).
class IMaterialImage : public KT::CHandle
{
public:
    // The attached object with one reference for the caller, or null.
    virtual KT::Result GetAttachedObject(IAttachedObject*& pAttached) = 0;
};

} // namespace QV
