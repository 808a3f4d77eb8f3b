#pragma once

#include "QVPluginQt/NodeType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {

// The host's character services: base names, morphs, eye elements, rigging.
class ICharacterService
{
public:
    virtual ~ICharacterService() = default;

    // Three fixed character generation names.
    virtual void GetBaseName0(std::wstring& strName) = 0;
    virtual void GetBaseName3(std::wstring& strName) = 0;
    virtual void GetBaseName6(std::wstring& strName) = 0;

    // Whether the character can be rigged automatically. KTE_INVALIDARG for an
    // unknown handle; the host's codes.
    virtual KT::Result CanAutoRig(KT::CHandle* pCharacter, bool& bCan) = 0;
    // Creates or re-fits the character's eye element of node type eType (50 eye
    // occlusion, 51 tearline). The host's codes.
    virtual KT::Result AdjustEyeElement(KT::CHandle* pCharacter, ENodeType eType) = 0;
    // Refresh the character's expression data after eye elements changed (45 after
    // the tearline, 46 and 51 after the eye occlusion). The host's codes.
    virtual KT::Result UpdateExpression45(KT::CHandle* pCharacter) = 0;
    virtual KT::Result UpdateExpression46(KT::CHandle* pCharacter) = 0;
    virtual KT::Result UpdateExpression51(KT::CHandle* pCharacter) = 0;

    // What the import run asks.
    //
    // Rebuilds the conform data of the character for the objects listed (nMode 0).
    virtual KT::Result RebuildConform(KT::CHandle* pCharacter, int32_t nMode,
                                      const KT::CArrayList<KT::CHandle*>& kObjects) = 0;
    // Rigs pObject of the character automatically; nKind 15 and the flags are the
    // host's, bBindPose says the character stands in its bind pose.
    virtual KT::Result AutoRig(KT::CHandle* pAvatar, KT::CHandle* pObject, int32_t nKind, bool bOption,
                               bool bBindPose) = 0;
    // Readies the character's rig after an import, rigged or not.
    virtual KT::Result PrepareAutoRig(KT::CHandle* pAvatar) = 0;
};

} // namespace QV
