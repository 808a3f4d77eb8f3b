#pragma once

#include <string>

// Base models (templates) of characters that the export treats apart. Exact,
// case-sensitive comparisons.

// "KT_FG3_Plus", whose characters are subdivided and split.
bool IsPlusBaseModel(const std::wstring& strBaseModel);
// The six older base models whose characters take no textures and no subdivision.
bool IsOlderBaseModel(const std::wstring& strBaseModel);
