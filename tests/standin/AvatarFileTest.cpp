#include "common/TempDrive.h"

#include "host/AvatarFile.h"
#include "host/StandinHost.h"

#include <string>

namespace {

// References such as owner are given by name and resolved within the file: the character names
// itself and the child names its parent. The character has no nodeType or objectType, so the
// reader has to supply both.
constexpr char kAvery[] = R"({"format": "qAvatar", "version": 1, "character": {
    "name": "Avery", "generation": "G3Plus", "baseModel": ["KT_FG3_Plus"], "owner": "Avery",
    "materials": [{"name": "Std_Skin_Head"}],
    "children": [{"name": "Avery_Teeth", "objectType": 1, "nodeType": 37, "owner": "Avery"}]}})";

TEST(AvatarFile, AddsTheCharacterWithItsMaterialsAndChildrenToTheScene)
{
    standin::CHostScene kScene;
    // An object that is already there shows that loading adds to the scene and doesn't replace it.
    kScene.CreateObject(L"Chair", 3, QV::ENodeType(3));
    standin::CHostObject* pCharacter = nullptr;
    ASSERT_EQ(standin::AvatarFromText(kAvery, kScene, pCharacter), KTS_OK);
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_EQ(pCharacter->m_strName, L"Avery");
    // This value is not in the text; it is what a character gets when nodeType is left out.
    EXPECT_EQ(pCharacter->m_eNodeType, QV::ENodeType::CHARACTER_STANDARD_SERIES);
    EXPECT_EQ(pCharacter->m_nObjectType, 1);
    EXPECT_EQ(pCharacter->m_strGeneration, L"G3Plus");
    // The owner name Avery resolves to the character itself, so the pointer leads back to the same
    // object.
    EXPECT_EQ(pCharacter->m_kExport.m_pOwner, pCharacter);
    ASSERT_EQ(pCharacter->m_kChildren.size(), 1u);
    EXPECT_EQ(pCharacter->m_kChildren[0]->m_strName, L"Avery_Teeth");
    ASSERT_EQ(pCharacter->m_kExport.m_kMaterials.size(), 1u);
    // The chair, the character, its material and its child.
    EXPECT_EQ(kScene.GetObjects().size(), 4u);
    EXPECT_TRUE(kScene.Owns(pCharacter));
}

// One text that must be refused. pszName also becomes the end of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct RefusedCase
{
    const char* pszName;
    const char* pszText;
};

class AvatarFileRefused : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(AvatarFileRefused, AddsNothingAndSaysWhy)
{
    standin::CHostScene kScene;
    // Starts as some non-null address that is never dereferenced, so the null check below proves
    // that the failing call cleared it.
    standin::CHostObject* pCharacter = reinterpret_cast<standin::CHostObject*>(&kScene);
    std::string strError;
    EXPECT_EQ(standin::AvatarFromText(GetParam().pszText, kScene, pCharacter, &strError), KTE_INVALIDDATA);
    EXPECT_EQ(pCharacter, nullptr);
    EXPECT_FALSE(strError.empty());
    // Loading is all or nothing. In BadChildReference both A and B are well formed and only the
    // name C is unknown, yet neither object may stay in the scene.
    EXPECT_TRUE(kScene.GetObjects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarFileRefused,
    ::testing::Values(
        RefusedCase{"NotJson", "qAvatar 1"}, RefusedCase{"NotAnObject", "[1]"},
        RefusedCase{"OtherFormat", R"({"format": "scene", "version": 1, "character": {"name": "A"}})"},
        RefusedCase{"NoFormat", R"({"version": 1, "character": {"name": "A"}})"},
        RefusedCase{"FutureVersion", R"({"format": "qAvatar", "version": 2, "character": {"name": "A"}})"},
        RefusedCase{"VersionAsText", R"({"format": "qAvatar", "version": "1", "character": {"name": "A"}})"},
        RefusedCase{"NoCharacter", R"({"format": "qAvatar", "version": 1})"},
        RefusedCase{"CharacterNotAnObject", R"({"format": "qAvatar", "version": 1, "character": ["A"]})"},
        RefusedCase{"PropNodeType",
                    R"({"format": "qAvatar", "version": 1, "character": {"name": "A", "nodeType": 3}})"},
        RefusedCase{"NodeTypeAsText",
                    R"({"format": "qAvatar", "version": 1, "character": {"name": "A", "nodeType": "4"}})"},
        RefusedCase{"NoName", R"({"format": "qAvatar", "version": 1, "character": {}})"},
        // A reference outside the file's tree, even to an object of the scene.
        RefusedCase{"UnknownReference",
                    R"({"format": "qAvatar", "version": 1, "character": {"name": "A", "owner": "Nobody"}})"},
        RefusedCase{"BadChildReference", R"({"format": "qAvatar", "version": 1, "character": {"name": "A",
            "children": [{"name": "B", "units": ["C"]}]}})"}),
    [](const ::testing::TestParamInfo<RefusedCase>& kInfo) { return std::string(kInfo.param.pszName); });

using AvatarFileHandle = TempDriveTest;

TEST_F(AvatarFileHandle, TheHostHandsOutTheCharacterWithAReferenceForTheCaller)
{
    MakeFolder(L"C:\\Data");
    MakeFile(L"C:\\Data\\Avery.qAvatar", kAvery);
    standin::CStandinHost kHost;
    KT::CHandle* pObject = nullptr;
    ASSERT_EQ(kHost.File()->GetFileHandle(pObject, "C:\\Data\\Avery.qAvatar",
                                          QV::CGetFileHandleOption(QV::EFileType::Character, nullptr)),
              KTS_OK);
    standin::CHostObject* pCharacter = kHost.GetScene().FindObject(L"Avery");
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_EQ(pObject, pCharacter);
    // Release returns the references left. The caller gives back its own and one remains, so the
    // character stays alive in the scene.
    EXPECT_EQ(pObject->Release(), 1);
    // The log keeps arguments as text: the path, the file type as its number and the null pointer
    // as null.
    EXPECT_EQ(kHost.GetLog().GetCalls("File()->GetFileHandle"),
              QVector<standin::CHostCall>({{"File()->GetFileHandle", {"C:\\Data\\Avery.qAvatar", "2", "null"}}}));
}

TEST_F(AvatarFileHandle, OtherTypesMissingAndBadFilesAreRefused)
{
    MakeFolder(L"C:\\Data");
    MakeFile(L"C:\\Data\\Avery.qAvatar", kAvery);
    MakeFile(L"C:\\Data\\Bad.qAvatar", "{}");
    // The first file is valid and is refused only for the type asked for. The second doesn't
    // exist, and the third is proper JSON but lacks the format entry.
    const struct
    {
        const char* pszPath;
        QV::EFileType eType;
        KT::Result rExpected;
    } kCases[] = {{"C:\\Data\\Avery.qAvatar", QV::EFileType::Project, KTE_INVALIDARG},
                  {"C:\\Data\\Missing.qAvatar", QV::EFileType::Character, KTE_FILENOTFOUND},
                  {"C:\\Data\\Bad.qAvatar", QV::EFileType::Character, KTE_INVALIDDATA}};
    standin::CStandinHost kHost;
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszPath);
        KT::CHandle* pObject = nullptr;
        EXPECT_EQ(kHost.File()->GetFileHandle(pObject, kCase.pszPath, QV::CGetFileHandleOption(kCase.eType, nullptr)),
                  kCase.rExpected);
        EXPECT_EQ(pObject, nullptr);
    }
    // The three cases share one host, so this shows that none of them left an object behind.
    EXPECT_TRUE(kHost.GetScene().GetObjects().empty());
}

} // namespace
