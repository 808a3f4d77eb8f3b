#pragma once

#include "Quorvane/GozImage.h"
#include "Quorvane/MaterialImage.h"

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

namespace QV {

// The host's image object of a scene object (reference-counted).
class IImageObject : public KT::CHandle
{
public:
    // Reads the object's images again from their sources.
    virtual KT::Result Reload() = 0;
};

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

    // What the import asks.
    //
    // The material image of the material texture pTexture (Query()->GetMaterialTexture)
    // of the mesh pTarget, with one reference in pImage; null when none.
    // KTE_INVALIDARG for an unknown handle.
    virtual KT::Result GetMaterialImage(KT::CHandle* pTexture, KT::CHandle* pTarget, IMaterialImage*& pImage) = 0;
    // The image object of a scene object with one reference; null when none.
    virtual IImageObject* GetImageObject(KT::CHandle* pObject) = 0;
};

} // namespace QV
