#pragma once

namespace KT {

// Angle conversion factors in single and double precision.
inline constexpr double g_dPi = 3.14159265358979323846;
inline constexpr double g_dDegToRad = g_dPi / 180.0;
inline constexpr double g_dRadToDeg = 180.0 / g_dPi;
inline constexpr double g_dInvTwoPi = 1.0 / (2.0 * g_dPi);
inline constexpr float g_fDegToRad = static_cast<float>(g_dDegToRad);
inline constexpr float g_fRadToDeg = static_cast<float>(g_dRadToDeg);
inline constexpr float g_fInvTwoPi = static_cast<float>(g_dInvTwoPi);

} // namespace KT
