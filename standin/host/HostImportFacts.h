#pragma once

#include "foundation/Result.h"

#include <cstdint>
#include <map>
#include <string>

namespace standin {

class CHostObject;

// What the stand-in host answers about one object when a return dialog asks. Failures
// of single operations are injected through CHostExportFacts::m_kFailures by the
// operation's name ("GetGeometryCount", "GetObjectsByType", "ReplaceMesh", ...).
struct CHostImportFacts
{
    // IsAvatarEditable and GetMotionInfo of a character.
    bool m_bAvatarEditable = true;
    bool m_bHasMotion = false;
    // UI()->Conform()->GetMeshDataAccess hands out no accessor; its QueryCount answer.
    // A returned file's object takes them from CStandinFile::m_kLoadedImport.
    bool m_bNoMeshDataAccess = false;
    KT::Result m_rQueryCount = KTS_OK;
    // GetTextureSize of the textures GetMaterialChannels makes for this material.
    uint64_t m_nTextureWidth = 0;
    uint64_t m_nTextureHeight = 0;
    // What GetWrinkleTexture answers for this owner before anything else (its
    // GetBaseModelName names the character template); null: the usual answer.
    CHostObject* m_pWrinkleObject = nullptr;
};

// What the stand-in host answers about its scene as a whole for the return dialogs.
struct CSceneImportFacts
{
    // ResolveGoZSplitNames: per split settings path, the expected count per part name.
    std::map<std::wstring, std::map<std::wstring, uint64_t>> m_kSplitCounts;
    // GetGoZNameMap56 and GetGoZNameMap57 confirm a group with a non-empty list
    // unless cleared.
    bool m_bBodyGroupFound = true;
    bool m_bTeethGroupFound = true;
    // GetTimelineInfo.
    int32_t m_nTimelineTime = 0;
    // Failures of scene-wide operations by name ("GetObjectsByType").
    std::map<std::string, KT::Result> m_kFailures;
};

} // namespace standin
