#pragma once

#include <cstdint>

namespace QV {

// What part of the project changed; the values are the host's.
enum class EProjectDataType : int32_t
{
    Unknown = 0,
    Scene = 1,
    Timeline = 2,
};

} // namespace QV
