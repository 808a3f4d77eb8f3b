/*
 * Feeds JSON text to the scene builder and checks the result from both sides: one full description
 * must become linked objects and scene settings, and malformed, truncated or out-of-range text
 * must be refused with KTE_INVALIDDATA. Each case builds into its own CHostScene, so nothing left
 * by a refused text can affect the next. On success the objects are fetched by name with
 * FindObject and their fields are read directly. The file loader appears only for a path that
 * doesn't exist, which has its own code, KTE_FILENOTFOUND.
 */
#include "host/SceneDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SceneDescription, BuildsObjectsReferencesAndSceneAnswers)
{
    standin::CHostScene kScene;
    // The description uses names as references: the owner of Kaylee is Kaylee itself, Eyes covers
    // its own parent, and the selection lists a child before its parent. A fatal assertion is used
    // because the lookups below mean nothing if the build failed.
    ASSERT_EQ(standin::BuildSceneFromJson(R"({
        "supportedGenerations": ["G3Plus"], "baseNames": {"6": "G3Plus"},
        "objectTypeOfNodeType": {"4": 1}, "splitPartNames": {"1024": ["FG_Base_Body"]},
        "currentAvatar": "Kaylee", "avatarObjectName": "Kaylee_Avatar",
        "objects": [
            {"name": "Kaylee", "nodeType": 4, "objectType": 1, "generation": "G3Plus", "owner": "Kaylee",
             "materials": [{"name": "Std_Nails", "diffuse": false}], "uvs": [[[0.5, 1.5, 0]]],
             "failures": {"GetNodeType": -2147483643},
             "children": [{"name": "Eyes", "nodeType": 36, "covers": ["Kaylee"]}]}],
        "selection": ["Eyes", "Kaylee"]})",
                                          kScene),
              KTS_OK);
    standin::CHostObject* pKaylee = kScene.FindObject(L"Kaylee");
    standin::CHostObject* pEyes = kScene.FindObject(L"Eyes");
    ASSERT_NE(pKaylee, nullptr);
    ASSERT_NE(pEyes, nullptr);
    // Pointer comparison proves that the child in the tree is the same object FindObject returns,
    // not a second one with an equal name.
    EXPECT_EQ(pKaylee->m_kChildren, std::vector<standin::CHostObject*>{pEyes});
    EXPECT_EQ(pKaylee->m_kExport.m_pOwner, pKaylee);
    // The failures entry is a signed decimal: -2147483643 has the bit pattern 0x80000005 and must
    // arrive as the matching result code.
    EXPECT_EQ(pKaylee->m_rNodeTypeResult, KTE_INVALIDDATA);
    ASSERT_EQ(pKaylee->m_kExport.m_kMaterials.size(), 1u);
    EXPECT_FALSE(pKaylee->m_kExport.m_kMaterials[0]->m_kExport.m_bDiffuseTexture);
    ASSERT_EQ(pKaylee->m_kExport.m_kUvs.size(), 1u);
    EXPECT_FLOAT_EQ(pKaylee->m_kExport.m_kUvs[0][0].y, 1.5f);
    EXPECT_EQ(pEyes->m_kExport.m_kCovers.count(pKaylee), 1u);
    EXPECT_EQ(kScene.m_pCurrentAvatar, pKaylee);
    // Selection order follows the JSON list, not the tree, so Eyes stays ahead of its parent.
    EXPECT_EQ(kScene.m_kSelection, (std::vector<standin::CHostObject*>{pEyes, pKaylee}));
    EXPECT_EQ(kScene.m_kExport.m_strBaseName6, L"G3Plus");
    // JSON object keys are strings, so "4" here and "1024" below must have been turned into
    // integer keys.
    EXPECT_EQ(kScene.m_kExport.m_kObjectTypeOfNodeType.at(4), 1);
    EXPECT_EQ(kScene.m_kExport.m_kSplitPartNames.at(1024), std::vector<std::wstring>{L"FG_Base_Body"});
    EXPECT_EQ(kScene.m_kExport.m_strAvatarObjectName, L"Kaylee_Avatar");
    EXPECT_EQ(kScene.m_kSupportedGenerations.count(L"G3Plus"), 1u);
}

