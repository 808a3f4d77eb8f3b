#pragma once

#include "KTFramework/KTTime.h"
#include "foundation/Result.h"
#include "framework/StartupInstance.h"

#include <boost/variant.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>

namespace KT {
class CNerith;
class CSpatial;
} // namespace KT

// The level-by-level world update: every object of one level is brought up to the time
// before any object of the next level, so an object is updated after the objects it
// depends on. Spatial nodes get their RTS update, plain objects their data update.

// One object of a level: a spatial node (alternative 0) or a plain object (alternative 1).
using WorldUpdateItem = boost::variant<KT::CSpatial*, KT::CNerith*>;
// Levels in ascending order, each with its objects.
using WorldUpdateLevelMap = std::map<int32_t, std::list<WorldUpdateItem>>;
// A world-update pass: (time, levels, force) -> result.
using WorldUpdateBody = std::function<KT::Result(KTTime, const WorldUpdateLevelMap&, bool)>;

// The process-wide pass, built empty by the library's start-up and destroyed at unload.
// SetWorldUpdateStrategy chooses its body; it must not change while a pass runs.
extern KT::CStartupInstance<WorldUpdateBody> g_kWorldUpdateFunction;
WorldUpdateBody& GetWorldUpdateFunction();

// Stores the body for the two switches in the world-update function, replacing the old one:
// TBB-parallel levels or serial, with or without the per-level log.
void SetWorldUpdateStrategy(bool bUseTbb, bool bLogged);

// The four bodies. Each brings the objects up to nTime level by level, in ascending level
// order; a spatial node gets UpdateRTS, then RtsUpdateTime = nTime and its RTS-changed flag
// or-ed with bForce; a plain object UpdateData, DataUpdateTime and its data-changed flag the
// same way. While PrintUpdateOrder is set each object's name goes to the update log first.
// An object whose update fails (or throws: KTE_OUTOFMEMORY) keeps its update time and flag;
// its level is finished, no later level starts, and the first failure is the result.
// The parallel bodies run the objects of one level concurrently on the TBB pool, levels
// being barriers; they index every level's list before the first level runs, and memory
// running out there answers KTE_OUTOFMEMORY before any object is updated (in the task
// pool, after the level it struck). The timed bodies also write one line per level while
// PrintUpdateLevel is set and clear both print flags when the pass ends, so the log covers
// one pass.
// Otherwise KTS_OK. Objects must not be null and must appear once in the map.
KT::Result WorldRtsUpdateSerial(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce);
KT::Result WorldRtsUpdateParallel(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce);
KT::Result WorldRtsUpdateSerialTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce);
KT::Result WorldRtsUpdateParallelTimed(KTTime nTime, const WorldUpdateLevelMap& kLevels, bool bForce);
