#pragma once

#include <array>
#include <string>

namespace KT {

// The 36 interpolation type names, "TT_LINEAR" first; built by the start-up, read by the host.
const std::array<std::wstring, 36>& GetInterpolationTypeNames();

} // namespace KT
