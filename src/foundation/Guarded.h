#pragma once

#include "foundation/Result.h"

#include <cstddef>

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

// Resizes a standard container to nCount entries at the operation's boundary:
// KTE_OUTOFMEMORY when the allocation throws (the container keeps its entries), else
// KTS_OK.
template <typename C>
Result GuardedResize(C& kContainer, size_t nCount) noexcept
{
    return Guarded([&] {
        kContainer.resize(nCount);
        return KTS_OK;
    });
}

} // namespace KT
