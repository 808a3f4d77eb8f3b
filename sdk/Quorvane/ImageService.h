#pragma once

#include "Quorvane/MaterialImage.h"

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

namespace QV {

// The host's image objects.
class IImageService
{
public:
    virtual ~IImageService() = default;

    // The material image of pObject's state object with one reference for the caller,
    // or null. nOption is 0.
    virtual KT::Result GetMaterialImage(IMaterialImage*& pImage, KT::CHandle* pObject, int32_t nOption) = 0;
};

} // namespace QV
