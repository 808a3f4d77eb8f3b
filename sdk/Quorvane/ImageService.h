#pragma once

#include "Quorvane/GozImage.h"

namespace QV {

// The host's image objects.
class IImageService
{
public:
    virtual ~IImageService() = default;

    // A new image object copied from pImage, with one reference; null when none can
    // be made.
    virtual IGozImage* CreateFromImage(IGozImage* pImage) = 0;
    // The image of a texture handle, with one reference; null when none.
    virtual IGozImage* GetTextureImage(KT::CHandle* pTexture) = 0;
};

} // namespace QV
