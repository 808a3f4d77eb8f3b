#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

namespace QV {

// The host's view of one mesh object's data, reference-counted; handed out by
// UI()->Conform()->GetMeshDataAccess with one reference for the caller.
class IMeshDataAccess : public KT::CHandle
{
public:
    // The mesh data's element count as stored.
    virtual uint64_t GetCount() = 0;
    // The element count as measured now; a failure means the caller takes GetCount.
    virtual KT::Result QueryCount(uint64_t& nCount) = 0;
};

} // namespace QV
