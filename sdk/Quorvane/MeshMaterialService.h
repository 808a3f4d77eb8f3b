#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <string>

namespace QV {

// The host's mesh material services.
class IMeshMaterialService
{
public:
    virtual ~IMeshMaterialService() = default;

    // Appends pObject's material names in the host's order.
    virtual KT::Result GetMaterials(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kMaterials) = 0;
};

} // namespace QV
