#pragma once

#include "foundation/Handle.h"

#include <cstdint>
#include <string>

namespace QV {

// The host's services around the current character.
class IAvatarService
{
public:
    virtual ~IAvatarService() = default;

    // The current character's handle (lent), null when there is none.
    virtual KT::CHandle* GetCurrentAvatar() = 0;
    // Whether characters of the generation strGeneration are supported for the use
    // nUsage (the plug-in passes 4 for GoZ).
    virtual bool IsSupportedAvatar(const std::wstring& strGeneration, int32_t nUsage) = 0;
};

} // namespace QV
