#include "framework/WorldUpdate.h"

#include "framework/NerithInternalSettings.h"
#include "framework/ParallelWorldRTSBody.h"
#include "framework/Spatial.h"
#include "win32/TickCount.h"

#include <tbb/parallel_for_each.h>

#include <atomic>
#include <string>
#include <vector>

using KT::CNerithInternalSettings;
using KT::CParallelWorldRTSBody;
using KT::GetNerithInternalSettings;
using KT::Result;

namespace {

using LevelRunner = void (*)(const std::list<WorldUpdateItem>& kItems, const CParallelWorldRTSBody& kBody);

void RunSerial(const std::list<WorldUpdateItem>& kItems, const CParallelWorldRTSBody& kBody)
{
    for (const WorldUpdateItem& kItem : kItems)
        boost::apply_visitor(kBody, kItem);
}

// Returns when every item of the level is done. The list is walked through an index of its
// items, since TBB splits a random-access range into blocks, whereas over the list's own
// iterators it hands out the items one at a time. Throws std::bad_alloc.
void RunParallel(const std::list<WorldUpdateItem>& kItems, const CParallelWorldRTSBody& kBody)
{
    std::vector<const WorldUpdateItem*> kIndex;
    kIndex.reserve(kItems.size());
    for (const WorldUpdateItem& kItem : kItems)
        kIndex.push_back(&kItem);
    tbb::parallel_for_each(kIndex.begin(), kIndex.end(),
                           [kBody](const WorldUpdateItem* pItem) { boost::apply_visitor(kBody, *pItem); });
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

// One pass over the levels; with bTimed the per-level log is written and the print flags
// are cleared at the end. Stops after the first level in which an object failed.
Result RunLevels(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce, LevelRunner pfnRun, bool bTimed)
{
    CNerithInternalSettings& kSettings = GetNerithInternalSettings();
    std::atomic<int32_t> nFirstFailure{0};
    const CParallelWorldRTSBody kBody(nTime, bForce, &nFirstFailure);
    uint32_t nStart = bTimed ? GetTickCount() : 0;
    for (const auto& kLevel : kLevels) {
        if (bTimed && kSettings.PrintUpdateLevel) {
            const uint32_t nNow = GetTickCount();
            LogLevelLine(kSettings, kLevel.first, nNow - nStart, kLevel.second.size());
            nStart = nNow;
        }
        try {
            pfnRun(kLevel.second, kBody);
        } catch (...) {
            // The steps catch their own exceptions; this is the level's index or the task
            // pool failing.
            int32_t nNone = 0;
            nFirstFailure.compare_exchange_strong(nNone, KTE_OUTOFMEMORY.code);
        }
        if (nFirstFailure.load() != 0)
            break;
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
    return RunLevels(nTime, kLevels, bForce, RunSerial, false);
}

Result WorldRtsUpdateParallel(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, RunParallel, false);
}

Result WorldRtsUpdateSerialTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, RunSerial, true);
}

Result WorldRtsUpdateParallelTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce)
{
    return RunLevels(nTime, kLevels, bForce, RunParallel, true);
}
