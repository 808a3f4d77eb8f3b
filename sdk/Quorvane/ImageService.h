#pragma once

#include "Quorvane/GozImage.h"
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

    // A new image object copied from pImage, with one reference; null when none can
    // be made.
    virtual IGozImage* CreateFromImage(IGozImage* pImage) = 0;
    // The image of a texture handle, with one reference; null when none.
    virtual IGozImage* GetTextureImage(KT::CHandle* pTexture) = 0;
};

} // namespace QV
