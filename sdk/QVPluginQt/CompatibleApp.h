#pragma once

#include <cstdint>

namespace QV {

// Applications of the Quorvane family a plug-in can run in, one bit each. The bits
// are the host's; plug-ins answer a fixed combination of them.
enum ECompatibleApp : uint32_t
{
    COMPATIBLE_APP_NONE = 0,
    COMPATIBLE_APP_0 = 1u << 0,
    COMPATIBLE_APP_1 = 1u << 1,
    COMPATIBLE_APP_2 = 1u << 2,
    COMPATIBLE_APP_23 = 1u << 23,
    COMPATIBLE_APP_24 = 1u << 24,
};

} // namespace QV
