#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One row of a table test of a text-to-text function.
struct TextCase
{
    const char* pszName;
    std::wstring strInput;
    std::wstring strExpected;
};

// Checks fn(input) == expected for every row, naming the failing row.
template <typename Fn>
void CheckTextCases(Fn fn, const std::vector<TextCase>& kCases)
{
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strExpected, fn(c.strInput));
    }
}