TEST(SceneDescription, RefusesTextThatIsNoSceneAndEveryTruncation)
{
    // The first three are not a complete JSON object. The rest parse but break a rule: a missing
    // or non-string name, an owner or selected object that doesn't exist, a UV with two
    // coordinates instead of three, an array where an object is needed, and a key that is not a
    // number.
    const char* const kBad[] = {
        "",
        "[]",
        "{",
        R"({"objects": [{"nodeType": 4}]})",
        R"({"objects": [{"name": 7}]})",
        R"({"objects": [{"name": "A", "owner": "Nobody"}]})",
        R"({"selection": ["Nobody"]})",
        R"({"objects": [{"name": "A", "uvs": [[[1, 2]]]}]})",
        R"({"baseNames": ["G1"]})",
        R"({"objectTypeOfNodeType": {"four": 1}})",
    };
    for (const char* pszBad : kBad) {
        SCOPED_TRACE(pszBad);
        standin::CHostScene kScene;
        EXPECT_EQ(standin::BuildSceneFromJson(pszBad, kScene), KTE_INVALIDDATA);
    }
    const std::string strValid = R"({"objects": [{"name": "A", "children": [{"name": "B"}]}], "selection": ["B"]})";
    // Tries each proper prefix, from the empty string up to the text without its final brace. The
    // full length is left out because that text is complete.
    for (size_t n = 0; n < strValid.size(); ++n) {
        SCOPED_TRACE(n);
        standin::CHostScene kScene;
        EXPECT_EQ(standin::BuildSceneFromJson(std::string(strValid, 0, n), kScene), KTE_INVALIDDATA);
    }
    standin::CHostScene kScene;
    EXPECT_EQ(standin::LoadSceneFile("/nonexistent/scene.json", kScene), KTE_FILENOTFOUND);
}

// Every number is range-checked before it is converted; the message names the member.
TEST(SceneDescription, RefusesNumbersBeyondTheirMemberNamingIt)
{
    // Several rows sit just past a limit: 2147483648 and -2147483649 are one outside a signed
    // 32-bit integer, and 1.8446744073709552e19 is 2^64, one above the largest unsigned 64-bit
    // value. 1e39 fits a double but not a float. Fractions, numbers in quotes and unusable map
    // keys are refused in the same way.
    const struct
    {
        const char* pszJson;
        const char* pszMember;
    } kCases[] = {
        {R"({"objects": [{"name": "A", "objectType": 1e44}]})", "objectType"},
        {R"({"objects": [{"name": "A", "objectType": 2147483648}]})", "objectType"},
        {R"({"objects": [{"name": "A", "nodeType": -2147483649}]})", "nodeType"},
        {R"({"objects": [{"name": "A", "nodeType": 1.5}]})", "nodeType"},
        {R"({"objects": [{"name": "A", "faces": -1e300}]})", "faces"},
        {R"({"objects": [{"name": "A", "faces": "7"}]})", "faces"},
        {R"({"objects": [{"name": "A", "groupKey": -1}]})", "groupKey"},
        {R"({"objects": [{"name": "A", "groupKey": 1.8446744073709552e19}]})", "groupKey"},
        {R"({"objects": [{"name": "A", "uvs": [[[1e39, 0, 0]]]}]})", "uvs"},
        {R"({"objects": [{"name": "A", "failures": {"GetNodeType": 4294967296}}]})", "failures"},
        {R"({"objectTypeOfNodeType": {"4": 1e10}})", "objectTypeOfNodeType"},
        {R"({"objectTypeOfNodeType": {"99999999999": 1}})", "objectTypeOfNodeType"},
        {R"({"splitPartNames": {"12x": []}})", "splitPartNames"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszJson);
        standin::CHostScene kScene;
        std::string strError;
        EXPECT_EQ(standin::BuildSceneFromJson(kCase.pszJson, kScene, &strError), KTE_INVALIDDATA);
        // Searching backwards from position 0 can match only at the start, so the result is 0 when
        // the message begins with the member name and npos otherwise. For nested values such as a
        // failure code, the outer member is the one named.
        EXPECT_EQ(strError.rfind(kCase.pszMember, 0), 0u) << strError;
    }
    standin::CHostScene kScene;
    // The limits themselves must pass, and 2.0 counts as an integer because it has no fractional
    // part.
    EXPECT_EQ(standin::BuildSceneFromJson(
                  R"({"objects": [{"name": "A", "objectType": -2147483648, "nodeType": 2.0,
                      "groupKey": 18446744073709551615, "faces": 2147483647}]})",
                  kScene),
              KTS_OK);
    const standin::CHostObject* pObject = kScene.FindObject(L"A");
    ASSERT_NE(pObject, nullptr);
    // This value shows that large keys keep all their digits: a double would round
    // 18446744073709551615 up to 2^64, which is out of range.
    EXPECT_EQ(pObject->m_kExport.m_nGroupKey, 18446744073709551615u);
    EXPECT_EQ(pObject->m_kExport.m_nFaceCount, 2147483647);
}

} // namespace
