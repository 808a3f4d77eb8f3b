#pragma once

#include "QVPluginQt/NodeType.h"
#include "QVPluginQt/SaveFileOption.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Progress.h"
#include "foundation/Result.h"
#include "foundation/Vector3.h"

#include <cstdint>
#include <string>
#include <utility>

class IGozImage;
class QWidget;

namespace QV {

// Expected counts per body-part mesh name of a split settings file: the pair's second
// member is the count, the first is the host's.
using CGoZSplitCounts = KT::CMap<std::wstring, std::pair<uint64_t, uint64_t>>;

// The host's questions about its scene and state. Handles are the host's and are
// lent, not referenced, unless an operation says otherwise.
class IQueryService
{
public:
    virtual ~IQueryService() = default;

    // Folder ids of GetFolderPath: the folder the pose motion of a return is saved in,
    // and the host data folder.
    static constexpr int32_t FOLDER_RETURN_MOTION = 0;
    static constexpr int32_t FOLDER_HOST_DATA = 8;

    // The host's main window; the parent of plug-in dialogs.
    virtual QWidget* GetMainWindow() = 0;
    // Appends the selected objects to kObjects in selection order. The plug-in always
    // passes bOption true; its meaning is the host's.
    virtual KT::Result GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption) = 0;
    // The host's object type of pObject.
    virtual KT::Result GetObjectType(KT::CHandle* pObject, int32_t& nType) = 0;
    virtual KT::Result GetNodeType(KT::CHandle* pObject, ENodeType& eType) = 0;
    // Whether GoZ may take pObject.
    virtual bool IsGoZSupportedObject(KT::CHandle* pObject) = 0;
    // Whether the character pObject is in blend-shape (expression) editing mode.
    virtual bool IsEditingExpression(KT::CHandle* pObject) = 0;
    // Whether the timeline is playing.
    virtual bool IsPlaying() = 0;
    // Appends pObject's sub-objects of node type eType to kChildren, all levels down
    // when bRecursive.
    virtual KT::Result GetChildrenByNodeType(KT::CHandle* pObject, ENodeType eType, bool bRecursive,
                                             KT::CArrayList<KT::CHandle*>& kChildren) = 0;

