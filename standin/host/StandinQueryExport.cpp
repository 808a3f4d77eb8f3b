// The stand-in host's answers to the export dialog's questions about objects.
#include "host/StandinQuery.h"
#include "host/StandinRunCommon.h"

#include "KTFramework/NamedHandle.h"

namespace standin {

namespace {

// Appends in source order and adds no reference itself. When an Add fails, the entries before it
// stay in the target.
KT::Result AppendAll(const std::vector<CHostObject*>& kSource, KT::CArrayList<KT::CHandle*>& kTarget)
{
    for (CHostObject* pObject : kSource) {
        KT_RETURN_IF_FAILED(kTarget.Add(pObject));
    }
    return KTS_OK;
}

// Gives GetAccessoryInfo and GetChildMeshes the same answer. m_bNoUnits wins even over a filled
// unit list; otherwise an empty list means that the object is its own single unit. The const_cast
// is needed because the target list holds non-const handles.
KT::Result AppendUnits(const CHostObject& kObject, KT::CArrayList<KT::CHandle*>& kUnits)
{
    if (kObject.m_kExport.m_bNoUnits)
        return KTS_OK;
    if (kObject.m_kExport.m_kUnits.empty())
        return kUnits.Add(const_cast<CHostObject*>(&kObject));
    return AppendAll(kObject.m_kExport.m_kUnits, kUnits);
}

} // namespace

KT::Result CStandinQuery::GetRelatedObject(KT::CHandle* pObject, int32_t nSelector, KT::CHandle*& pRelated)
{
    KT::Result r;
    // The lookup records the call and gives null for an unknown handle or an injected failure,
    // with the code to return in r. The other methods here that use it rely on the same contract.
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetRelatedObject", pObject, r, {QString::number(nSelector)});
    if (!pHostObject)
        return r;
    // Selector 0 falls back to the object itself, while selector 2 can answer null for an object
    // without an owner. Any other selector gives null, and all of them give KTS_OK.
    if (nSelector == 0)
        pRelated = pHostObject->m_kExport.m_pRepresented ? pHostObject->m_kExport.m_pRepresented : pHostObject;
    else if (nSelector == 2)
        pRelated = pHostObject->m_kExport.m_pOwner;
    else
        pRelated = nullptr;
    return KTS_OK;
}

KT::Result CStandinQuery::GetAccessoryInfo(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits, bool bOption)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetAccessoryInfo", pObject, r, {bOption ? "true" : "false"});
    return pHostObject ? AppendUnits(*pHostObject, kUnits) : r;
}

KT::Result CStandinQuery::GetChildMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetChildMeshes", pObject, r);
    return pHostObject ? AppendUnits(*pHostObject, kUnits) : r;
}

KT::Result CStandinQuery::GetUnitMaterials(KT::CHandle* pUnit, KT::CArrayList<KT::CHandle*>& kMaterials, bool bOption)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetUnitMaterials", pUnit, r, {bOption ? "true" : "false"});
    return pHostObject ? AppendAll(pHostObject->m_kExport.m_kMaterials, kMaterials) : r;
}

KT::Result CStandinQuery::GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, KT::CHandle*& pTexture,
                                              int32_t& nValue, bool bOption)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetMaterialChannels", pMaterial, r,
                                                 {QString::number(nChannel), bOption ? "true" : "false"});
    if (!pHostObject)
        return r;
    // The outputs are reset only after the lookup succeeded, so a failing call leaves them
    // unchanged. nValue stays 0 on success.
    nValue = 0;
    pTexture = nullptr;
    // Channel 0 reads the diffuse flag and every other number the normal flag. The overload that
    // hands out an IGozImage differs: there only channel 2 has the normal image.
    const bool bHas =
        nChannel == 0 ? pHostObject->m_kExport.m_bDiffuseTexture : pHostObject->m_kExport.m_bNormalTexture;
    if (bHas) {
        // The channel becomes part of the name, so channel 2 of "Skin" gives "Skin_texture2". The
        // size is taken from the material object.
        auto* pNewTexture =
            new CHostObject(pHostObject->m_strName + L"_texture" + std::to_wstring(nChannel), 0, QV::ENodeType::NONE);
        pNewTexture->m_kImport.m_nTextureWidth = pHostObject->m_kImport.m_nTextureWidth;
        pNewTexture->m_kImport.m_nTextureHeight = pHostObject->m_kImport.m_nTextureHeight;
        // No pointer to the new object is kept here, so releasing this reference is up to the
        // caller.
        pNewTexture->AddRef();
        pTexture = pNewTexture;
    }
    return KTS_OK;
}

KT::Result CStandinQuery::GetMaterialName(KT::CHandle* pMaterial, std::wstring& strName)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetMaterialName", pMaterial, r);
    // r is returned on both paths, so it also carries the lookup's success code.
    if (pHostObject)
        strName = pHostObject->m_strName;
    return r;
}

std::wstring CStandinQuery::HandleName(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->HandleName", {DescribeObject(pObject)});
    // Scene objects are tried first. A null handle passes both casts as null and ends at the empty
    // name.
    if (CHostObject* pHostObject = FindHostObject(pObject))
        return pHostObject->m_strName;
    // An object of a plug-in's module (a framework mesh) names itself.
    if (const auto* pNamed = dynamic_cast<const KT::INamedHandle*>(pObject))
        return pNamed->GetHandleName();
    return std::wstring();
}

KT::Result CStandinQuery::GetBaseModelName(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kNames)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetBaseModelName", pObject, r);
    if (!pHostObject)
        return r;
    for (const std::wstring& strName : pHostObject->m_kExport.m_kBaseModelNames) {
        KT_RETURN_IF_FAILED(kNames.Add(strName));
    }
    return KTS_OK;
}

