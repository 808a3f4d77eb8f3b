#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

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
    // Puts the image (IGozImage::GetHandle) into channel nChannel (0 diffuse, 2 normal)
    // of the material of index nMaterialIndex of pMesh; the three flags are the host's
    // (the plug-in passes true, false, true). KTE_INVALIDARG for a null mesh or image.
    virtual KT::Result AssignImage(KT::CHandle* pMesh, int32_t nMaterialIndex, int32_t nChannel, KT::CHandle* pImage,
                                   bool bFirst, bool bSecond, bool bThird) = 0;
};

} // namespace QV
