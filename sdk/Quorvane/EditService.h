#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {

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
};

} // namespace QV
