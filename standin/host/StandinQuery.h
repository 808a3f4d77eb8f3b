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
    // The object's name; empty for a handle that is not a scene object.
    std::wstring HandleName(KT::CHandle* pObject) override;
    // strWanted when the list lacks it, else strWanted + "_" + the smallest number
    // from 1 that makes a name the list lacks.
    std::wstring GetUniqueName(const KT::CArrayList<std::wstring>& kTaken, const std::wstring& strWanted) override;
    // The object's m_pOwner, or the object itself; KTE_INVALIDARG for a handle that is
    // not a scene object.
    KT::Result GetOwnerObject(KT::CHandle* pObject, KT::CHandle*& pOwner) override;
    // The scene's host data folder for id 8, empty for other ids.
    std::wstring GetFolderPath(int32_t nFolderId) override;
    // The scene's project values in turn, starting over after the last.
    int32_t GetProjectInfo() override;
    // KTE_INVALIDARG for an object or material the scene does not know.
    KT::Result GetMaterialTexture(KT::CHandle* pObject, const std::wstring& strMaterial,
                                  KT::CHandle*& pMaterial) override;
    KT::Result GetMeshUvRange(KT::CHandle* pObject, KT::CHandle* pMaterial,
                              KT::CArrayList<KT::CArrayList<KT::CVector3<float>>>& kPoints) override;
    KT::Result GetMeshUvData(KT::CHandle* pObject, const std::wstring& strMaterial, int32_t& nIndex) override;
    // Channel 0 the diffuse image, 2 the normal image with the material's flag; other
    // channels have none.
    KT::Result GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, IGozImage*& pImage, bool& bNormalMap,
                                   bool bOption) override;
    KT::CHandle* GetWrinkleTexture(KT::CHandle* pOwner) override;
    // Opens or closes the progress display; m_bProgressOpens is the answer to opening.
    bool ShowProgress(bool bShow, int32_t nReserved, bool bOption) override;
    // The progress bar while the display is open, else null.
    KT::CProgress* GetProgress() override;
    KT::Result GetLodMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kMeshes) override;

    CHostProgress& GetProgressBar() { return m_kProgress; }
    bool m_bProgressOpens = true;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
    QWidget* m_pMainWindow;
    CHostProgress m_kProgress;
    bool m_bProgressShown = false;
    size_t m_nNextProjectInfo = 0;
};

} // namespace standin
