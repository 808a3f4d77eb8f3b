#include "host/SceneDescription.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace standin {

namespace {

using Json = nlohmann::json;

std::wstring Wide(const Json& kValue)
{
    return QString::fromStdString(kValue.get<std::string>()).toStdWString();
}

std::vector<std::wstring> WideList(const Json& kValue)
{
    std::vector<std::wstring> kList;
    for (const Json& kItem : kValue)
        kList.push_back(Wide(kItem));
    return kList;
}

// The member of an object, or an empty value (null) when it has none; a reference into
// the document, so that descriptions can be kept by address.
const Json& Member(const Json& kObject, const char* pszKey)
{
    static const Json s_kNone;
    const auto it = kObject.find(pszKey);
    return it == kObject.end() ? s_kNone : *it;
}

void ReadFailures(const Json& kDescription, CHostExportFacts& kFacts)
{
    for (const auto& kFailure : Member(kDescription, "failures").items())
        kFacts.m_kFailures[kFailure.key()] = KT::Result{kFailure.value().get<int32_t>()};
}

// An object created from its description, with the description kept for the second
// pass that resolves references by name.
struct CPending
{
    CHostObject* pObject;
    const Json* pDescription;
};

void CreateObjects(const Json& kList, CHostScene& kScene, CHostObject* pParent, std::vector<CPending>& kPending)
{
    for (const Json& kDescription : kList) {
        CHostObject* pObject = kScene.CreateObject(Wide(kDescription.at("name")), kDescription.value("objectType", 0),
                                                   QV::ENodeType(kDescription.value("nodeType", 0)), pParent);
        CHostExportFacts& kFacts = pObject->m_kExport;
        if (kDescription.contains("generation"))
            pObject->m_strGeneration = Wide(kDescription["generation"]);
        if (kDescription.contains("baseModel"))
            kFacts.m_kBaseModelNames = WideList(kDescription["baseModel"]);
        kFacts.m_nFaceCount = kDescription.value("faces", 0);
        kFacts.m_nGroupKey = kDescription.value("groupKey", uint64_t(0));
        kFacts.m_bGoZCompatibleMesh = kDescription.value("goZCompatible", true);
        kFacts.m_bNoUnits = kDescription.value("noUnits", false);
        for (const Json& kMaterial : Member(kDescription, "materials")) {
            CHostObject* pMaterial = kScene.CreateObject(Wide(kMaterial.at("name")), 0, QV::ENodeType::NONE);
            pMaterial->m_kExport.m_bDiffuseTexture = kMaterial.value("diffuse", true);
            pMaterial->m_kExport.m_bNormalTexture = kMaterial.value("normal", false);
            ReadFailures(kMaterial, pMaterial->m_kExport);
            kFacts.m_kMaterials.push_back(pMaterial);
        }
        for (const Json& kPart : Member(kDescription, "uvs")) {
            std::vector<KT::CVector3<float>> kUvs;
            for (const Json& kUv : kPart)
                kUvs.emplace_back(kUv.at(0).get<float>(), kUv.at(1).get<float>(), kUv.at(2).get<float>());
            kFacts.m_kUvs.push_back(std::move(kUvs));
        }
        if (kDescription.contains("materialImage")) {
            const Json& kImage = kDescription["materialImage"];
            kFacts.m_bMaterialImage = true;
            kFacts.m_bAttachedObject = kImage.value("attached", false);
            kFacts.m_bWrinkleFlag = kImage.value("flag", false);
        }
        ReadFailures(kDescription, kFacts);
        pObject->m_rNodeTypeResult = kFacts.FailureOf("GetNodeType");
        pObject->m_rGenerationResult = kFacts.FailureOf("GetCharacterGeneration");
        kPending.push_back({pObject, &kDescription});
        CreateObjects(Member(kDescription, "children"), kScene, pObject, kPending);
    }
}

// The scene object named by a reference; throws for a name that no object has.
CHostObject* Referenced(const CHostScene& kScene, const Json& kName)
{
    CHostObject* pObject = kScene.FindObject(Wide(kName));
    if (!pObject)
        throw std::invalid_argument("unknown object " + kName.get<std::string>());
    return pObject;
}

std::vector<CHostObject*> ReferencedList(const CHostScene& kScene, const Json& kNames)
{
    std::vector<CHostObject*> kObjects;
    for (const Json& kName : kNames)
        kObjects.push_back(Referenced(kScene, kName));
    return kObjects;
}

void ResolveReferences(const CPending& kPending, const CHostScene& kScene)
{
    const Json& kDescription = *kPending.pDescription;
    CHostExportFacts& kFacts = kPending.pObject->m_kExport;
    if (kDescription.contains("units"))
        kFacts.m_kUnits = ReferencedList(kScene, kDescription["units"]);
    if (kDescription.contains("state"))
        kFacts.m_kState = ReferencedList(kScene, kDescription["state"]);
    if (kDescription.contains("covers"))
        for (CHostObject* pCovered : ReferencedList(kScene, kDescription["covers"]))
            kFacts.m_kCovers.insert(pCovered);
    if (kDescription.contains("owner"))
        kFacts.m_pOwner = Referenced(kScene, kDescription["owner"]);
    if (kDescription.contains("represents"))
        kFacts.m_pRepresented = Referenced(kScene, kDescription["represents"]);
    if (kDescription.contains("body"))
        kFacts.m_pBody = Referenced(kScene, kDescription["body"]);
}

void BuildScene(const Json& kRoot, CHostScene& kScene)
{
    for (const Json& kGeneration : Member(kRoot, "supportedGenerations"))
        kScene.m_kSupportedGenerations.insert(Wide(kGeneration));
    CSceneExportFacts& kFacts = kScene.m_kExport;
    const Json& kBaseNames = Member(kRoot, "baseNames");
    if (!kBaseNames.is_null() && !kBaseNames.is_object())
        throw std::invalid_argument("baseNames");
    if (kBaseNames.contains("0"))
        kFacts.m_strBaseName0 = Wide(kBaseNames["0"]);
    if (kBaseNames.contains("3"))
        kFacts.m_strBaseName3 = Wide(kBaseNames["3"]);
    if (kBaseNames.contains("6"))
        kFacts.m_strBaseName6 = Wide(kBaseNames["6"]);
    for (const auto& kEntry : Member(kRoot, "objectTypeOfNodeType").items())
        kFacts.m_kObjectTypeOfNodeType[std::stoi(kEntry.key())] = kEntry.value().get<int32_t>();
    if (kRoot.contains("teethMeshNames"))
        kFacts.m_kTeethMeshNames = WideList(kRoot["teethMeshNames"]);
    for (const auto& kEntry : Member(kRoot, "splitPartNames").items())
        kFacts.m_kSplitPartNames[std::stoi(kEntry.key())] = WideList(kEntry.value());
    if (kRoot.contains("avatarObjectName"))
        kFacts.m_strAvatarObjectName = Wide(kRoot["avatarObjectName"]);

    std::vector<CPending> kPending;
    CreateObjects(Member(kRoot, "objects"), kScene, nullptr, kPending);
    for (const CPending& kItem : kPending)
        ResolveReferences(kItem, kScene);
    if (kRoot.contains("currentAvatar"))
        kScene.m_pCurrentAvatar = Referenced(kScene, kRoot["currentAvatar"]);
    if (kRoot.contains("selection"))
        kScene.m_kSelection = ReferencedList(kScene, kRoot["selection"]);
}

} // namespace

KT::Result BuildSceneFromJson(const std::string& strJson, CHostScene& kScene)
{
    try {
        const Json kRoot = Json::parse(strJson);
        if (!kRoot.is_object())
            return KTE_INVALIDDATA;
        BuildScene(kRoot, kScene);
        return KTS_OK;
    } catch (const std::bad_alloc&) {
        return KTE_OUTOFMEMORY;
    } catch (...) {
        return KTE_INVALIDDATA;
    }
}

KT::Result LoadSceneFile(const QString& strPath, CHostScene& kScene)
{
    QFile kFile(strPath);
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_FILENOTFOUND;
    return BuildSceneFromJson(kFile.readAll().toStdString(), kScene);
}

} // namespace standin
