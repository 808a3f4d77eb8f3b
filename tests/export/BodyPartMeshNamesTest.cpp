/*
 * Pins the rows of the name tables the export uses for body parts, both by sampled lookups and by
 * table size. Lookups go through GetMapValueOrDefault, so a missing key is no error: it reads as
 * 0.0f, an empty list or an empty string, depending on the table.
 */
#include "export/BodyPartMeshNames.h"
#include "export/GozSplit.h"

#include "foundation/Containers.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::wstring>;

TEST(BodyPartMeshNames, LookupsGiveTheRowOrTheEmptyValue)
{
    EXPECT_FLOAT_EQ(GetMapValueOrDefault(g_kDisplacementStrengthByMaterial, std::wstring(L"Std_Nails")), 0.1f);
    // Keys match by exact case, and the result alone does not tell a miss from a stored zero.
    EXPECT_FLOAT_EQ(GetMapValueOrDefault(g_kDisplacementStrengthByMaterial, std::wstring(L"std_nails")), 0.0f);

    struct CCase
    {
        const char* pszName;
        // Held by reference, so one loop can read the global tables in both directions, part to
        // meshes and mesh to parts.
        const std::map<std::wstring, Names>& kTable;
        std::wstring strKey;
        Names kExpected;
    };
    const CCase kCases[] = {
        {"head skin meshes",
         g_kBodyPartMeshNames,
         L"Std_Skin_Head",
         {L"FG_Base_SkinHead", L"FG_Base_EyeSocket", L"FG_Base_Mouth", L"FG_Base_TearDucts"}},
        {"arm skin carries the finger nails",
         g_kBodyPartMeshNames,
         L"Std_Skin_Arm",
         {L"FG_Base_SkinArm", L"FG_Base_FingerNails"}},
        {"nails", g_kBodyPartMeshNames, L"Std_Nails", {L"FG_Base_FingerNails", L"FG_Base_ToeNails"}},
        {"eyelash", g_kBodyPartMeshNames, L"Std_Eyelash", {L"FG_Base_Eyewinker"}},
        {"other case is not a key", g_kBodyPartMeshNames, L"std_skin_head", {}},
        {"leg skin counts for the nails", g_kMeshBodyParts, L"FG_Base_SkinLeg", {L"Std_Skin_Leg", L"Std_Nails"}},
        {"toe nails only for the nails", g_kMeshBodyParts, L"FG_Base_ToeNails", {L"Std_Nails"}},
        {"mouth belongs to the head", g_kMeshBodyParts, L"FG_Base_Mouth", {L"Std_Skin_Head"}},
        {"the body mesh is no part", g_kMeshBodyParts, L"FG_Base_Body", {}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(GetMapValueOrDefault(kCase.kTable, kCase.strKey), kCase.kExpected);
    }
    // The cases find four part keys and three mesh keys; the sizes also catch a row added or
    // dropped among the others.
    EXPECT_EQ(g_kBodyPartMeshNames.size(), 6u);
    EXPECT_EQ(g_kMeshBodyParts.size(), 10u);
}

TEST(BodyPartMeshNames, SplitBitsAndShortNames)
{
    for (int32_t nBit : {EGozSplit::EyeSocket, EGozSplit::TearDucts, EGozSplit::Mouth, EGozSplit::RestOfBody}) {
        SCOPED_TRACE(nBit);
        EXPECT_EQ(GetMapValueOrDefault(g_kSplitPartNames, nBit), L"");
    }
    Names kWalk;
    for (const auto& kRow : g_kSplitPartNames)
        kWalk.push_back(std::to_wstring(kRow.first) + L"=" + kRow.second);
    // Order counts here as well as content. Bits 16 and 32 share one name, so a name does not lead
    // back to a single bit.
    EXPECT_EQ(kWalk, (Names{L"1=Std_Eyelash", L"16=Std_Nails", L"32=Std_Nails", L"64=Std_Skin_Head",
                            L"128=Std_Skin_Body", L"256=Std_Skin_Arm", L"512=Std_Skin_Leg"}));
    EXPECT_EQ(GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(L"Upper")), L"Std_Upper_Teeth");
    EXPECT_EQ(GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(L"Lower")), L"Std_Lower_Teeth");
    // The table maps one way: a full name is not a key.
    EXPECT_EQ(GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(L"Std_Upper_Teeth")), L"");
    EXPECT_EQ(GetMapValueOrDefault(g_kTongueMeshNames, std::wstring(L"Tongue")), L"Std_Tongue");
    EXPECT_EQ(g_kTongueMeshNames.size(), 1u);
}

} // namespace
