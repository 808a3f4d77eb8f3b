/*
 * Supplies a fixed, read-only table of interpolation type names as wide strings, handed out by
 * reference so that callers share one copy.
 */
#include "framework/InterpolationTypeNames.h"

namespace KT {

const std::array<std::wstring, 36>& GetInterpolationTypeNames()
{
    // Built on the first call and then kept, so the returned reference stays valid between calls.
    // Position counts: index 0 is TT_LINEAR, index 35 is TT_EASE_IN_OUT_BOUNCE. A dropped name
    // would still compile and leave an empty string at the end.
    static const std::array<std::wstring, 36> s_kNames = {
        L"TT_LINEAR",
        L"TT_STEP",
        L"TT_EASE_OUT",
        L"TT_EASE_IN",
        L"TT_EASE_OUT_IN",
        L"TT_EASE_IN_OUT",
        L"TT_EASE_IN_SINE",
        L"TT_EASE_OUT_SINE",
        L"TT_EASE_IN_OUT_SINE",
        L"TT_EASE_IN_QUAD",
        L"TT_EASE_OUT_QUAD",
        L"TT_EASE_IN_OUT_QUAD",
        L"TT_EASE_IN_CUBIC",
        L"TT_EASE_OUT_CUBIC",
        L"TT_EASE_IN_OUT_CUBIC",
        L"TT_EASE_IN_QUART",
        L"TT_EASE_OUT_QUART",
        L"TT_EASE_IN_OUT_QUART",
        L"TT_EASE_IN_QUINT",
        L"TT_EASE_OUT_QUINT",
        L"TT_EASE_IN_OUT_QUINT",
        L"TT_EASE_IN_EXPO",
        L"TT_EASE_OUT_EXPO",
        L"TT_EASE_IN_OUT_EXPO",
        L"TT_EASE_IN_CIRC",
        L"TT_EASE_OUT_CIRC",
        L"TT_EASE_IN_OUT_CIRC",
        L"TT_EASE_IN_BACK",
        L"TT_EASE_OUT_BACK",
        L"TT_EASE_IN_OUT_BACK",
        L"TT_EASE_IN_ELASTIC",
        L"TT_EASE_OUT_ELASTIC",
        L"TT_EASE_IN_OUT_ELASTIC",
        L"TT_EASE_IN_BOUNCE",
        L"TT_EASE_OUT_BOUNCE",
        L"TT_EASE_IN_OUT_BOUNCE",
    };
    return s_kNames;
}

} // namespace KT
