#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

namespace QV {

// The host's material services.
class IMaterialService
{
public:
    virtual ~IMaterialService() = default;

    // Whether the material's normal channel takes its texture from a channel image.
    virtual KT::Result GetChannelTexture(KT::CHandle* pMaterial, bool& bChannelTexture) = 0;
};

} // namespace QV