    // What the export dialog asks about the objects it sends.
    //
    // The object that nSelector relates to pObject (0: the object a picked object
    // stands for, 2: its owner); null when there is none.
    virtual KT::Result GetRelatedObject(KT::CHandle* pObject, int32_t nSelector, KT::CHandle*& pRelated) = 0;
    // Append the export units of an accessory (node type 6) or of any other object.
    virtual KT::Result GetAccessoryInfo(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits, bool bOption) = 0;
    virtual KT::Result GetChildMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits) = 0;
    // Appends the materials of a unit in the host's material order.
    virtual KT::Result GetUnitMaterials(KT::CHandle* pUnit, KT::CArrayList<KT::CHandle*>& kMaterials, bool bOption) = 0;
    // The texture of channel nChannel (0 diffuse) of pMaterial, with one reference for
    // the caller, or null; nValue is the channel's second value.
    virtual KT::Result GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, KT::CHandle*& pTexture,
                                           int32_t& nValue, bool bOption) = 0;
    virtual KT::Result GetMaterialName(KT::CHandle* pMaterial, std::wstring& strName) = 0;
    // The object's name in the host; for a plug-in's own object that implements
    // KT::INamedHandle (KTFramework/NamedHandle.h), the name it gives; empty for an
    // unknown handle.
    virtual std::wstring HandleName(KT::CHandle* pObject) = 0;
    // Appends the base-model (template) names of a character.
    virtual KT::Result GetBaseModelName(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kNames) = 0;
    // Appends the UV coordinates (u, v, w) of pUnit under pMaterial, one list per part.
    virtual KT::Result GetMeshUvRange(KT::CHandle* pUnit, KT::CHandle* pMaterial,
                                      KT::CArrayList<KT::CArrayList<KT::CVector3<float>>>& kUvs) = 0;
    // Whether GoZ takes the unit's faces (none with more than four sides).
    virtual bool IsGoZCompatibleMesh(KT::CHandle* pUnit) = 0;
    // Picked objects with one key are exported as one group.
    virtual uint64_t GetObjectGroupKey(KT::CHandle* pObject) = 0;
    // Whether exporting pFirst already exports pSecond.
    virtual bool IsObjectCovered(KT::CHandle* pFirst, KT::CHandle* pSecond) = 0;
    // The host's id of the mesh owner of pUnit, for GetFaceCount.
    virtual KT::Result GetOwnerObject(KT::CHandle* pUnit, uint64_t& nOwner) = 0;
    // The number of faces of the owners listed.
    virtual KT::Result GetFaceCount(const KT::CArrayList<uint64_t>& kOwners, int32_t& nCount) = 0;
    // The body object of a character; null for none.
    virtual KT::CHandle* GetAvatarBody(KT::CHandle* pCharacter) = 0;
    // The host's object kind of a node type.
    virtual KT::Result GetObjectTypeOfNodeType(ENodeType eType, int32_t& nObjectType) = 0;
    // Appends the state objects of pObject (the first carries its material image).
    virtual KT::Result GetObjectState(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kState) = 0;

    // What the export run asks.
    //
    // A name formed from strWanted that occurs nowhere in kTaken.
    virtual std::wstring GetUniqueName(const KT::CArrayList<std::wstring>& kTaken, const std::wstring& strWanted) = 0;
    // The host object that renames and texture queries of pObject apply to (lent);
    // null when there is none.
    virtual KT::Result GetOwnerObject(KT::CHandle* pObject, KT::CHandle*& pOwner) = 0;
    // The host folder of the id, ending in a separator (FOLDER_RETURN_MOTION: where the
    // pose motion of a return is saved; FOLDER_HOST_DATA: the host data folder).
    virtual std::wstring GetFolderPath(int32_t nFolderId) = 0;
    // A value of the current project that the motion save takes as a range bound.
    virtual int32_t GetProjectInfo() = 0;
    // The handle of pObject's material strMaterial (lent).
    virtual KT::Result GetMaterialTexture(KT::CHandle* pObject, const std::wstring& strMaterial,
                                          KT::CHandle*& pMaterial) = 0;
    // The tile index of pObject's material: nIndex % 10 its column, nIndex / 10 its row.
    virtual KT::Result GetMeshUvData(KT::CHandle* pObject, const std::wstring& strMaterial, int32_t& nIndex) = 0;
    // The image of channel nChannel (0 diffuse, 2 normal) of the material, lent (null
    // when the channel has none), and whether the channel holds a normal map.
    virtual KT::Result GetMaterialChannels(KT::CHandle* pMaterial, int32_t nChannel, IGozImage*& pImage,
                                           bool& bNormalMap, bool bOption) = 0;
    // The wrinkle texture of the character's owner handle (lent), null when none.
    virtual KT::CHandle* GetWrinkleTexture(KT::CHandle* pOwner) = 0;
    // Opens (bShow) or closes the host's progress display; true when it was opened.
    virtual bool ShowProgress(bool bShow, int32_t nReserved, bool bOption) = 0;
    // The host's progress object; null when none is shown.
    virtual KT::CProgress* GetProgress() = 0;
    // Appends the level-of-detail meshes of pObject.
    virtual KT::Result GetLodMeshes(KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kMeshes) = 0;

    // What the return dialogs ask.
    //
    // Whether the body-split settings file of the character may be chosen.
    virtual bool IsAvatarEditable(KT::CHandle* pAvatar) = 0;
    // Fills kCounts (part mesh name -> {host's value, expected count}) for the body
    // parts of nSplitMask from the split settings file. The host's code.
    virtual KT::Result ResolveGoZSplitNames(KT::CHandle* pAvatar, CGoZSplitCounts& kCounts, int32_t nSplitMask,
                                            const std::wstring& strSplitIniPath) = 0;
    // A count of the mesh object's geometry (a scene mesh or a loaded GoZ file); equal
    // counts mean one can replace the other. KTE_INVALIDARG for an unknown object.
    virtual KT::Result GetGeometryCount(KT::CHandle* pMesh, uint32_t& nCount) = 0;
    // Appends the scene objects of object type nObjectType, in scene order (lent);
    // nScope and bOption are the host's (plug-ins pass 0 and true).
    virtual KT::Result GetObjectsByType(int32_t nScope, int32_t nObjectType, bool bOption,
                                        KT::CArrayList<KT::CHandle*>& kObjects) = 0;
    // The kind of data a motion file holds; 0 when it cannot be read.
    virtual EMotionPlusData GetMotionFileDataType(const std::wstring& strPath) = 0;
    // The timeline's current time.
    virtual int32_t GetTimelineInfo() = 0;
    // Whether the character already has motion data.
    virtual bool GetMotionInfo(KT::CHandle* pAvatar) = 0;
    // The pixel size of a texture handle (GetMaterialChannels). KTE_INVALIDARG for an
    // unknown handle.
    virtual KT::Result GetTextureSize(KT::CHandle* pTexture, uint64_t& nWidth, uint64_t& nHeight) = 0;

    // What the import run asks.
    //
    // The order value of a prop (its place among the scene's props). The host's code
    // when it has none for the object.
    virtual KT::Result GetObjectOrder(KT::CHandle* pObject, uint32_t& nOrder) = 0;
    // The object the last ImportObject or ImportProp made (lent); null when none.
    virtual KT::CHandle* GetLastImportedObject() = 0;
    // The end time of the character's current motion.
    virtual KT::Result GetMotionEndTime(KT::CHandle* pAvatar, int32_t& nEndTime) = 0;

    // What the import dialogs ask about characters and their meshes.
    //
    // The name of the mesh pMesh (a handle GetChildMeshes handed out); empty for an
    // unknown handle.
    virtual std::wstring GetMeshNameById(KT::CHandle* pMesh) = 0;
    // The character object that the owner object pOwner belongs to (lent); null when
    // it belongs to none. KTE_INVALIDARG for an unknown handle.
    virtual KT::Result GetEyeElement(KT::CHandle* pOwner, KT::CHandle*& pElement) = 0;
    // The generation (base) name of what GetEyeElement handed out, compared with the
    // character service's base names; empty for none.
    virtual std::wstring GetEyeElementState(KT::CHandle* pElement) = 0;
    // Appends the sub-objects of node type eType of pObject, all levels down; nOption
    // is the host's (plug-ins pass 0). KTE_INVALIDARG for an unknown handle.
    virtual KT::Result GetSubObjects(KT::CHandle* pObject, ENodeType eType, int32_t nOption,
                                     KT::CArrayList<KT::CHandle*>& kObjects) = 0;
};

} // namespace QV
