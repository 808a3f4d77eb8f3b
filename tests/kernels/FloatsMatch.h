#pragma once

#include <gtest/gtest.h>

#include <cstddef>

// Both NaN, or the same bits.
bool SameFloat(float a, float b);

// Compares n floats bit for bit; with anyNaN a NaN matches any NaN.
::testing::AssertionResult FloatsMatch(const float* actual, const float* expected, size_t n, bool anyNaN);
