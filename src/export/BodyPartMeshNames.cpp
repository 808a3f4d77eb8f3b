/*
 * Constant lookup tables that lead from split bits to material names, and between material names
 * and mesh names in both directions. They are built during static initialisation, so another
 * file's static initialiser must not read them.
 */
#include "export/BodyPartMeshNames.h"

#include "export/GozSplit.h"

const std::map<std::wstring, float> g_kDisplacementStrengthByMaterial = {
    {L"Std_Nails", 0.1f},
};

const std::map<std::wstring, std::vector<std::wstring>> g_kBodyPartMeshNames = {
    {L"Std_Skin_Head", {L"FG_Base_SkinHead", L"FG_Base_EyeSocket", L"FG_Base_Mouth", L"FG_Base_TearDucts"}},
    {L"Std_Skin_Body", {L"FG_Base_SkinBody"}},
    {L"Std_Skin_Arm", {L"FG_Base_SkinArm", L"FG_Base_FingerNails"}},
    {L"Std_Skin_Leg", {L"FG_Base_SkinLeg", L"FG_Base_ToeNails"}},
    {L"Std_Nails", {L"FG_Base_FingerNails", L"FG_Base_ToeNails"}},
    {L"Std_Eyelash", {L"FG_Base_Eyewinker"}},
};

// Not the exact inverse of g_kBodyPartMeshNames, so a change in one needs its own decision in the
// other: "Std_Skin_Arm" lists the finger nails, but the finger nails name only "Std_Nails".
const std::map<std::wstring, std::vector<std::wstring>> g_kMeshBodyParts = {
    {L"FG_Base_SkinHead", {L"Std_Skin_Head"}},
    {L"FG_Base_Mouth", {L"Std_Skin_Head"}},
    {L"FG_Base_EyeSocket", {L"Std_Skin_Head"}},
    {L"FG_Base_TearDucts", {L"Std_Skin_Head"}},
    {L"FG_Base_SkinBody", {L"Std_Skin_Body"}},
    {L"FG_Base_SkinArm", {L"Std_Skin_Arm", L"Std_Nails"}},
    {L"FG_Base_SkinLeg", {L"Std_Skin_Leg", L"Std_Nails"}},
    {L"FG_Base_FingerNails", {L"Std_Nails"}},
    {L"FG_Base_ToeNails", {L"Std_Nails"}},
    {L"FG_Base_Eyewinker", {L"Std_Eyelash"}},
};

// Both nail bits lead to "Std_Nails", so a mask with both yields that name twice.
const std::map<int32_t, std::wstring> g_kSplitPartNames = {
    {EGozSplit::EyeWinker, L"Std_Eyelash"},  {EGozSplit::FingerNails, L"Std_Nails"},
    {EGozSplit::ToeNails, L"Std_Nails"},     {EGozSplit::SkinHead, L"Std_Skin_Head"},
    {EGozSplit::SkinBody, L"Std_Skin_Body"}, {EGozSplit::SkinArm, L"Std_Skin_Arm"},
    {EGozSplit::SkinLeg, L"Std_Skin_Leg"},
};

const std::map<std::wstring, std::wstring> g_kTeethMeshNames = {
    {L"Upper", L"Std_Upper_Teeth"},
    {L"Lower", L"Std_Lower_Teeth"},
};

const std::map<std::wstring, std::wstring> g_kTongueMeshNames = {
    {L"Tongue", L"Std_Tongue"},
};
