#include "framework/WorldUpdate.h"

#include "framework/NerithInternalSettings.h"
#include "framework/ParallelWorldRTSBody.h"
#include "framework/Spatial.h"
#include "win32/TickCount.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <string>
#include <vector>

using KT::CNerithInternalSettings;
using KT::CParallelWorldRTSBody;
using KT::GetNerithInternalSettings;
using KT::Result;

namespace {

// The items of one level, in list order.
using LevelItems = std::vector<const WorldUpdateItem*>;

// The items of every level as arrays, since TBB splits a random-access range into blocks,
// whereas over a list's own iterators it hands out the items one at a time. The lists are
// walked all at once before the first level starts, one task per level: walking each list
// between two levels would leave the workers idle for as long as the walk takes. Throws
// std::bad_alloc.
std::vector<LevelItems> IndexLevels(const WorldUpdateLevelMap& kLevels)
{
    std::vector<const std::list<WorldUpdateItem>*> kLists;
    kLists.reserve(kLevels.size());
    for (const auto& kLevel : kLevels)
        kLists.push_back(&kLevel.second);
    std::vector<LevelItems> kIndex(kLists.size());
    tbb::parallel_for(size_t(0), kLists.size(), [&](size_t nLevel) {
        LevelItems& kItems = kIndex[nLevel];
        kItems.reserve(kLists[nLevel]->size());
        for (const WorldUpdateItem& kItem : *kLists[nLevel])
            kItems.push_back(&kItem);
    });
    return kIndex;
}

// Returns when every item of the level is done.
void RunParallel(const LevelItems& kItems, const CParallelWorldRTSBody& kBody)
{
    tbb::parallel_for(tbb::blocked_range<size_t>(0, kItems.size()),
                      [&kItems, kBody](const tbb::blocked_range<size_t>& kRange) {
                          for (size_t i = kRange.begin(); i != kRange.end(); ++i)
                              boost::apply_visitor(kBody, *kItems[i]);
                      });
}

// "Level : <level>, elapsed : <ms>, count :<items>" and a line feed, numbers in plain decimal.
void LogLevelLine(CNerithInternalSettings& kSettings, int32_t nLevel, uint32_t nElapsed, size_t nCount) noexcept
{
    try {
        kSettings.AppendUpdateLogLine(L"Level : " + std::to_wstring(nLevel) + L", elapsed : " +
                                      std::to_wstring(nElapsed) + L", count :" + std::to_wstring(nCount) + L"\n");
    } catch (...) {
        // The line is lost; the update goes on.
    }
}

// One pass over the levels, run on the TBB pool with bParallel; with bTimed the per-level
// log is written and the print flags are cleared at the end. Stops after the first level
// in which an object failed.
Result RunLevels(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce, bool bParallel, bool bTimed)
{
    CNerithInternalSettings& kSettings = GetNerithInternalSettings();
    std::atomic<int32_t> nFirstFailure{0};
    const CParallelWorldRTSBody kBody(nTime, bForce, &nFirstFailure);
    uint32_t nStart = bTimed ? GetTickCount() : 0;
    std::vector<LevelItems> kIndex;
    try {
        if (bParallel)
            kIndex = IndexLevels(kLevels);
    } catch (...) {
        nFirstFailure.store(KTE_OUTOFMEMORY.code);
    }
    size_t nLevel = 0;
    for (auto it = kLevels.begin(); it != kLevels.end() && nFirstFailure.load() == 0; ++it, ++nLevel) {
        if (bTimed && kSettings.PrintUpdateLevel) {
            const uint32_t nNow = GetTickCount();
            LogLevelLine(kSettings, it->first, nNow - nStart, it->second.size());
            nStart = nNow;
        }
        if (!bParallel) {
            for (const WorldUpdateItem& kItem : it->second)
                boost::apply_visitor(kBody, kItem);
            continue;
        }
        try {
            RunParallel(kIndex[nLevel], kBody);
        } catch (...) {
            // The steps catch their own exceptions; this is the task pool failing.
            int32_t nNone = 0;
            nFirstFailure.compare_exchange_strong(nNone, KTE_OUTOFMEMORY.code);
        }
    }
    if (bTimed) {
        kSettings.PrintUpdateLevel = false;
        kSettings.PrintUpdateOrder = false;
    }
    const int32_t nFailure = nFirstFailure.load();
    return nFailure != 0 ? Result(nFailure) : KTS_OK;
}

} // namespace

KT::CStartupInstance<WorldUpdateBody> g_kWorldUpdateFunction;

WorldUpdateBody& GetWorldUpdateFunction()
{
    return g_kWorldUpdateFunction.Get();
}

void SetWorldUpdateStrategy(bool bUseTbb, bool bLogged)
{
    WorldUpdateBody& kFunction = GetWorldUpdateFunction();
    kFunction = nullptr;
    if (bUseTbb)
        kFunction = bLogged ? WorldRtsUpdateParallelTimed : WorldRtsUpdateParallel;
    else
        kFunction = bLogged ? WorldRtsUpdateSerialTimed : WorldRtsUpdateSerial;
}

Result WorldRtsUpdateSerial(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, false, false);
}

Result WorldRtsUpdateParallel(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, true, false);
}

Result WorldRtsUpdateSerialTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, false, true);
}

Result WorldRtsUpdateParallelTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, true, true);
}
