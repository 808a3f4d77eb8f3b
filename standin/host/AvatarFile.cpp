/*
 * Loads a character file by rewriting it as a scene description with a single object and handing
 * that to the scene reader. The text is checked first, then built on a throwaway scene, and only
 * then on the caller's scene. Exceptions from parsing and checking end here as result codes.
 */
#include "host/AvatarFile.h"

#include "host/SceneDescription.h"

#include "win32/PathMapper.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <new>

namespace standin {

namespace {

using Json = nlohmann::json;

constexpr int kCurrentVersion = 1;
// The node types of characters: the two older series and the standard series.
constexpr int kOlderCharacterNodeType = 1;
constexpr int kSecondCharacterNodeType = 2;
constexpr int kCharacterNodeType = 4;

// The scene description of the file's character alone; throws for what is not a
// character file.
std::string CharacterScene(const std::string& strText)
{
    const Json kRoot = Json::parse(strText);
    // A missing format compares as null, so it is refused like a wrong one.
    if (!kRoot.is_object() || kRoot.value("format", Json()) != "qAvatar")
        throw std::invalid_argument("not a qAvatar file");
    const Json& kVersion = kRoot.value("version", Json());
    // The version must be written as an integer: 1 passes, 1.0 does not.
    if (!kVersion.is_number_integer() || kVersion.get<long long>() != kCurrentVersion)
        throw std::invalid_argument("unknown qAvatar version");
    if (!kRoot.contains("character") || !kRoot["character"].is_object())
        throw std::invalid_argument("the file holds no character");
    Json kCharacter = kRoot["character"];
    // Defaults are filled in before the check below, so a missing node type passes as 4, while one
    // that is present but wrong is refused.
    if (!kCharacter.contains("nodeType"))
        kCharacter["nodeType"] = kCharacterNodeType;
    if (!kCharacter.contains("objectType"))
        kCharacter["objectType"] = 1;
    const Json& kNodeType = kCharacter["nodeType"];
    const bool bCharacter =
        kNodeType.is_number_integer() && (kNodeType == kOlderCharacterNodeType ||
                                          kNodeType == kSecondCharacterNodeType || kNodeType == kCharacterNodeType);
    if (!bCharacter)
        throw std::invalid_argument("nodeType: not a character");
    return Json{{"objects", Json::array({kCharacter})}}.dump();
}

} // namespace

KT::Result AvatarFromText(const std::string& strText, CHostScene& kScene, CHostObject*& pCharacter,
                          std::string* pstrError)
{
    pCharacter = nullptr;
    std::string strScene;
    try {
        strScene = CharacterScene(strText);
    } catch (const std::bad_alloc&) {
        // Has to come before the std::exception handler, which would also catch it and report bad
        // data.
        return KTE_OUTOFMEMORY;
    } catch (const std::exception& e) {
        if (pstrError)
            *pstrError = e.what();
        return KTE_INVALIDDATA;
    }
    // Built once on a scene of its own first, so that a refused file adds nothing.
    {
        CHostScene kTrial;
        KT_RETURN_IF_FAILED(BuildSceneFromJson(strScene, kTrial, pstrError));
    }
    // The count before the build is the index of the first object it adds: with 3 objects in the
    // scene, the character is at index 3.
    const size_t nBefore = kScene.GetObjects().size();
    KT_RETURN_IF_FAILED(BuildSceneFromJson(strScene, kScene, pstrError));
    pCharacter = kScene.GetObjects()[nBefore].Get();
    return KTS_OK;
}

KT::Result LoadAvatarFile(const std::wstring& strPath, CHostScene& kScene, CHostObject*& pCharacter,
                          std::string* pstrError)
{
    // Cleared here too, since a file that can't be opened returns before AvatarFromText clears it.
    pCharacter = nullptr;
    QFile kFile(win32::MapPathToQString(strPath));
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_FILENOTFOUND;
    return AvatarFromText(kFile.readAll().toStdString(), kScene, pCharacter, pstrError);
}

} // namespace standin
