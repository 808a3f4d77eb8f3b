#pragma once

#include "host/HostCallLog.h"
#include "host/HostProgress.h"
#include "host/HostScene.h"

#include "Quorvane/QueryService.h"

namespace standin {

// Query() of the stand-in host: answers from the scene, records every call.
class CStandinQuery : public QV::IQueryService
{
public:
    CStandinQuery(CHostScene& kScene, CHostCallLog& kLog, QWidget* pMainWindow);

    QWidget* GetMainWindow() override;
    KT::Result GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption) override;
    // KTE_INVALIDARG for a handle that is not a scene object.
    KT::Result GetObjectType(KT::CHandle* pObject, int32_t& nType) override;
    // The object's scripted node-type result; KTE_INVALIDARG as above.
    KT::Result GetNodeType(KT::CHandle* pObject, QV::ENodeType& eType) override;
    bool IsGoZSupportedObject(KT::CHandle* pObject) override;
    bool IsEditingExpression(KT::CHandle* pObject) override;
    bool IsPlaying() override;
    // Depth first, in child order; KTE_INVALIDARG as above.
    KT::Result GetChildrenByNodeType(KT::CHandle* pObject, QV::ENodeType eType, bool bRecursive,
                                     KT::CArrayList<KT::CHandle*>& kChildren) override;
    // strWanted when the list lacks it, else strWanted + "_" + the smallest number
    // from 1 that makes a name the list lacks.
    std::wstring GetUniqueName(const KT::CArrayList<std::wstring>& kTaken, const std::wstring& strWanted) override;
    // The object's m_pOwnerObject, or the object itself; KTE_INVALIDARG for a handle that is
    // not a scene object.
    KT::Result GetOwnerObject(KT::CHandle* pObject, KT::CHandle*& pOwner) override;
    // The scene's host data folder for id 8, its folder 0 for id 0, empty for other ids.
    std::wstring GetFolderPath(int32_t nFolderId) override;
    // The scene's project values in turn, starting over after the last.
    int32_t GetProjectInfo() override;
    // KTE_INVALIDARG for an object or material the scene does not know.
    KT::Result GetMaterialTexture(KT::CHandle* pObject, const std::wstring& strMaterial,
                                  KT::CHandle*& pMaterial) override;
    KT::Result GetMeshUvData(KT::CHandle* pObject, const std::wstring& strMaterial, int32_t& nIndex) override;
    // Channel 0 the diffuse image, 2 the normal image with the material's flag; other
    // channels have none.
    KT::Result GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, IGozImage*& pImage, bool& bNormalMap,
                                   bool bOption) override;
    // The owner's m_kImport.m_pWrinkleObject, else its wrinkle texture, else for an
    // object other than a character the diffuse image of its first material.
    KT::CHandle* GetWrinkleTexture(KT::CHandle* pOwner) override;
    // Opens or closes the progress display; m_bProgressOpens is the answer to opening.
    bool ShowProgress(bool bShow, int32_t nReserved, bool bOption) override;
    // The progress bar while the display is open, else null.
    KT::CProgress* GetProgress() override;
    KT::Result GetLodMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kMeshes) override;

    CHostProgress& GetProgressBar() { return m_kProgress; }
    bool m_bProgressOpens = true;

    // The export dialog's questions (HostExportFacts.h). Each records its call; a
    // handle that is not a scene object gives KTE_INVALIDARG (false, 0 or null where
    // there is no result), and an injected failure gives its code.
    KT::Result GetRelatedObject(KT::CHandle* pObject, int32_t nSelector, KT::CHandle*& pRelated) override;
    KT::Result GetAccessoryInfo(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits, bool bOption) override;
    KT::Result GetChildMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits) override;
    KT::Result GetUnitMaterials(KT::CHandle* pUnit, KT::CArrayList<KT::CHandle*>& kMaterials, bool bOption) override;
    // A texture object made for the call, with one reference for the caller.
    KT::Result GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, KT::CHandle*& pTexture, int32_t& nValue,
                                   bool bOption) override;
    KT::Result GetMaterialName(KT::CHandle* pMaterial, std::wstring& strName) override;
    // A plug-in's own object that implements KT::INamedHandle (a framework mesh of the
    // auto-test) gives its own name; other handles that are not scene objects are unnamed.
    std::wstring HandleName(KT::CHandle* pObject) override;
    KT::Result GetBaseModelName(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kNames) override;
    KT::Result GetMeshUvRange(KT::CHandle* pUnit, KT::CHandle* pMaterial,
                              KT::CArrayList<KT::CArrayList<KT::CVector3<float>>>& kUvs) override;
    // True for a plug-in's own KT::INamedHandle object, which has no faces the host
    // knows of.
    bool IsGoZCompatibleMesh(KT::CHandle* pUnit) override;
    uint64_t GetObjectGroupKey(KT::CHandle* pObject) override;
    bool IsObjectCovered(KT::CHandle* pFirst, KT::CHandle* pSecond) override;
    // The owner id is the unit's address; GetFaceCount adds the face counts of the
    // units whose ids it is given.
    KT::Result GetOwnerObject(KT::CHandle* pUnit, uint64_t& nOwner) override;
    KT::Result GetFaceCount(const KT::CArrayList<uint64_t>& kOwners, int32_t& nCount) override;
    KT::CHandle* GetAvatarBody(KT::CHandle* pCharacter) override;
    KT::Result GetObjectTypeOfNodeType(QV::ENodeType eType, int32_t& nObjectType) override;
    KT::Result GetObjectState(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kState) override;

    // The return dialogs' questions (StandinQueryImport.cpp). Each records its call; a
    // handle that is not a scene object (or a loaded GoZ mesh) gives KTE_INVALIDARG,
    // and an injected failure gives its code.
    //
    // The character's m_kImport.m_bAvatarEditable.
    bool IsAvatarEditable(KT::CHandle* pAvatar) override;
    // The scene's counts for the settings path, for every part name it lists.
    KT::Result ResolveGoZSplitNames(KT::CHandle* pAvatar, QV::CGoZSplitCounts& kCounts, int32_t nSplitMask,
                                    const std::wstring& strSplitIniPath) override;
    // The vertex count of the object's GoZ mesh.
    KT::Result GetGeometryCount(KT::CHandle* pMesh, uint32_t& nCount) override;
    // The scene's objects of the object type, in creation order.
    KT::Result GetObjectsByType(int32_t nScope, int32_t nObjectType, bool bOption,
                                KT::CArrayList<KT::CHandle*>& kObjects) override;
    // The "data" line of a stand-in motion file (StandinFile.h); 0 when unreadable.
    QV::EMotionPlusData GetMotionFileDataType(const std::wstring& strPath) override;
    int32_t GetTimelineInfo() override;
    bool GetMotionInfo(KT::CHandle* pAvatar) override;
    // The size the texture's material gave it (CHostImportFacts).
    KT::Result GetTextureSize(KT::CHandle* pTexture, uint64_t& nWidth, uint64_t& nHeight) override;

    // The import run's questions (StandinQueryRun.cpp), each recorded; an object's
    // injected failure gives its code, an unknown handle KTE_INVALIDARG.
    //
    // The object's m_kRun.m_nOrder.
    KT::Result GetObjectOrder(KT::CHandle* pObject, uint32_t& nOrder) override;
    // The scene's m_kRun.m_pLastImported.
    KT::CHandle* GetLastImportedObject() override;
    // The scene's m_kRun.m_nMotionEndTime.
    KT::Result GetMotionEndTime(KT::CHandle* pAvatar, int32_t& nEndTime) override;

    // The import dialogs' questions (StandinQueryDialog.cpp).
    //
    // The object's name.
    std::wstring GetMeshNameById(KT::CHandle* pMesh) override;
    // The nearest object from pOwner up its parents that has a generation (a
    // character); null when there is none. The owner's injected "GetEyeElement"
    // failure; KTE_INVALIDARG for an unknown handle.
    KT::Result GetEyeElement(KT::CHandle* pOwner, KT::CHandle*& pElement) override;
    // The generation of the character GetEyeElement handed out; empty for null.
    std::wstring GetEyeElementState(KT::CHandle* pElement) override;
    // GetChildrenByNodeType, recursive.
    KT::Result GetSubObjects(KT::CHandle* pObject, QV::ENodeType eType, int32_t nOption,
                             KT::CArrayList<KT::CHandle*>& kObjects) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
    QWidget* m_pMainWindow;
    CHostProgress m_kProgress;
    bool m_bProgressShown = false;
    size_t m_nNextProjectInfo = 0;
};

} // namespace standin
