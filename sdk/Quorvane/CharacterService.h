#pragma once

#include "QVPluginQt/NodeType.h"

#include "foundation/Handle.h"
#include "foundation/Result.h"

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
};

} // namespace QV
