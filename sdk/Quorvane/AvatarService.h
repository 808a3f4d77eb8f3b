#pragma once

#include "Quorvane/AvatarObject.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {

// The host's services around the current character.
class IAvatarService
{
public:
    virtual ~IAvatarService() = default;

    // The current character's handle (lent), null when there is none.
    virtual KT::CHandle* GetCurrentAvatar() = 0;
    // Whether characters of the generation strGeneration are supported for the use
    // nUsage (the plug-in passes 4 for GoZ).
    virtual bool IsSupportedAvatar(const std::wstring& strGeneration, int32_t nUsage) = 0;

    // The current character's avatar object with one reference for the caller; null
    // when there is no current character.
    virtual IAvatarObject* GetCurrentAvatarRef() = 0;
    // Append the current character's teeth mesh names, and its body-part mesh names
    // for an EGozSplit mask.
    virtual KT::Result GetTeethMeshNames(KT::CArrayList<std::wstring>& kNames) = 0;
    virtual KT::Result GetSplitPartNames(KT::CArrayList<std::wstring>& kNames, int32_t nSplitMask) = 0;

    // Whether the returned files of kNames form the body group of the character
    // pAvatar under the split settings file (bFound). The host may reorder or change
    // the list; its first entry then represents the group. The host's code.
    virtual KT::Result GetGoZNameMap56(KT::CHandle* pAvatar, KT::CArrayList<std::wstring>& kNames, bool& bFound,
                                       const std::wstring& strSplitIniPath) = 0;
    // The same for the teeth group of the teeth object pTeeth; nKind is the host's
    // (plug-ins pass 2).
    virtual KT::Result GetGoZNameMap57(KT::CHandle* pTeeth, KT::CArrayList<std::wstring>& kNames, int32_t nKind,
                                       bool& bFound) = 0;

    // Brings the character up to date after an import.
    virtual KT::Result RefreshAvatar(KT::CHandle* pAvatar) = 0;
};

} // namespace QV
