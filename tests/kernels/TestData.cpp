/*
 * Generates test floats and indices from a generator seeded by the caller, so that the same
 * arguments repeat the same data within a build.
 */
#include "TestData.h"

#include <cmath>
#include <limits>
#include <random>

std::vector<float> RandomFloats(size_t n, uint32_t seed, bool specials)
{
    static const float kSpecials[] = {0.0f,
                                      -0.0f,
                                      1e-40f,
                                      -3e-39f,
                                      std::ldexp(1.0f, 70),
                                      std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::quiet_NaN(),
                                      1e-30f};
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-10, 10);
    std::uniform_int_distribution<int> sign(0, 1);
    std::vector<float> values(n);
    size_t special = 0;
    for (size_t i = 0; i < n; ++i) {
        // Replaces values 6, 13, 20 and so on. In arrays of three-float vectors these are an x, a
        // y and a z, so specials reach each component. All eight specials appear once n is at
        // least 56.
        if (specials && i % 7 == 6)
            values[i] = kSpecials[special++ % (sizeof kSpecials / sizeof kSpecials[0])];
        else
            values[i] = (sign(random) ? -1.0f : 1.0f) * std::ldexp(mantissa(random), exponent(random));
    }
    return values;
}

std::vector<uint32_t> RandomIndices(size_t n, uint32_t bound, uint32_t seed)
{
    std::mt19937 random(seed);
    // Both ends are inclusive, so `bound` must be at least 1: 0 - 1 would wrap to the largest
    // uint32_t.
    std::uniform_int_distribution<uint32_t> index(0, bound - 1);
    std::vector<uint32_t> indices(n);
    for (uint32_t& i : indices)
        i = index(random);
    return indices;
}
