#pragma once

#include <cstdint>

// Body-part bits of a character's split, combined into a signed 32-bit mask.
namespace EGozSplit {
enum : int32_t
{
    EyeWinker = 1,
    EyeSocket = 2,
    TearDucts = 4,
    Mouth = 8,
    FingerNails = 16,
    ToeNails = 32,
    SkinHead = 64,
    SkinBody = 128,
    SkinArm = 256,
    SkinLeg = 512,
    // What remains of the body after the skin parts; set unless all four skins are.
    RestOfBody = 1024,
    // Never part of a dialog mask: the split field of a teeth record's export option.
    TeethMesh = 0x1000000,
};
// The four skin bits.
inline constexpr int32_t AllSkins = SkinHead | SkinBody | SkinArm | SkinLeg;
// Every body part, 1 to 1024.
inline constexpr int32_t AllParts = 2047;
} // namespace EGozSplit

// The pose a character is exported and taken back in.
namespace EGozPoseOption {
enum : int32_t
{
    NoPose = 0, // no current character
    TPose = 1,
    BindPose = 2,    // also the choice when no pose button is checked
    CurrentPose = 3, // forced in expression mode
};
} // namespace EGozPoseOption
