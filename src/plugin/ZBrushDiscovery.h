#pragma once

// Finding the installed ZBrush versions in the registry (HKEY_LOCAL_MACHINE, sub-keys
// of "SOFTWARE\Maxon" and then "SOFTWARE\Pixologic" whose name contains "ZBrush"
// without regard to case, values "Version" and "Location") and the one that ZBrush's
// GoZ is set to launch. No operation here shows a message.

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

// The year digits of a raw ZBrush version text, or empty: the text is cut at its first
// "." and then at its first "_"; when it contains "Beta" only the text after the first
// "Beta" is kept; the first blank-separated token made only of decimal digits is the
// answer. "2023.1.2" gives "2023", "ZBrush 2022.0.8" gives "2022", "Beta 2024 R1"
// gives "2024".
std::wstring NormalizeZBrushVersion(const std::wstring& strRawVersion);

// The leading decimal number of a text as the run time's _wtoi reads it: leading
// blanks and a sign allowed, 0 without digits, clamped to the int range. Reads the
// year of a version tag ("2024_Beta" gives 2024).
int VersionTagYear(const std::wstring& strTag);

// The folder of the ZBrush that GoZ launches, read from
// "C:\Users\Public\Pixologic\GoZBrush\GoZ_Config.txt": on the first line that contains
// "ZBrush.exe", the text after the first double quote (from the line's start when it
// has none) up to, not including, the character before "ZBrush.exe". The folder is
// empty when the file is missing or unreadable, when no line names "ZBrush.exe", or
// when that text would end before it starts. Always KTS_OK.
KT::Result ReadGoZConfigZBrushFolder(std::wstring& strFolder);

// Every registered installation's values, each list in registry order: "Version" into
// kVersions and, independently, "Location" into kLocations, every trailing backslash
// of a location removed. Both lists are emptied first. A sub-key with only one of the
// values adds to one list only, so the lists may differ in length. Missing root keys
// add nothing. KTS_OK, or KTE_OUTOFMEMORY when a list cannot grow.
KT::Result EnumerateZBrushInstallations(KT::CArrayList<std::wstring>& kLocations,
                                        KT::CArrayList<std::wstring>& kVersions);

// The installation GoZ launches: among installations of year 2021 or later, the first
// one found of the highest year whose Location, trailing backslashes removed, equals
// the configured folder without regard to letter case. strLocation receives its
// Location as stored, strTag its version tag (ZBrushVersionTag). KTS_OK when found;
// KTE_FAIL otherwise, with strLocation empty and strTag "0" (left untouched when no
// folder is configured at all).
KT::Result GetGoZConfiguredZBrush(std::wstring& strLocation, std::wstring& strTag);

// The newest installation: the first one found of the highest year not below 2021,
// "SOFTWARE\Maxon" before "SOFTWARE\Pixologic". Outputs as for GetGoZConfiguredZBrush;
// KTS_OK when found, KTE_FAIL with an empty location and the tag "0" otherwise.
KT::Result GetNewestZBrush(std::wstring& strLocation, std::wstring& strTag);

// The message for the user when no ZBrush can be used for GoZ (none configured for
// GoZ, none found), translated.
QString NoZBrushMessage();
