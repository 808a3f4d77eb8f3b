#pragma once

#include "foundation/Guarded.h"
#include "foundation/Result.h"

#include <cstdint>
#include <deque>

namespace KT {

class CControl;
class CSpatial;

// What the nodes of a world-update pass hand in (CSpatial::CollectForWorldUpdate): their
// parents, themselves and their controllers. Owned by the caller. While PushToFront is not
// 0 every push goes to the front of its queue instead of the back.
struct WorldUpdateCollector
{
    std::deque<CSpatial*> Parents;
    std::deque<CSpatial*> Objects;
    std::deque<CControl*> Controllers;
    int32_t PushToFront = 0;

    // Adds the pointer to the queue at the end PushToFront selects. KTE_OUTOFMEMORY.
    template <typename T>
    Result Push(std::deque<T*>& kQueue, T* pItem) noexcept
    {
        return Guarded([&] {
            if (PushToFront != 0)
                kQueue.push_front(pItem);
            else
                kQueue.push_back(pItem);
            return KTS_OK;
        });
    }
};

} // namespace KT
