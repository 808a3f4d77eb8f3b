#pragma once

#include <cstdint>

namespace KT {

// Interface of every reference-counted object. Host scene objects reach the
// plug-in as CHandle pointers; the plug-in hands them back and never frees one.
class CHandle
{
public:
    virtual ~CHandle() = default;
    // Adds one reference; returns the count after the change.
    virtual int32_t AddRef() = 0;
    // Drops one reference and destroys the object when none is left;
    // returns the count after the change.
    virtual int32_t Release() = 0;
};

} // namespace KT
