#pragma once

#include <cstdint>

// Frame time of the framework's update operations. Times are only compared for equality.
using KTTime = int32_t;

// The time that is never reached: all 32 bits set.
inline constexpr KTTime KTTIME_NEVER = -1;
