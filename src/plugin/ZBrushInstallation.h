#pragma once

#include <string>

// One ZBrush installation as the registry describes it.
struct ZBrushInstallation
{
    std::wstring Location; // the "Location" value as stored (may end with backslashes)
    std::wstring Version;  // the "Version" value, ZBrush's raw version text
    int Year = 0;          // the year NormalizeZBrushVersion finds in Version; 0 without one
    bool IsBeta = false;   // Version contains "Beta" (case-sensitive)
};

// The record for a raw version text: Year and IsBeta derived from it.
ZBrushInstallation MakeZBrushInstallation(std::wstring strLocation, std::wstring strVersion);

// The text by which the plug-in names a ZBrush version, as in "ZBrushData" + tag: the
// year digits NormalizeZBrushVersion gives, followed by "_Beta" for a beta.
std::wstring ZBrushVersionTag(const ZBrushInstallation& kInstallation);
