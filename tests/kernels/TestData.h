#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reproducible inputs for the kernel tests.

// n floats spread over many exponents (about 1e-3 to 1e3, either sign), so that squares
// and products are rarely exact; every seventh value of `specials` is replaced by a
// zero, signed zero, subnormal, huge value, infinity or NaN in turn.
std::vector<float> RandomFloats(size_t n, uint32_t seed, bool specials);

// n indices below `bound`.
std::vector<uint32_t> RandomIndices(size_t n, uint32_t bound, uint32_t seed);
