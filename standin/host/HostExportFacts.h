#pragma once

#include "foundation/Result.h"
#include "foundation/Vector3.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace standin {

class CHostObject;

// What the stand-in host answers about one object when the export dialog asks: its
// relations, export units, materials, UVs, base model and face count. Every answer
// can be set; an entry of m_kFailures makes the operation of that name (for example
// "GetUnitMaterials") fail with its code for this object.
struct CHostExportFacts
{
    // GetRelatedObject: selector 0 (null means the object itself) and 2 (the owner).
    CHostObject* m_pRepresented = nullptr;
    CHostObject* m_pOwner = nullptr;
    // GetChildMeshes / GetAccessoryInfo: the units; the object itself unless units are
    // given or m_bNoUnits.
    std::vector<CHostObject*> m_kUnits;
    bool m_bNoUnits = false;
    // GetUnitMaterials of a unit.
    std::vector<CHostObject*> m_kMaterials;
    // Of a material: whether it has a diffuse (channel 0) and a normal texture.
    bool m_bDiffuseTexture = true;
    bool m_bNormalTexture = false;
    // GetMeshUvRange of a unit, for any of its materials.
    std::vector<std::vector<KT::CVector3<float>>> m_kUvs;
    bool m_bGoZCompatibleMesh = true;
    std::vector<std::wstring> m_kBaseModelNames;
    uint64_t m_nGroupKey = 0;
    // IsObjectCovered(this, other): true for the objects listed.
    std::set<CHostObject*> m_kCovers;
    int32_t m_nFaceCount = 0;
    // GetAvatarBody of a character; null means the character itself.
    CHostObject* m_pBody = nullptr;
    // GetObjectState, then the material image of its first object: whether there is
    // one, whether it has an attached object, and that object's flag.
    std::vector<CHostObject*> m_kState;
    bool m_bMaterialImage = false;
    bool m_bAttachedObject = false;
    bool m_bWrinkleFlag = false;

    std::map<std::string, KT::Result> m_kFailures;

    // The injected failure of an operation, KTS_OK when none.
    KT::Result FailureOf(const std::string& strOperation) const
    {
        const auto it = m_kFailures.find(strOperation);
        return it == m_kFailures.end() ? KTS_OK : it->second;
    }
};

// What the stand-in host answers about its scene as a whole for the export dialog.
struct CSceneExportFacts
{
    // GetObjectTypeOfNodeType; a node type not listed gives 0.
    std::map<int32_t, int32_t> m_kObjectTypeOfNodeType;
    // Character()->GetBaseName0, 3 and 6.
    std::wstring m_strBaseName0;
    std::wstring m_strBaseName3;
    std::wstring m_strBaseName6;
    // The name of the current character's avatar object (GetCurrentAvatarRef).
    std::wstring m_strAvatarObjectName;
    // Avatar()->GetTeethMeshNames and GetSplitPartNames (by mask; a mask not listed
    // gives no names), with their results.
    std::vector<std::wstring> m_kTeethMeshNames;
    std::map<int32_t, std::vector<std::wstring>> m_kSplitPartNames;
    KT::Result m_rTeethMeshNames = KTS_OK;
    KT::Result m_rSplitPartNames = KTS_OK;
    // UI()->CanRunCommand.
    bool m_bCanRunCommand = true;
};

} // namespace standin