KT::Result CStandinQuery::GetMeshUvRange(KT::CHandle* pUnit, KT::CHandle* pMaterial,
                                         KT::CArrayList<KT::CArrayList<KT::CVector3<float>>>& kUvs)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetMeshUvRange", pUnit, r, {DescribeObject(pMaterial)});
    if (!pHostObject)
        return r;
    // A material of the object's own list answers its own islands.
    const auto* pHostMaterial = dynamic_cast<const CHostMaterial*>(pMaterial);
    // The handle's type alone decides: any CHostMaterial answers its own islands, while a null
    // handle or one of another type falls back to the unit's m_kUvs.
    for (const std::vector<KT::CVector3<float>>& kPart :
         pHostMaterial ? pHostMaterial->m_kUvIslands : pHostObject->m_kExport.m_kUvs) {
        // Each part gets a fresh list, so the grouping survives: parts of 4 and 3 points give two
        // lists of 4 and 3. An empty part still adds an empty list, which keeps the positions
        // aligned with the source. The move hands the points over without a copy, and kList is not
        // used afterwards.
        KT::CArrayList<KT::CVector3<float>> kList;
        for (const KT::CVector3<float>& kUv : kPart) {
            KT_RETURN_IF_FAILED(kList.Add(kUv));
        }
        KT_RETURN_IF_FAILED(kUvs.Add(std::move(kList)));
    }
    return KTS_OK;
}

bool CStandinQuery::IsGoZCompatibleMesh(KT::CHandle* pUnit)
{
    m_kLog.Record("Query()->IsGoZCompatibleMesh", {DescribeObject(pUnit)});
    if (CHostObject* pHostObject = FindHostObject(pUnit))
        return pHostObject->m_kExport.m_bGoZCompatibleMesh;
    // A plug-in's own mesh (a framework mesh) has no faces the host knows of.
    return dynamic_cast<const KT::INamedHandle*>(pUnit) != nullptr;
}

uint64_t CStandinQuery::GetObjectGroupKey(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->GetObjectGroupKey", {DescribeObject(pObject)});
    CHostObject* pHostObject = FindHostObject(pObject);
    // An unknown handle gives 0, the same as an object whose key is 0.
    return pHostObject ? pHostObject->m_kExport.m_nGroupKey : 0;
}

bool CStandinQuery::IsObjectCovered(KT::CHandle* pFirst, KT::CHandle* pSecond)
{
    m_kLog.Record("Query()->IsObjectCovered", {DescribeObject(pFirst), DescribeObject(pSecond)});
    CHostObject* pHostObject = FindHostObject(pFirst);
    // Only the first object's set is asked, so the relation has a direction: swapping the
    // arguments can change the answer.
    return pHostObject && pHostObject->m_kExport.m_kCovers.count(FindHostObject(pSecond)) != 0;
}

KT::Result CStandinQuery::GetOwnerObject(KT::CHandle* pUnit, uint64_t& nOwner)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetOwnerObject", pUnit, r);
    // The address serves as the id that GetFaceCount turns back into a pointer, so it is only
    // meaningful while the object exists.
    if (pHostObject)
        nOwner = reinterpret_cast<uintptr_t>(pHostObject);
    return r;
}

KT::Result CStandinQuery::GetFaceCount(const KT::CArrayList<uint64_t>& kOwners, int32_t& nCount)
{
    QStringList kArguments;
    nCount = 0;
    for (uint64_t nOwner : kOwners) {
        const auto* pObject = reinterpret_cast<const CHostObject*>(static_cast<uintptr_t>(nOwner));
        // The id is just a number from the caller, so the scene must confirm the pointer before
        // anything is read through it. An unknown id is logged as "?" and adds no faces. Units of
        // 100 and 50 faces plus an unknown id give 150 and three logged arguments; an id listed
        // twice counts twice.
        const bool bKnown = m_kScene.Owns(pObject);
        kArguments.append(bKnown ? QString::fromStdWString(pObject->m_strName) : QString("?"));
        if (bKnown)
            nCount += pObject->m_kExport.m_nFaceCount;
    }
    // Recorded after the loop, because the loop collects the names that form the arguments.
    m_kLog.Record("Query()->GetFaceCount", kArguments);
    return KTS_OK;
}

KT::CHandle* CStandinQuery::GetAvatarBody(KT::CHandle* pCharacter)
{
    m_kLog.Record("Query()->GetAvatarBody", {DescribeObject(pCharacter)});
    CHostObject* pHostObject = FindHostObject(pCharacter);
    if (!pHostObject)
        return nullptr;
    // An object without a separate body stands for its own, so null means only an unknown handle.
    return pHostObject->m_kExport.m_pBody ? pHostObject->m_kExport.m_pBody : pHostObject;
}

KT::Result CStandinQuery::GetObjectTypeOfNodeType(QV::ENodeType eType, int32_t& nObjectType)
{
    m_kLog.Record("Query()->GetObjectTypeOfNodeType", {QString::number(static_cast<int32_t>(eType))});
    const auto& kTypes = m_kScene.m_kExport.m_kObjectTypeOfNodeType;
    const auto it = kTypes.find(static_cast<int32_t>(eType));
    // A node type missing from the scene's table gives 0 with KTS_OK, so the result code does not
    // tell whether it was found.
    nObjectType = it == kTypes.end() ? 0 : it->second;
    return KTS_OK;
}

KT::Result CStandinQuery::GetObjectState(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kState)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetObjectState", pObject, r);
    // An object with no state entries gives KTS_OK and leaves the list as it was.
    return pHostObject ? AppendAll(pHostObject->m_kExport.m_kState, kState) : r;
}

} // namespace standin
