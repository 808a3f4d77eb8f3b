#pragma once

#include "host/HostScene.h"

#include "foundation/Result.h"

#include <QString>

#include <string>

namespace standin {

// Builds a stand-in scene from a small JSON description. Every member is optional:
//
//   { "supportedGenerations": ["G3Plus"],          generations GoZ supports
//     "baseNames": {"0": "G1", "3": "G3", "6": "G3Plus"},   Character()->GetBaseName0/3/6
//     "objectTypeOfNodeType": {"4": 1},             Query()->GetObjectTypeOfNodeType
//     "currentAvatar": "Kaylee",                     the current character
//     "avatarObjectName": "Kaylee",                  name of its avatar object
//     "teethMeshNames": ["FG_Base_Upper_Teeth"],
//     "splitPartNames": {"1024": ["FG_Base_Body"]},  part names by split mask
//     "objects": [ <object>, ... ],
//     "selection": ["Kaylee", "Chair"] }
//
// An object: { "name", "objectType" (0), "nodeType" (0), "generation", "baseModel"
// (list), "faces", "groupKey", "goZCompatible" (true), "noUnits" (false),
// "materials": [{"name", "diffuse" (true), "normal" (false), "failures"}] (each a
// scene object),
// "uvs": [[[u, v, w], ...], ...], "materialImage": {"attached", "flag"},
// "failures": {"<operation>": <negative code>} (also "GetNodeType" and
// "GetCharacterGeneration"), "children": [<object>, ...] (its
// sub-objects), and references to other objects by name: "units", "covers", "state"
// (lists), "owner", "represents", "body" }.
//
// KTE_INVALIDDATA for text that is not such a description (not JSON, a member of the
// wrong type, a number beyond the range of its member or a fraction where a whole
// number belongs, a reference to a name that no object has); the scene may then hold
// part of the objects, and *pstrError (may be null) says why, naming the member.
KT::Result BuildSceneFromJson(const std::string& strJson, CHostScene& kScene, std::string* pstrError = nullptr);
// The same from a file of this machine; KTE_FILENOTFOUND when it cannot be read.
KT::Result LoadSceneFile(const QString& strPath, CHostScene& kScene, std::string* pstrError = nullptr);

} // namespace standin
