/*
 * Draws 2000 ids from four threads at once, then checks on one thread that each id is live until
 * its release and that a repeated release is still counted.
 */
#include "KTFramework/TalpinID.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(TalpinID, HandsOutDistinctNonZeroIdsAcrossThreads)
{
    std::mutex kMutex;
    std::set<uint64_t> kIds;
    std::vector<std::thread> kThreads;
    for (int t = 0; t < 4; ++t) {
        kThreads.emplace_back([&] {
            // Each thread gathers its 500 ids without the lock, so calls to QueryUniqueID can
            // overlap; kMutex guards only the merge into kIds.
            std::vector<uint64_t> kMine;
            for (int i = 0; i < 500; ++i)
                kMine.push_back(QueryUniqueID());
            std::lock_guard<std::mutex> lock(kMutex);
            kIds.insert(kMine.begin(), kMine.end());
        });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(kIds.size(), 2000u);
    EXPECT_EQ(kIds.count(0), 0u);
    for (uint64_t nId : kIds) {
        EXPECT_TRUE(IsUniqueIDLive(nId));
        ReleaseUniqueID(nId);
        EXPECT_FALSE(IsUniqueIDLive(nId));
    }
    const uint64_t nReleases = GetUniqueIDReleaseCount();
    ReleaseUniqueID(*kIds.begin());
    EXPECT_EQ(GetUniqueIDReleaseCount(), nReleases + 1) << "a second release is recorded and changes nothing";
}

} // namespace
