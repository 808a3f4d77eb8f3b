/*
 * Compares floats by their bit patterns, so +0 and -0 differ although == calls them equal. The
 * comparison stops at the first mismatch and reports its index, values and bits; zero floats
 * always match.
 */
#include "FloatsMatch.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    // Copying the bytes reads the representation without breaking the aliasing rules.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

::testing::AssertionResult FloatsMatch(const float* actual, const float* expected, size_t n, bool anyNaN)
{
    for (size_t i = 0; i < n; ++i) {
        const bool same = anyNaN ? SameFloat(actual[i], expected[i]) : Bits(actual[i]) == Bits(expected[i]);
        if (!same)
            return ::testing::AssertionFailure()
                   << "float " << i << " is " << actual[i] << " (0x" << std::hex << Bits(actual[i]) << "), expected "
                   << expected[i] << " (0x" << Bits(expected[i]) << ")" << std::dec;
    }
    return ::testing::AssertionSuccess();
}
