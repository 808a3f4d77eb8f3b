#pragma once

// The marker the ZBrush side leaves when it ran the extended (Vellux) round trip: the
// folder "VelluxUpdate\" of the exchange tree of the ZBrush version (public folder +
// "\Documents\ZBrushData" + version tag + "\Temp\FGGoZ\VelluxUpdate\"). The return
// dialog consumes it once per return. Reads no widget: the inputs are the fields,
// Validate() checks them, Run() tests for the folder and removes it.

#include "foundation/Result.h"

#include <string>

class CGozVelluxMarker
{
public:
    // Inputs.
    //
    // ZBrushVersionTag of the ZBrush whose exchange folder is used; required.
    std::wstring m_strVersionTag;

    // Outputs.
    //
    // Whether the marker was there (and so has been removed).
    bool m_bFound = false;

    // The marker folder of the version tag under the current "public" setting
    // (default "C:\Users\Public"), ending in a backslash.
    std::wstring GetFolder() const;
    // KTE_INVALIDARG without a version tag.
    KT::Result Validate() const;
    // Validate, then: no marker: KTS_OK with m_bFound false. A marker: removed with its
    // contents, without following links and without taking over entries that refuse
    // (the folder lies where every local user can write); KTE_IOFAIL when anything of
    // it stays.
    KT::Result Run();
};
