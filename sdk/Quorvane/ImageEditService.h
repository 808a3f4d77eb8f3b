#pragma once

#include "Quorvane/GozImage.h"

#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {

// The host's image files and resizing.
class IImageEditService
{
public:
    virtual ~IImageEditService() = default;

    // Loads the image file strPath (Windows form) into a new image object, handed out
    // with one reference in pImage (null on failure); nOption is the host's (plug-ins
    // pass 0). KTE_FILENOTFOUND when the file cannot be read, KTE_INVALIDDATA when it is
    // not an image.
    virtual KT::Result OpenImageFile(const std::wstring& strPath, int32_t nOption, IGozImage*& pImage) = 0;
};

} // namespace QV
