/*
 * Parses a JSON text and fills a scene from it in two passes. CreateObjects first makes the
 * objects with their plain facts, then ResolveReferences looks up the names by which they refer to
 * one another, so an object may name one described after it. The helpers report bad input by
 * throwing, and BuildSceneFromJson turns that into a result code and a message. Nothing is rolled
 * back, so a scene that failed to build should not be used further.
 */
#include "host/SceneDescription.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace standin {

namespace {

using Json = nlohmann::json;

// Throws when the value is not a string, null included, so callers test first whether an optional
// member is there.
std::wstring Wide(const Json& kValue)
{
    return QString::fromStdString(kValue.get<std::string>()).toStdWString();
}

std::vector<std::wstring> WideList(const Json& kValue)
{
    // Iterating a JSON null gives nothing and iterating a bare string gives that string once, so
    // "baseModel": "A" reads like ["A"].
    std::vector<std::wstring> kList;
    for (const Json& kItem : kValue)
        kList.push_back(Wide(kItem));
    return kList;
}

// The member of an object, or an empty value (null) when it has none; a reference into
// the document, so that descriptions can be kept by address.
const Json& Member(const Json& kObject, const char* pszKey)
{
    // Static because the returned reference must outlive the call. find also gives end for a value
    // that is no object, so that case yields null too.
    static const Json s_kNone;
    const auto it = kObject.find(pszKey);
    return it == kObject.end() ? s_kNone : *it;
}

// A number of the description converted to T; throws, naming the member, for a value
// that is no number or lies beyond T (a fraction is refused for an integer type).
template <class T>
T ToNumber(const Json& kValue, const std::string& strMember)
{
    if (!kValue.is_number())
        throw std::invalid_argument(strMember + ": not a number");
    if constexpr (std::is_floating_point_v<T>) {
        const double dValue = kValue.get<double>();
        // Written as a negation so that NaN, for which every comparison is false, is refused as
        // well.
        if (!(std::fabs(dValue) <= double(std::numeric_limits<T>::max())))
            throw std::invalid_argument(strMember + ": number out of range");
        return static_cast<T>(dValue);
    } else {
        // The parser stores whole numbers without a minus sign as unsigned. Comparing as uint64_t
        // covers the full range of a 64-bit key, and for int32_t it accepts 2147483647 and refuses
        // 2147483648.
        if (kValue.is_number_unsigned()) {
            const uint64_t nValue = kValue.get<uint64_t>();
            if (nValue > uint64_t(std::numeric_limits<T>::max()))
                throw std::invalid_argument(strMember + ": number out of range");
            return static_cast<T>(nValue);
        }
        if (kValue.is_number_integer()) {
            const int64_t nValue = kValue.get<int64_t>();
            // The test for nValue > 0 keeps a negative number from the unsigned comparison, where
            // -5 would become a huge value and be refused. For an unsigned T the minimum is 0, so
            // -5 fails the first test.
            if (nValue < int64_t(std::numeric_limits<T>::min()) ||
                (nValue > 0 && uint64_t(nValue) > uint64_t(std::numeric_limits<T>::max())))
                throw std::invalid_argument(strMember + ": number out of range");
            return static_cast<T>(nValue);
        }
        // Numbers written with a point or an exponent arrive here: 3.0 is taken as 3, while 3.5 is
        // refused.
        const double dValue = kValue.get<double>();
        // The bounds as doubles: min is exact, max + 1 is a power of two and exact too.
        const double dMin = double(std::numeric_limits<T>::min());
        // Halving first keeps the addition within T: for int32_t it is 1073741823 + 1, doubled to
        // 2147483648. The maximum of a 64-bit type would itself round up as a double, hence the
        // exclusive bound.
        const double dEnd = 2.0 * double(std::numeric_limits<T>::max() / 2 + 1);
        if (!(dValue >= dMin && dValue < dEnd) || std::trunc(dValue) != dValue)
            throw std::invalid_argument(strMember + ": number out of range");
        return static_cast<T>(dValue);
    }
}

// The member as a number of type T, tDefault when the object has no such member.
template <class T>
T NumberMember(const Json& kObject, const char* pszKey, T tDefault)
{
    const Json& kValue = Member(kObject, pszKey);
    // An explicit null counts as a missing member and gives the default too.
    return kValue.is_null() ? tDefault : ToNumber<T>(kValue, pszKey);
}

// A decimal member name read as an int; throws naming the member otherwise.
int IntKey(const std::string& strKey, const char* pszMember)
{
    size_t nUsed = 0;
    int nValue = 0;
    try {
        nValue = std::stoi(strKey, &nUsed);
    } catch (const std::logic_error&) {
        throw std::invalid_argument(std::string(pszMember) + ": bad key " + strKey);
    }
    // std::stoi stops at the first character that does not fit: "12x" gives 12 with nUsed 2 of 3,
    // which is refused here.
    if (nUsed != strKey.size())
        throw std::invalid_argument(std::string(pszMember) + ": bad key " + strKey);
    return nValue;
}

void ReadFailures(const Json& kDescription, CHostExportFacts& kFacts)
{
    // A missing member comes back as null, which has no items, so the table then stays as it was.
    for (const auto& kFailure : Member(kDescription, "failures").items())
        kFacts.m_kFailures[kFailure.key()] = KT::Result{ToNumber<int32_t>(kFailure.value(), "failures")};
}

// An object created from its description, with the description kept for the second
// pass that resolves references by name.
struct CPending
{
    CHostObject* pObject;
    // Points into the document that BuildSceneFromJson holds, so it is valid only while that call
    // runs.
    const Json* pDescription;
};

// Walks the tree depth first: an object is created and entered in kPending before its children,
// which get it as their parent. A missing "children" is null and ends the recursion.
void CreateObjects(const Json& kList, CHostScene& kScene, CHostObject* pParent, std::vector<CPending>& kPending)
{
    for (const Json& kDescription : kList) {
        // The name is the one member an object must have: at throws when it is missing.
        CHostObject* pObject =
            kScene.CreateObject(Wide(kDescription.at("name")), NumberMember<int32_t>(kDescription, "objectType", 0),
                                QV::ENodeType(NumberMember<int32_t>(kDescription, "nodeType", 0)), pParent);
        CHostExportFacts& kFacts = pObject->m_kExport;
        // The test has to come first, since operator[] on a const object must not be given a key
        // that is absent.
        if (kDescription.contains("generation"))
            pObject->m_strGeneration = Wide(kDescription["generation"]);
        if (kDescription.contains("baseModel"))
            kFacts.m_kBaseModelNames = WideList(kDescription["baseModel"]);
        kFacts.m_nFaceCount = NumberMember<int32_t>(kDescription, "faces", 0);
        kFacts.m_nGroupKey = NumberMember<uint64_t>(kDescription, "groupKey", 0);
        // Unlike NumberMember, value gives the default only for a missing member; an explicit null
        // or a number throws.
        kFacts.m_bGoZCompatibleMesh = kDescription.value("goZCompatible", true);
        kFacts.m_bNoUnits = kDescription.value("noUnits", false);
        for (const Json& kMaterial : Member(kDescription, "materials")) {
            // Materials get no parent and are not entered in kPending, so references written in a
            // material's description are not read.
            CHostObject* pMaterial = kScene.CreateObject(Wide(kMaterial.at("name")), 0, QV::ENodeType::NONE);
            pMaterial->m_kExport.m_bDiffuseTexture = kMaterial.value("diffuse", true);
            pMaterial->m_kExport.m_bNormalTexture = kMaterial.value("normal", false);
            ReadFailures(kMaterial, pMaterial->m_kExport);
            kFacts.m_kMaterials.push_back(pMaterial);
        }
        for (const Json& kPart : Member(kDescription, "uvs")) {
            std::vector<KT::CVector3<float>> kUvs;
            // Each entry needs three numbers, as at throws for a shorter one; further numbers are
            // ignored.
            for (const Json& kUv : kPart)
                kUvs.emplace_back(ToNumber<float>(kUv.at(0), "uvs"), ToNumber<float>(kUv.at(1), "uvs"),
                                  ToNumber<float>(kUv.at(2), "uvs"));
            kFacts.m_kUvs.push_back(std::move(kUvs));
        }
        if (kDescription.contains("materialImage")) {
            const Json& kImage = kDescription["materialImage"];
            kFacts.m_bMaterialImage = true;
            kFacts.m_bAttachedObject = kImage.value("attached", false);
            kFacts.m_bWrinkleFlag = kImage.value("flag", false);
        }
        ReadFailures(kDescription, kFacts);
        // Has to follow ReadFailures, which stores the failures these two results are taken from.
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

// Must run once all objects exist, because Referenced throws for a name it cannot find. Members
// that are absent leave their facts unchanged.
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
    // contains is false for a value that is no object, so without this test a list given as
    // "baseNames" would be ignored silently.
    if (!kBaseNames.is_null() && !kBaseNames.is_object())
        throw std::invalid_argument("baseNames");
    if (kBaseNames.contains("0"))
        kFacts.m_strBaseName0 = Wide(kBaseNames["0"]);
    if (kBaseNames.contains("3"))
        kFacts.m_strBaseName3 = Wide(kBaseNames["3"]);
    if (kBaseNames.contains("6"))
        kFacts.m_strBaseName6 = Wide(kBaseNames["6"]);
    // JSON member names are text, so IntKey reads them back as numbers: {"4": 1} sets entry 4 to
    // 1.
    for (const auto& kEntry : Member(kRoot, "objectTypeOfNodeType").items())
        kFacts.m_kObjectTypeOfNodeType[IntKey(kEntry.key(), "objectTypeOfNodeType")] =
            ToNumber<int32_t>(kEntry.value(), "objectTypeOfNodeType");
    if (kRoot.contains("teethMeshNames"))
        kFacts.m_kTeethMeshNames = WideList(kRoot["teethMeshNames"]);
    for (const auto& kEntry : Member(kRoot, "splitPartNames").items())
        kFacts.m_kSplitPartNames[IntKey(kEntry.key(), "splitPartNames")] = WideList(kEntry.value());
    if (kRoot.contains("avatarObjectName"))
        kFacts.m_strAvatarObjectName = Wide(kRoot["avatarObjectName"]);

    // The order matters: objects first, then the references among them, then the current avatar
    // and the selection, which are looked up by name as well.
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

KT::Result BuildSceneFromJson(const std::string& strJson, CHostScene& kScene, std::string* pstrError)
{
    const auto Refuse = [pstrError](const std::string& strMessage) {
        if (pstrError)
            *pstrError = strMessage;
        return KTE_INVALIDDATA;
    };
    try {
        const Json kRoot = Json::parse(strJson);
        // Without this test a list such as [] would pass as a description with no members and give
        // an empty scene.
        if (!kRoot.is_object())
            return Refuse("the scene is not a JSON object");
        BuildScene(kRoot, kScene);
        return KTS_OK;
    } catch (const std::bad_alloc&) {
        return KTE_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return Refuse(e.what());
    } catch (...) {
        return Refuse("the scene cannot be read");
    }
}

KT::Result LoadSceneFile(const QString& strPath, CHostScene& kScene, std::string* pstrError)
{
    QFile kFile(strPath);
    // No message is stored for a file that cannot be opened; the result code alone tells it.
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_FILENOTFOUND;
    return BuildSceneFromJson(kFile.readAll().toStdString(), kScene, pstrError);
}

} // namespace standin
