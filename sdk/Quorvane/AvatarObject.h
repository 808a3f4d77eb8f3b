#pragma once

#include "foundation/Handle.h"

#include <string>

namespace QV {

// The host's avatar object of the current character (reference-counted).
class IAvatarObject : public KT::CHandle
{
public:
    virtual std::wstring GetName() = 0;
};

} // namespace QV
