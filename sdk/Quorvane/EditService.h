#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Quaternion.h"
#include "foundation/Result.h"
#include "foundation/Vector3.h"

#include <cstdint>
#include <string>

namespace QV {

// The settings of a prop merge, read by the host by layout.
struct CMergeSettings
{
    int32_t m_nMode = 0;
    bool m_abOptions[5] = {true, true, true, true, true};
};

// The host's object editing: rename, delete, update, merge, create.
class IEditService
{
public:
    virtual ~IEditService() = default;

    // Renames pObject; bUndo and bNotify are the host's (the plug-in passes true).
    virtual KT::Result RenameObject(KT::CHandle* pObject, const std::wstring& strName, bool bUndo, bool bNotify) = 0;
    // Makes the image handle its material's normal channel texture; the flags are the
    // host's (the plug-in passes 0, true, false, false).
    virtual KT::Result SetTextureChannel(KT::CHandle* pImage, int32_t nChannel, bool bFirst, bool bSecond,
                                         bool bThird) = 0;
    // Deletes the objects' level-of-detail meshes; the flags are the host's.
    virtual KT::Result DeleteObjects(const KT::CArrayList<KT::CHandle*>& kObjects, bool bFirst, bool bSecond,
                                     bool bThird) = 0;

    // Prepares an object of object type 19 for a mesh update; bOption is the host's
    // (plug-ins pass true).
    virtual KT::Result ReplaceMesh(KT::CHandle* pOwner, bool bOption) = 0;
    // Set the motion range of the objects at time nTime before a motion loads; the
    // vectors, the rotation, the factor and the flags are the host's (the plug-in
    // passes zero offsets, unit scale, the identity rotation, 1 and true flags).
    virtual KT::Result SetMotionRange13(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                        const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                        const KT::CVector3<float>& kScale, bool bFirst, bool bSecond) = 0;
    virtual KT::Result SetMotionRange15(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nTime,
                                        const KT::CVector3<float>& kFirst, const KT::CVector3<float>& kSecond,
                                        const KT::CVector3<float>& kScale, const KT::CQuaternion& kRotation,
                                        float fFactor, bool bFirst, bool bSecond, bool bThird) = 0;

    // What the import run asks.
    //
    // Prepares merging the props of kRest into pTarget with the settings; the four
    // flags are the host's (the plug-in passes false, false, false, true).
    virtual KT::Result MergeObjectsPrepare(const KT::CArrayList<KT::CHandle*>& kRest, KT::CHandle* pTarget,
                                           const CMergeSettings& kSettings, bool bFirst, bool bSecond, bool bThird,
                                           bool bFourth) = 0;
    // Merges pProp into pTarget; the host may hand a new target back in pTarget. The
    // flags are the host's (the plug-in passes false, true).
    virtual KT::Result MergeObjects(KT::CHandle* pProp, KT::CHandle*& pTarget, bool bFirst, bool bSecond) = 0;
    // Makes the objects the import created from one group of returned files into
    // scene objects of kind nKind (the plug-in passes 6).
    virtual KT::Result CreateObjectFromGoZ(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nKind) = 0;
    // Applies the host's import settings to an imported object (null allowed).
    virtual KT::Result ApplyImportedObject(KT::CHandle* pObject, KT::CHandle* pSettings, bool bOption) = 0;
    // Makes the materials of the indices of pObject take images. bOption is the host's.
    virtual KT::Result SetMaterialImage(KT::CHandle* pObject, const KT::CArrayList<int32_t>& kIndices,
                                        bool bOption) = 0;
    // Applies the channel image of material nIndex of pTarget with the channel's
    // default value.
    virtual KT::Result ApplyImageToMaterial(KT::CHandle* pTarget, int32_t nIndex, int32_t nChannel, float fValue,
                                            bool bOption) = 0;
    // Takes in the changes made to pObject's meshes (after a mesh import). The host's
    // codes; KTE_INVALIDARG for an unknown handle.
    virtual KT::Result UpdateObject(KT::CHandle* pObject) = 0;
    // Turns the updated meshes of the character into expression data; nMode and the
    // flags are the host's (the plug-in passes 1, false, true).
    virtual KT::Result UpdateExpression(KT::CHandle* pCharacter, int32_t nMode, bool bFirst, bool bSecond) = 0;
};

} // namespace QV
