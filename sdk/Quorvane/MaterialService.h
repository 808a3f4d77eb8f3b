#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

namespace QV {

// The host's material services.
class IMaterialService
{
public:
    virtual ~IMaterialService() = default;

    // Whether the material's normal channel takes its texture from a channel image.
    virtual KT::Result GetChannelTexture(KT::CHandle* pMaterial, bool& bChannelTexture) = 0;

    // What the image import asks.
    //
    // The default value of each channel (channel -> value).
    virtual KT::Result GetDefaultValueTable(KT::CMap<int32_t, float>& kValues) = 0;
    // Makes the material's channel nChannel take its texture (0 after a normal image).
    virtual KT::Result SetChannelTexture(KT::CHandle* pMaterial, int32_t nChannel) = 0;
    // Makes the material's channel nChannel take its channel image.
    virtual KT::Result SetChannelImage(KT::CHandle* pMaterial, int32_t nChannel) = 0;
};

} // namespace QV
