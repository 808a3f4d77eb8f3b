#pragma once

#include "foundation/Result.h"

namespace KT {

// The boundary of a public operation: runs fn and answers its result, or
// KTE_OUTOFMEMORY when it throws (running out of memory, or any other exception), so
// that no exception leaves the operation.
template <typename Fn>
Result Guarded(Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        return KTE_OUTOFMEMORY;
    }
}

} // namespace KT
