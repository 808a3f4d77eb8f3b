#pragma once

#include "host/HostCallLog.h"
#include "host/HostScene.h"

#include "Quorvane/EditService.h"

namespace standin {

// Edit() of the stand-in host: renames and deletes in the scene, records every call.
class CStandinEdit : public QV::IEditService
{
public:
    CStandinEdit(CHostScene& kScene, CHostCallLog& kLog);

    // Sets the object's name; KTE_INVALIDARG for a handle that is not a scene object.
    KT::Result RenameObject(KT::CHandle* pObject, const std::wstring& strName, bool bUndo, bool bNotify) override;
    KT::Result SetTextureChannel(KT::CHandle* pImage, int32_t nChannel, bool bFirst, bool bSecond,
                                 bool bThird) override;
    // Empties the level-of-detail lists of the objects.
    KT::Result DeleteObjects(const KT::CArrayList<KT::CHandle*>& kObjects, bool bFirst, bool bSecond,
                             bool bThird) override;
    // Recorded only (StandinEditImport.cpp); ReplaceMesh answers the object's injected
    // "ReplaceMesh" failure, KTE_INVALIDARG for a handle that is not a stand-in object.
    KT::Result ReplaceMesh(KT::CHandle* pOwner, bool bOption) override;
    KT::Result SetMotionRange13(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                const KT::CVector3<float>& kScale, bool bFirst, bool bSecond) override;
    KT::Result SetMotionRange15(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                const KT::CVector3<float>& kScale, const KT::CQuaternion& kRotation, float fFactor,
                                bool bFirst, bool bSecond, bool bThird) override;
    // Recorded only; each answers the object's injected failure of its name and
    // KTE_INVALIDARG for an unknown handle.
    KT::Result UpdateObject(KT::CHandle* pObject) override;
    KT::Result UpdateExpression(KT::CHandle* pCharacter, int32_t nMode, bool bFirst, bool bSecond) override;

    // The import run's edits (StandinEditRun.cpp), each recorded; an object's injected
    // failure of the operation's name gives its code (the scene's for
    // CreateObjectFromGoZ), an unknown handle KTE_INVALIDARG.
    //
    // The flags and settings are recorded only.
    KT::Result MergeObjectsPrepare(const KT::CArrayList<KT::CHandle*>& kRest, KT::CHandle* pTarget,
                                   const QV::CMergeSettings& kSettings, bool bFirst, bool bSecond, bool bThird,
                                   bool bFourth) override;
    // Marks the prop merged into the target (m_kRun.m_pMergedInto); the target stays.
    KT::Result MergeObjects(KT::CHandle* pProp, KT::CHandle*& pTarget, bool bFirst, bool bSecond) override;
    KT::Result CreateObjectFromGoZ(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nKind) override;
    // Recorded only; null allowed.
    KT::Result ApplyImportedObject(KT::CHandle* pObject, KT::CHandle* pSettings, bool bOption) override;
    KT::Result SetMaterialImage(KT::CHandle* pObject, const KT::CArrayList<int32_t>& kIndices, bool bOption) override;
    KT::Result ApplyImageToMaterial(KT::CHandle* pTarget, int32_t nIndex, int32_t nChannel, float fValue,
                                    bool bOption) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
