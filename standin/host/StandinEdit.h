#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/EditService.h"

namespace standin {

// Edit() of the stand-in host: renames and deletes in the scene, records every call.
class CStandinEdit : public QV::IEditService
{
public:
    explicit CStandinEdit(CHostCallLog& kLog);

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

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
