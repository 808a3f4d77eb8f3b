/*
 * Answers the host's query calls from plain fields of the scene and its objects. A method records
 * its call first, then casts the handle, so a call that ends in KTE_INVALIDARG, false or null is
 * in the log too. List results are appended to what the caller's list already holds. Two answers
 * depend on earlier calls: ShowProgress decides whether GetProgress hands out the bar, and
 * GetProjectInfo moves on to the next value each time.
 */
#include "host/StandinQuery.h"

#include <algorithm>
#include <string>
#include <utility>

namespace standin {

namespace {

// dynamic_cast turns both a null handle and a handle of another type into null, so callers need a
// single test for the two cases.
CHostObject* AsHostObject(KT::CHandle* pObject)
{
    return dynamic_cast<CHostObject*>(pObject);
}

// Adds a matching child before it descends into that child, and descends into children that do not
// match as well, so matches below them are found. With matching children A and C, and a matching B
// under A, the list gets A, B, C. The recursion has no other end than childless objects, so the
// child links must not form a cycle. A failed Add stops the whole walk and leaves the earlier
// entries in the list.
KT::Result AppendChildren(const CHostObject& kObject, QV::ENodeType eType, bool bRecursive,
                          KT::CArrayList<KT::CHandle*>& kChildren)
{
    for (CHostObject* pChild : kObject.m_kChildren) {
        if (pChild->m_eNodeType == eType) {
            KT_RETURN_IF_FAILED(kChildren.Add(pChild));
        }
        if (bRecursive) {
            KT_RETURN_IF_FAILED(AppendChildren(*pChild, eType, bRecursive, kChildren));
        }
    }
    return KTS_OK;
}

} // namespace

// The scene and the log are held by reference and must outlive this object. The progress bar gets
// the same log.
CStandinQuery::CStandinQuery(CHostScene& kScene, CHostCallLog& kLog, QWidget* pMainWindow)
    : m_kScene(kScene), m_kLog(kLog), m_pMainWindow(pMainWindow), m_kProgress(kLog)
{}

QWidget* CStandinQuery::GetMainWindow()
{
    m_kLog.Record("Query()->GetMainWindow");
    return m_pMainWindow;
}

KT::Result CStandinQuery::GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption)
{
    m_kLog.Record("Query()->GetPickedObjects", {bOption ? "true" : "false"});
    for (CHostObject* pObject : m_kScene.m_kSelection) {
        KT_RETURN_IF_FAILED(kObjects.Add(pObject));
    }
    return KTS_OK;
}

