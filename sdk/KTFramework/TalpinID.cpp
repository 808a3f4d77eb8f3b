/*
 * Hands out 64-bit ids from a rising counter and keeps the live ones in a set. Every access to
 * this shared state happens under its one mutex.
 */
#include "KTFramework/TalpinID.h"

#include <mutex>
#include <unordered_set>

namespace {

struct LiveIds
{
    std::mutex mutex;
    std::unordered_set<uint64_t> ids;
    uint64_t next = 1;
    uint64_t releases = 0;
};

// The state is built on the first call, so ids can be requested even while other static objects
// are being initialised.
LiveIds& GetLiveIds()
{
    static LiveIds s_kIds;
    return s_kIds;
}

} // namespace

uint64_t QueryUniqueID()
{
    LiveIds& kIds = GetLiveIds();
    std::lock_guard<std::mutex> lock(kIds.mutex);
    // A 64-bit counter does not wrap in practice; the loop keeps 0 and live ids out anyway.
    while (kIds.next == 0 || kIds.ids.count(kIds.next) != 0)
        ++kIds.next;
    // The counter does not step back on release: after 1 and 2 are handed out and 1 is released,
    // the next id is 3.
    const uint64_t nId = kIds.next++;
    kIds.ids.insert(nId);
    return nId;
}

void ReleaseUniqueID(uint64_t nId)
{
    LiveIds& kIds = GetLiveIds();
    std::lock_guard<std::mutex> lock(kIds.mutex);
    ++kIds.releases;
    kIds.ids.erase(nId);
}

bool IsUniqueIDLive(uint64_t nId)
{
    LiveIds& kIds = GetLiveIds();
    std::lock_guard<std::mutex> lock(kIds.mutex);
    return kIds.ids.count(nId) != 0;
}

uint64_t GetUniqueIDReleaseCount()
{
    LiveIds& kIds = GetLiveIds();
    std::lock_guard<std::mutex> lock(kIds.mutex);
    return kIds.releases;
}
