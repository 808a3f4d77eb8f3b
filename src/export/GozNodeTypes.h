#pragma once

// The host's node types that the export tells apart, as the plain numbers the host
// hands out (QV::ENodeType names only the few that plug-ins share). Node types 3, 5
// and 31 are told apart by the export too; the host gives them no role it documents.

#include <cstdint>

namespace GozNodeType {
// Characters of the two older series: they have no bind pose.
inline constexpr int32_t Character1 = 1;
inline constexpr int32_t Character2 = 2;
// A character of the standard series (QV::ENodeType::CHARACTER_STANDARD_SERIES).
inline constexpr int32_t Character = 4;
inline constexpr int32_t Eye = 36;
inline constexpr int32_t TeethAndTongue = 37;
inline constexpr int32_t EyeOcclusion = 50;
inline constexpr int32_t Tearline = 51;
// Objects re-conformed to a character.
inline constexpr int32_t Conformed52 = 52;
inline constexpr int32_t Conformed53 = 53;
inline constexpr int32_t Conformed54 = 54;
} // namespace GozNodeType
