#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

// An image object of the host, reference-counted. Operations that hand out an image
// add a reference for the caller unless they say otherwise.
class IGozImage : public KT::CHandle
{
public:
    // The image this object stands for (lent, no reference added); null when none.
    virtual IGozImage* GetImage() = 0;
    // The host handle of the image, for the texture-channel edit (lent).
    virtual KT::CHandle* GetHandle() = 0;
    // Brings the image up to date with its source.
    virtual KT::Result Refresh() = 0;
    // Makes the pixels ready for saving; nFlags is the host's (plug-ins pass 0).
    virtual KT::Result PrepareForSave(int32_t nFlags) = 0;
    // Writes the image as a PNG file to the path (Windows form). KTE_IOFAIL when it
    // cannot be written.
    virtual KT::Result SaveToFile(const std::wstring& strPath) = 0;
    // The image's width in pixels (its edge length for a square image).
    virtual int32_t GetSize() = 0;
    // The wrinkle detail of this image as a normal image; pImage receives it with one
    // reference, null when there is none.
    virtual KT::Result GetDetailNormalImage(IGozImage*& pImage) = 0;

    // What the import asks of a returned image.
    //
    // The image's height in pixels.
    virtual int32_t GetHeight() = 0;
    // Scales the pixels to nWidth x nHeight (both 1 or more). KTE_INVALIDARG for a size
    // below 1; KTE_OUTOFMEMORY when the pixels cannot be held.
    virtual KT::Result Resize(int32_t nWidth, int32_t nHeight) = 0;
    // Makes this image pPart laid over pBase through pMask (the mask's lightness: white
    // takes the part, black keeps the base); the three have this image's size.
    // KTE_INVALIDARG for a null image or a size that differs.
    virtual KT::Result ComposeMasked(IGozImage* pPart, IGozImage* pBase, IGozImage* pMask) = 0;
};