KT::Result CStandinQuery::GetObjectType(KT::CHandle* pObject, int32_t& nType)
{
    m_kLog.Record("Query()->GetObjectType", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    nType = pHostObject->m_nObjectType;
    return KTS_OK;
}

KT::Result CStandinQuery::GetNodeType(KT::CHandle* pObject, QV::ENodeType& eType)
{
    m_kLog.Record("Query()->GetNodeType", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    // The caller's eType is written only when the scripted result is a success; a scripted failure
    // leaves it unchanged.
    if (KTOK(pHostObject->m_rNodeTypeResult))
        eType = pHostObject->m_eNodeType;
    return pHostObject->m_rNodeTypeResult;
}

bool CStandinQuery::IsGoZSupportedObject(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->IsGoZSupportedObject", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    return pHostObject && pHostObject->m_bGoZSupported;
}

bool CStandinQuery::IsEditingExpression(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->IsEditingExpression", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    return pHostObject && pHostObject->m_bEditingExpression;
}

bool CStandinQuery::IsPlaying()
{
    m_kLog.Record("Query()->IsPlaying");
    return m_kScene.m_bPlaying;
}

KT::Result CStandinQuery::GetChildrenByNodeType(KT::CHandle* pObject, QV::ENodeType eType, bool bRecursive,
                                                KT::CArrayList<KT::CHandle*>& kChildren)
{
    m_kLog.Record("Query()->GetChildrenByNodeType",
                  {DescribeObject(pObject), QString::number(int32_t(eType)), bRecursive ? "true" : "false"});
    // Without an object the host lists the whole scene's objects of the node type.
    if (!pObject) {
        // bRecursive has no effect on this path, which filters the scene's object list directly.
        for (const CRefPtr<CHostObject>& pSceneObject : m_kScene.GetObjects()) {
            if (pSceneObject->m_eNodeType == eType)
                KT_RETURN_IF_FAILED(kChildren.Add(pSceneObject.Get()));
        }
        return KTS_OK;
    }
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    return AppendChildren(*pHostObject, eType, bRecursive, kChildren);
}

std::wstring CStandinQuery::GetUniqueName(const KT::CArrayList<std::wstring>& kTaken, const std::wstring& strWanted)
{
    m_kLog.Record("Query()->GetUniqueName", {QString::fromStdWString(strWanted)});
    const auto IsTaken = [&](const std::wstring& strName) {
        return std::find(kTaken.begin(), kTaken.end(), strName) != kTaken.end();
    };
    if (!IsTaken(strWanted))
        return strWanted;
    // The numbered names are all different and the list is finite, so the loop ends after at most
    // one try more than the list has entries. With "Hair" and "Hair_1" taken, "Hair" becomes
    // "Hair_2". A number already in the wanted name is not parsed: a taken "Hair_1" becomes
    // "Hair_1_1".
    for (int nNumber = 1;; ++nNumber) {
        std::wstring strName = strWanted + L"_" + std::to_wstring(nNumber);
        if (!IsTaken(strName))
            return strName;
    }
}

KT::Result CStandinQuery::GetOwnerObject(KT::CHandle* pObject, KT::CHandle*& pOwner)
{
    m_kLog.Record("Query()->GetOwnerObject", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    // On success the owner is never null, because an object without one is reported as its own
    // owner.
    pOwner = pHostObject->m_pOwnerObject ? pHostObject->m_pOwnerObject : pHostObject;
    return KTS_OK;
}

std::wstring CStandinQuery::GetFolderPath(int32_t nFolderId)
{
    m_kLog.Record("Query()->GetFolderPath", {QString::number(nFolderId)});
    if (nFolderId == 0)
        return m_kScene.m_kRun.m_strFolder0;
    return nFolderId == 8 ? m_kScene.m_strHostDataFolder : std::wstring();
}

int32_t CStandinQuery::GetProjectInfo()
{
    m_kLog.Record("Query()->GetProjectInfo");
    // An empty list has to return here, since the modulo below would divide by zero.
    if (m_kScene.m_kProjectInfo.empty())
        return 0;
    // The counter itself keeps growing and the modulo brings it into range: with three values,
    // four calls read the entries 0, 1, 2 and 0.
    const int32_t nValue = m_kScene.m_kProjectInfo[m_nNextProjectInfo % m_kScene.m_kProjectInfo.size()];
    ++m_nNextProjectInfo;
    return nValue;
}

KT::Result CStandinQuery::GetMaterialTexture(KT::CHandle* pObject, const std::wstring& strMaterial,
                                             KT::CHandle*& pMaterial)
{
    m_kLog.Record("Query()->GetMaterialTexture", {DescribeObject(pObject), QString::fromStdWString(strMaterial)});
    CHostObject* pHostObject = AsHostObject(pObject);
    // An unknown object and an unknown material name both end as null here, so one test rejects
    // either, and pMaterial keeps its old value.
    CHostMaterial* pHostMaterial = pHostObject ? pHostObject->FindMaterial(strMaterial) : nullptr;
    if (!pHostMaterial)
        return KTE_INVALIDARG;
    pMaterial = pHostMaterial;
    return KTS_OK;
}

KT::Result CStandinQuery::GetMeshUvData(KT::CHandle* pObject, const std::wstring& strMaterial, int32_t& nIndex)
{
    m_kLog.Record("Query()->GetMeshUvData", {DescribeObject(pObject), QString::fromStdWString(strMaterial)});
    CHostObject* pHostObject = AsHostObject(pObject);
    CHostMaterial* pHostMaterial = pHostObject ? pHostObject->FindMaterial(strMaterial) : nullptr;
    if (!pHostMaterial)
        return KTE_INVALIDARG;
    // The answer is the tile index stored on the material; the object only serves to find that
    // material by name.
    nIndex = pHostMaterial->m_nTileIndex;
    return KTS_OK;
}

KT::Result CStandinQuery::GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, IGozImage*& pImage,
                                              bool& bNormalMap, bool bOption)
{
    auto* pHostMaterial = dynamic_cast<CHostMaterial*>(pMaterial);
    m_kLog.Record("Query()->GetMaterialChannels",
                  {pHostMaterial ? QString::fromStdWString(pHostMaterial->m_strName) : "?", QString::number(nChannel),
                   bOption ? "true" : "false"});
    if (!pHostMaterial)
        return KTE_INVALIDARG;
    // Both outputs are reset before the channel is chosen, so channel 1, for example, succeeds
    // with a null image and a false flag. Callers must test the image as well as the result. No
    // reference is added for the image handed out.
    pImage = nullptr;
    bNormalMap = false;
    if (nChannel == 0) {
        pImage = pHostMaterial->m_pDiffuse.Get();
    } else if (nChannel == 2) {
        pImage = pHostMaterial->m_pNormal.Get();
        bNormalMap = pHostMaterial->m_bNormalMap;
    }
    return KTS_OK;
}

KT::CHandle* CStandinQuery::GetWrinkleTexture(KT::CHandle* pOwner)
{
    m_kLog.Record("Query()->GetWrinkleTexture", {DescribeObject(pOwner)});
    CHostObject* pHostObject = AsHostObject(pOwner);
    if (!pHostObject)
        return nullptr;
    // The order of these tests sets the priority: the import's object hides the wrinkle texture,
    // which in turn hides the diffuse image. A character with neither of the first two falls
    // through to null.
    if (pHostObject->m_kImport.m_pWrinkleObject)
        return pHostObject->m_kImport.m_pWrinkleObject;
    if (pHostObject->m_pWrinkleTexture)
        return pHostObject->m_pWrinkleTexture.Get();
    // Other objects than characters answer the diffuse image of their first material.
    if (pHostObject->m_eNodeType != QV::ENodeType::CHARACTER_STANDARD_SERIES && !pHostObject->m_kMaterials.empty())
        return pHostObject->m_kMaterials.front()->m_pDiffuse.Get();
    return nullptr;
}

bool CStandinQuery::ShowProgress(bool bShow, int32_t nReserved, bool bOption)
{
    m_kLog.Record("Query()->ShowProgress",
                  {bShow ? "true" : "false", QString::number(nReserved), bOption ? "true" : "false"});
    // Closing returns false by design, so the return value tells success from refusal only when
    // bShow is true.
    if (!bShow) {
        m_bProgressShown = false;
        return false;
    }
    // With m_bProgressOpens false the display stays closed and GetProgress answers null. A
    // successful opening resets the bar, also when it was already open, so no state of an earlier
    // run remains.
    m_bProgressShown = m_bProgressOpens;
    if (m_bProgressShown)
        m_kProgress.Reset();
    return m_bProgressShown;
}

KT::CProgress* CStandinQuery::GetProgress()
{
    m_kLog.Record("Query()->GetProgress");
    return m_bProgressShown ? &m_kProgress : nullptr;
}

KT::Result CStandinQuery::GetLodMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kMeshes)
{
    m_kLog.Record("Query()->GetLodMeshes", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    // An object without such meshes adds nothing and still gives KTS_OK.
    for (CHostObject* pMesh : pHostObject->m_kLodMeshes) {
        KT_RETURN_IF_FAILED(kMeshes.Add(pMesh));
    }
    return KTS_OK;
}

} // namespace standin
