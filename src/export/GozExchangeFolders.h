#pragma once

// The exchange folder tree of one ZBrush version: R = value of the environment setting
// "public" (default "C:\Users\Public") + "\Documents\ZBrushData" + version tag +
// "\Temp\FGGoZ", with its children "FGExport\" (the host's GoZ meshes), "Diffuse",
// "Displacement" (the texture files), "GoZ.json", the busy marker "FLAG", and the
// ZBrush side's "Return" and "VelluxUpdate".

#include "foundation/Result.h"

#include <string>

struct CGozExchangeFolders
{
    // The tree of the version tag, from the current "public" setting.
    explicit CGozExchangeFolders(const std::wstring& strVersionTag);

    // Creates R when it is missing (one level), then removes FGExport\, Diffuse and
    // Displacement with their contents (no links followed, nothing taken over) and
    // creates each empty, in
    // that order; a folder is removed without asking whether it exists, and a missing
    // one is no failure. The creation's failing code; KTE_IOFAIL, or the removal's code
    // when it failed, when a folder cannot be listed or still holds entries.
    KT::Result Recreate() const;

    std::wstring m_strRoot;
    std::wstring m_strExport; // ends in a backslash
    std::wstring m_strDiffuse;
    std::wstring m_strDisplacement;
    std::wstring m_strSettingsFile;
    std::wstring m_strBusyMarker;
};
