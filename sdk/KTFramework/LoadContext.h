#pragma once

#include "foundation/Containers.h"

#include <cstdint>

namespace KT {

// Bookkeeping that the host hands to the load operations beside the object stream.
// Load appends every saved object id it reads to ids, in reading order; ResolveReferences
// takes them back from readIndex on, in the same order. One context may serve a whole file
// as long as the objects are resolved in the order they were loaded, from read index 0.
struct LoadContext
{
    uint64_t readIndex = 0;
    CArrayList<uint64_t> ids;
};

} // namespace KT
