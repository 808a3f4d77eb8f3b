#pragma once

#include "host/HostScene.h"

#include "foundation/Result.h"

#include <string>

namespace standin {

// The stand-in's own character file (".qAvatar"), which File()->GetFileHandle loads:
// a JSON object in UTF-8,
//
//   { "format": "qAvatar", "version": 1,
//     "character": <object> }
//
// where <object> is an object of the scene description (SceneDescription.h) whose
// "nodeType" is a character's (1, 2 or 4; 4 when missing) and whose "objectType"
// defaults to 1. Its references ("owner", "units", ...) name objects of the file's
// character tree; in the scene a name resolves to its first object of that name.
//
// Adds the file's character, with its materials and sub-objects, to kScene and gives it
// in pCharacter (the scene's reference only). KTE_INVALIDDATA for text that is not such
// a file (another format or version, a description the scene reader refuses); nothing
// is added to the scene then, and *pstrError (may be null) says why.
KT::Result AvatarFromText(const std::string& strText, CHostScene& kScene, CHostObject*& pCharacter,
                          std::string* pstrError = nullptr);
// The same from a file (a path of this machine or in Windows form, mapped);
// KTE_FILENOTFOUND when it cannot be read.
KT::Result LoadAvatarFile(const std::wstring& strPath, CHostScene& kScene, CHostObject*& pCharacter,
                          std::string* pstrError = nullptr);

} // namespace standin
