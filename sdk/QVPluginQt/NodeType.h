#pragma once

#include <cstdint>

namespace QV {

// The host's classification of scene nodes. Only the values plug-ins test by name
// are named; the host hands out others as plain numbers.
enum class ENodeType : int32_t
{
    NONE = 0,
    CHARACTER_STANDARD_SERIES = 4,
    Eye36 = 36,
    Teeth37 = 37,
    EyeElement50 = 50,
    EyeElement51 = 51,
};

} // namespace QV
