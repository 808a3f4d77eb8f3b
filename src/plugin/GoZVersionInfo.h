#pragma once

// "version.json" of the ZBrush-side package: a UTF-8 JSON object with
// "CurrentVersion" and "MinVersionRequired" (arrays of numbers), "MaxZBrushVersion"
// and "MinZBrushVersion" (numbers, ZBrush years) and "BetaZBrushVersion" (an array of
// the exact registry Version texts of the supported beta builds). Numbers are
// truncated toward zero to int; a missing key or a value of another kind reads as 0
// or as an empty list; other keys are ignored.

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <string>

struct GoZVersionInfo
{
    KT::CArrayList<int> CurrentVersion;
    KT::CArrayList<int> MinVersionRequired;
    int MaxZBrushVersion = 0;
    int MinZBrushVersion = 0;
    KT::CArrayList<std::wstring> BetaZBrushVersion;
};

// Reads the version file at strPath (Windows form) into kInfo, which is reset first.
// Text that is not valid JSON reads as an empty object. KTS_OK; KTE_FAIL when the file
// cannot be opened; KTE_OUTOFMEMORY.
KT::Result ReadGoZVersionJson(const std::wstring& strPath, GoZVersionInfo& kInfo);

// True when the package kPackage is newer than the installed copy kInstalled: their
// CurrentVersion lists compared element by element in list order, a missing element
// counting as 0. An installed copy that reads as empty is thus replaced by any
// package that has a version.
bool IsNewerGoZPackage(const GoZVersionInfo& kPackage, const GoZVersionInfo& kInstalled);
