/*
 * Runs four world-update functions, serial and parallel, each plain or timed, over maps from a
 * level number to the objects to update. Probes inside the test objects count calls, record times
 * and run callbacks, so the tests can check level order, barriers between levels, forced flags and
 * failure handling. The log tests read back a file in a temporary folder, and a scripted clock
 * makes the elapsed times exact. Settings, clock and update function are global, so the fixture or
 * the test puts them back. The last test checks which function each strategy selects.
 */
#include "framework/fixtures/SpatialTestObjects.h"

#include "framework/NerithInternalSettings.h"
#include "framework/WorldUpdate.h"
#include "win32/TickCount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using namespace KTTest;

namespace {

using BodyFn = KT::Result (*)(KTTime, const WorldUpdateLevelMap&, bool);

// bTimed marks the functions that clear both print flags at the end of a pass; the plain ones
// leave them set. EmptyMapDoesNothing derives its expected flags from it.
struct Body
{
    const char* name;
    BodyFn fn;
    bool bTimed;
};

// Tests of behaviour common to all four functions loop over this table and build a new scene for
// each entry wherever they need one.
const Body kBodies[] = {
    {"serial", WorldRtsUpdateSerial, false},
    {"parallel", WorldRtsUpdateParallel, false},
    {"serial timed", WorldRtsUpdateSerialTimed, true},
    {"parallel timed", WorldRtsUpdateParallelTimed, true},
};

// Ticks the scripted clock answers in turn (the last one repeats).
std::vector<uint32_t> g_kTicks;
// Position in g_kTicks. A test sets the ticks and resets this to 0 before it installs
// ScriptedTicks; otherwise the reading would go on where an earlier test stopped.
size_t g_nNextTick = 0;

uint32_t ScriptedTicks()
{
    // Needs at least one tick: with an empty list size() - 1 would wrap. The position keeps
    // growing past the end and only the index is limited, which is how the last tick repeats.
    const uint32_t nTick = g_kTicks[std::min(g_nNextTick, g_kTicks.size() - 1)];
    ++g_nNextTick;
    return nTick;
}

// Points the update log of the start-up settings at a fresh file and restores the settings
// and the clock afterwards.
class WorldUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kFolder.isValid());
        m_strLog = m_kFolder.filePath("update.log");
        KT::CNerithInternalSettings& kSettings = KT::GetNerithInternalSettings();
        // Saved before it is overwritten, because TearDown writes this value back into the global
        // settings.
        m_strSavedPath = kSettings.PrintUpdateOrderPath;
        kSettings.PrintUpdateOrderPath = m_strLog.toStdWString();
    }
    // Runs after a failed ASSERT in a test as well, so a test that stops early leaves no scripted
    // clock or print flag behind. Both flags go to false, whatever they were before the test.
    void TearDown() override
    {
        KT::CNerithInternalSettings& kSettings = KT::GetNerithInternalSettings();
        kSettings.PrintUpdateOrderPath = m_strSavedPath;
        kSettings.PrintUpdateLevel = false;
        kSettings.PrintUpdateOrder = false;
        SetTickCountSource(nullptr);
    }

    // Timed functions clear the flags, so tests that loop over several functions call this again
    // for each one that is to print.
    static void SetPrintFlags(bool bLevel, bool bOrder)
    {
        KT::GetNerithInternalSettings().PrintUpdateLevel = bLevel;
        KT::GetNerithInternalSettings().PrintUpdateOrder = bOrder;
    }

    // Opened without text translation, so the \r\n line ends stay visible to the comparisons. A
    // log that cannot be opened reads as empty, which lets a test check that nothing was written
    // even if no file was made.
    QString ReadLog() const
    {
        QFile kFile(m_strLog);
        if (!kFile.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(kFile.readAll());
    }

    // The fixture is built anew for each test, so the folder and the log start fresh per test, but
    // not per function inside a test's loop.
    QTemporaryDir m_kFolder;
    QString m_strLog;
    std::wstring m_strSavedPath;
};

// Spatial nodes and plain objects whose updates their probes answer, owned by the scene.
class CScene
{
public:
    // The level map gets a raw pointer and the scene keeps ownership, so the scene has to outlive
    // the pass. The tests declare it before the map. The returned reference stays valid as more
    // nodes are added, because the vector moves the unique_ptrs and not the nodes.
    CTestSpatial& AddNode(WorldUpdateLevelMap& kLevels, int32_t nLevel, const wchar_t* pName)
    {
        m_kNodes.push_back(std::make_unique<CTestSpatial>(pName));
        CTestSpatial& kNode = *m_kNodes.back();
        kNode.m_bProbe = true;
        kLevels[nLevel].push_back(static_cast<KT::CSpatial*>(&kNode));
        return kNode;
    }
    // Counterpart of AddNode for objects that are not spatial: they get a data update in place of
    // an RTS update.
    CTestUpdateNerith& AddObject(WorldUpdateLevelMap& kLevels, int32_t nLevel, const wchar_t* pName)
    {
        m_kObjects.push_back(std::make_unique<CTestUpdateNerith>(pName));
        CTestUpdateNerith& kObject = *m_kObjects.back();
        kLevels[nLevel].push_back(static_cast<KT::CNerith*>(&kObject));
        return kObject;
    }

private:
    std::vector<std::unique_ptr<CTestSpatial>> m_kNodes;
    std::vector<std::unique_ptr<CTestUpdateNerith>> m_kObjects;
};

} // namespace

// Even without a level to run, a timed pass counts as the one logged pass and clears the flags.
// Nothing may reach the log from any of the four functions.
TEST_F(WorldUpdateTest, EmptyMapDoesNothing)
{
    for (const Body& kBody : kBodies) {
        SCOPED_TRACE(kBody.name);
        SetPrintFlags(true, true);
        EXPECT_EQ(kBody.fn(1, {}, false), KTS_OK);
        EXPECT_EQ(KT::GetNerithInternalSettings().PrintUpdateLevel, !kBody.bTimed);
        EXPECT_EQ(KT::GetNerithInternalSettings().PrintUpdateOrder, !kBody.bTimed);
    }
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(WorldUpdateTest, LevelsInAscendingOrderOneUpdatePerObject)
{
    for (const Body& kBody : kBodies) {
        SCOPED_TRACE(kBody.name);
        CScene kScene;
        WorldUpdateLevelMap kLevels;
        // The parallel functions run the callbacks on several threads, and push_back on a shared
        // vector needs the lock.
        std::mutex kMutex;
        std::vector<int32_t> kOrder;
        std::vector<KT::CSpatial*> kNodes;
        // Levels are added as 5, 0, -1, so ascending order must come from the map and the update
        // function, not from the order of insertion. The negative level checks that levels compare
        // as signed numbers.
        for (int32_t nLevel : {5, 0, -1}) {
            for (int i = 0; i < 20; ++i) {
                CTestSpatial& kNode = kScene.AddNode(kLevels, nLevel, L"n");
                kNode.m_kProbe.fnDuring = [&kMutex, &kOrder, nLevel] {
                    std::lock_guard<std::mutex> kLock(kMutex);
                    kOrder.push_back(nLevel);
                };
                kNodes.push_back(&kNode);
            }
        }
        EXPECT_EQ(kBody.fn(42, kLevels, false), KTS_OK);
        ASSERT_EQ(kOrder.size(), 60u);
        // The 60 entries must read as 20 times -1, then 0, then 5. Only level numbers are
        // recorded, so the order inside a level stays free, as the parallel functions require.
        EXPECT_TRUE(std::is_sorted(kOrder.begin(), kOrder.end()));
        EXPECT_EQ(kOrder.front(), -1);
        EXPECT_EQ(kOrder.back(), 5);
        for (KT::CSpatial* pNode : kNodes) {
            const auto* pTest = static_cast<CTestSpatial*>(pNode);
            // The probe saw one call with time 42, and the node's own RtsUpdateTime must hold the
            // same value after the pass.
            EXPECT_EQ(pTest->m_kProbe.nCalls.load(), 1);
            EXPECT_EQ(pTest->m_kProbe.nLastTime.load(), 42);
            EXPECT_EQ(pNode->RtsUpdateTime, 42);
        }
    }
}

// Shows that a level starts only once the level before it is complete, and that this also holds
// for levels that mix nodes and objects, here 32 of each.
TEST_F(WorldUpdateTest, ParallelLevelsAreBarriers)
{
    for (BodyFn fn : {WorldRtsUpdateParallel, WorldRtsUpdateParallelTimed}) {
        CScene kScene;
        WorldUpdateLevelMap kLevels;
        constexpr int kPerLevel = 64;
        std::atomic<int> anDone[3] = {{0}, {0}, {0}};
        std::atomic<int> nEarly{0};
        for (int32_t nLevel = 0; nLevel < 3; ++nLevel) {
            for (int i = 0; i < kPerLevel; ++i) {
                auto fnDuring = [&anDone, &nEarly, nLevel] {
                    // Level 0 has nothing to wait for. On the others the previous counter must
                    // already be 64; a lower value means that this update started too early.
                    if (nLevel > 0 && anDone[nLevel - 1].load() != kPerLevel)
                        ++nEarly;
                    // Counted as the last step of the callback, so a full counter means that the
                    // callbacks of that level have done their work.
                    ++anDone[nLevel];
                };
                if (i % 2)
                    kScene.AddNode(kLevels, nLevel, L"n").m_kProbe.fnDuring = fnDuring;
                else
                    kScene.AddObject(kLevels, nLevel, L"o").m_kProbe.fnDuring = fnDuring;
            }
        }
        EXPECT_EQ(fn(1, kLevels, false), KTS_OK);
        EXPECT_EQ(nEarly.load(), 0);
        for (const auto& nDone : anDone)
            EXPECT_EQ(nDone.load(), kPerLevel);
    }
}

TEST_F(WorldUpdateTest, NodesGetRtsUpdatesAndObjectsDataUpdates)
{
    for (const Body& kBody : kBodies) {
        SCOPED_TRACE(kBody.name);
        CScene kScene;
        WorldUpdateLevelMap kLevels;
        CTestSpatial& kNode = kScene.AddNode(kLevels, 0, L"node");
        CTestUpdateNerith& kObject = kScene.AddObject(kLevels, 0, L"object");
        EXPECT_EQ(kBody.fn(9, kLevels, false), KTS_OK);
        EXPECT_EQ(kNode.m_kProbe.nCalls.load(), 1);
        EXPECT_EQ(kNode.RtsUpdateTime, 9);
        // The kinds must not mix: a node keeps its initial data time, even though it has that
        // member too.
        EXPECT_EQ(kNode.DataUpdateTime, KTTIME_NEVER);
        EXPECT_EQ(kObject.m_kProbe.nCalls.load(), 1);
        EXPECT_EQ(kObject.DataUpdateTime, 9);
    }
}

// A forced pass sets the changed flag. A pass that is not forced must neither set nor clear it,
// which is why the clear and the set start both appear in the table.
TEST_F(WorldUpdateTest, ForceSetsTheChangedFlags)
{
    struct Row
    {
        const char* name;
        bool bForce;
        bool bChangedBefore;
        bool bChangedAfter;
    };
    const Row rows[] = {
        {"forced", true, false, true},
        {"not forced, flag clear", false, false, false},
        {"not forced, flag set", false, true, true},
    };
    for (const Body& kBody : kBodies) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kBody.name) + ", " + row.name);
            CScene kScene;
            WorldUpdateLevelMap kLevels;
            CTestSpatial& kNode = kScene.AddNode(kLevels, 0, L"node");
            CTestUpdateNerith& kObject = kScene.AddObject(kLevels, 1, L"object");
            kNode.SetRtsChanged(row.bChangedBefore);
            kObject.SetDataChanged(row.bChangedBefore);
            EXPECT_EQ(kBody.fn(3, kLevels, row.bForce), KTS_OK);
            EXPECT_EQ(kNode.IsRtsChanged(), row.bChangedAfter);
            EXPECT_EQ(kObject.IsDataChanged(), row.bChangedAfter);
        }
    }
}

// A failure does not cut its level short: the other objects of the level are still updated, then
// the pass ends with the error and the next level does not begin. An exception thrown by an update
// is turned into a result as well.
TEST_F(WorldUpdateTest, FirstFailureEndsThePassAfterItsLevel)
{
    struct Row
    {
        const char* name;
        bool bThrow;
        KT::Result expected;
    };
    const Row rows[] = {
        {"failing update", false, KTE_INVALIDDATA},
        {"throwing update", true, KTE_OUTOFMEMORY},
    };
    for (const Body& kBody : kBodies) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kBody.name) + ", " + row.name);
            CScene kScene;
            WorldUpdateLevelMap kLevels;
            CTestSpatial& kBefore = kScene.AddNode(kLevels, 0, L"before");
            CTestUpdateNerith& kFailing = kScene.AddObject(kLevels, 0, L"failing");
            // Both failing objects give the same result, so the expected answer does not depend on
            // which of them a parallel pass meets first.
            CTestSpatial& kFailingNode = kScene.AddNode(kLevels, 0, L"failing node");
            CTestSpatial& kAfter = kScene.AddNode(kLevels, 0, L"after");
            CTestSpatial& kLater = kScene.AddNode(kLevels, 1, L"later");
            kFailing.m_kProbe.rAnswer = row.expected;
            kFailing.m_kProbe.bThrow = row.bThrow;
            kFailingNode.m_kProbe.rAnswer = row.expected;
            kFailingNode.m_kProbe.bThrow = row.bThrow;
            // An earlier time makes the check below meaningful for the node: it must still be 1
            // after the failure and not 2. The failing object covers the case of a time that was
            // never set.
            kFailingNode.RtsUpdateTime = 1;
            SetPrintFlags(false, false);

            // Forced, so that a successful update leaves a set flag and a failed one can be told
            // apart by its clear flag.
            EXPECT_EQ(kBody.fn(2, kLevels, true), row.expected);
            // The level is finished.
            EXPECT_EQ(kBefore.RtsUpdateTime, 2);
            EXPECT_EQ(kAfter.RtsUpdateTime, 2);
            EXPECT_TRUE(kAfter.IsRtsChanged());
            // The failed objects keep their times and flags.
            EXPECT_EQ(kFailing.m_kProbe.nCalls.load(), 1);
            EXPECT_EQ(kFailing.DataUpdateTime, KTTIME_NEVER);
            EXPECT_FALSE(kFailing.IsDataChanged());
            EXPECT_EQ(kFailingNode.RtsUpdateTime, 1);
            EXPECT_FALSE(kFailingNode.IsRtsChanged());
            // No later level starts.
            EXPECT_EQ(kLater.m_kProbe.nCalls.load(), 0);
            EXPECT_EQ(kLater.RtsUpdateTime, KTTIME_NEVER);
        }
    }
}

// The names contain percent signs on purpose: they must be written as text and not be used as a
// format string.
TEST_F(WorldUpdateTest, SerialTimedLogIsExact)
{
    CScene kScene;
    WorldUpdateLevelMap kLevels;
    kScene.AddNode(kLevels, 5, L"late");
    kScene.AddNode(kLevels, -1, L"node 100%");
    kScene.AddObject(kLevels, -1, L"object %s%n");
    kScene.AddNode(kLevels, -1, L"third");
    // Three readings serve two levels, as the end of one level is the start of the next: 1010 -
    // 1000 gives 10 and 1030 - 1010 gives 20.
    g_kTicks = {1000, 1010, 1030};
    g_nNextTick = 0;
    SetTickCountSource(ScriptedTicks);
    SetPrintFlags(true, true);

    EXPECT_EQ(WorldRtsUpdateSerialTimed(4, kLevels, false), KTS_OK);
    // The level line stands above its object lines although its elapsed time is known only once
    // those objects are done. Within a level the serial order is the order of insertion.
    EXPECT_EQ(ReadLog(), "Level : -1, elapsed : 10, count :3\r\n"
                         "CSpatial: node 100%\r\n"
                         "CNerith: object %s%n\r\n"
                         "CSpatial: third\r\n"
                         "Level : 5, elapsed : 20, count :1\r\n"
                         "CSpatial: late\r\n");
    EXPECT_FALSE(KT::GetNerithInternalSettings().PrintUpdateLevel);
    EXPECT_FALSE(KT::GetNerithInternalSettings().PrintUpdateOrder);

    // The log covers one pass: a second pass writes nothing.
    EXPECT_EQ(WorldRtsUpdateSerialTimed(5, kLevels, false), KTS_OK);
    EXPECT_EQ(ReadLog().count("Level"), 2);
}

TEST_F(WorldUpdateTest, LevelLinesWithoutOrderLinesAndTheirWrapAround)
{
    CScene kScene;
    WorldUpdateLevelMap kLevels;
    kScene.AddNode(kLevels, 0, L"a");
    kScene.AddNode(kLevels, 0, L"b");
    kScene.AddObject(kLevels, 1, L"c");
    // The clock passes its 32-bit limit during level 0. Unsigned subtraction still gives the right
    // span: 5 - 0xFFFFFFF0 is 16 + 5 = 21. Level 1 takes 7 - 5 = 2.
    g_kTicks = {0xFFFFFFF0u, 5, 7};
    g_nNextTick = 0;
    SetTickCountSource(ScriptedTicks);
    SetPrintFlags(true, false);
    EXPECT_EQ(WorldRtsUpdateParallelTimed(4, kLevels, false), KTS_OK);
    EXPECT_EQ(ReadLog(), "Level : 0, elapsed : 21, count :2\r\n"
                         "Level : 1, elapsed : 2, count :1\r\n");
}

TEST_F(WorldUpdateTest, ParallelTimedLogHoldsEveryLineOfItsLevel)
{
    CScene kScene;
    WorldUpdateLevelMap kLevels;
    for (const wchar_t* pName : {L"a", L"b", L"c", L"d"})
        kScene.AddNode(kLevels, 0, pName);
    kScene.AddObject(kLevels, 2, L"e");
    g_kTicks = {0, 3, 8};
    g_nNextTick = 0;
    SetTickCountSource(ScriptedTicks);
    SetPrintFlags(true, true);
    EXPECT_EQ(WorldRtsUpdateParallelTimed(4, kLevels, false), KTS_OK);
    QStringList kLines = ReadLog().split("\r\n");
    // Two level lines and five object lines make seven, and the \r\n at the end of the last one
    // adds an empty eighth element to the split.
    ASSERT_EQ(kLines.size(), 8);
    EXPECT_EQ(kLines[0], "Level : 0, elapsed : 3, count :4");
    // Threads may finish the four nodes in any order, so their lines are sorted before the
    // comparison. They must still lie between their own level line and the next one.
    QStringList kLevel0 = kLines.mid(1, 4);
    kLevel0.sort();
    EXPECT_EQ(kLevel0, QStringList({"CSpatial: a", "CSpatial: b", "CSpatial: c", "CSpatial: d"}));
    EXPECT_EQ(kLines[5], "Level : 2, elapsed : 5, count :1");
    EXPECT_EQ(kLines[6], "CNerith: e");
    EXPECT_EQ(kLines[7], "");
}

// The plain functions ignore the level flag and clear neither flag, so the second pass appends its
// line again.
TEST_F(WorldUpdateTest, PlainBodiesWriteOrderLinesOnEveryPassAndNoLevelLines)
{
    for (BodyFn fn : {WorldRtsUpdateSerial, WorldRtsUpdateParallel}) {
        // Both functions write to the same log of this test. Without the removal the second one
        // would find the lines of the first.
        QFile::remove(m_strLog);
        CScene kScene;
        WorldUpdateLevelMap kLevels;
        kScene.AddNode(kLevels, 0, L"a");
        SetPrintFlags(true, true);
        EXPECT_EQ(fn(1, kLevels, false), KTS_OK);
        EXPECT_EQ(fn(2, kLevels, false), KTS_OK);
        EXPECT_EQ(ReadLog(), "CSpatial: a\r\nCSpatial: a\r\n");
        EXPECT_TRUE(KT::GetNerithInternalSettings().PrintUpdateLevel);
        EXPECT_TRUE(KT::GetNerithInternalSettings().PrintUpdateOrder);
    }
}

// Logging is secondary: if the log cannot be opened, the pass must still update the node and
// report success, with both flags set.
TEST_F(WorldUpdateTest, UnwritableLogDoesNotStopTheUpdate)
{
    // A folder in place of the file: it cannot be opened for appending.
    ASSERT_TRUE(QDir(m_kFolder.path()).mkdir("update.log"));
    for (const Body& kBody : kBodies) {
        SCOPED_TRACE(kBody.name);
        CScene kScene;
        WorldUpdateLevelMap kLevels;
        CTestSpatial& kNode = kScene.AddNode(kLevels, 0, L"a");
        SetPrintFlags(true, true);
        EXPECT_EQ(kBody.fn(6, kLevels, false), KTS_OK);
        EXPECT_EQ(kNode.RtsUpdateTime, 6);
    }
}

TEST_F(WorldUpdateTest, StrategyChoosesTheBody)
{
    WorldUpdateBody& kFunction = GetWorldUpdateFunction();
    // A copy and not a reference, because the calls below overwrite the global function. It is put
    // back at the end for the tests that follow.
    const WorldUpdateBody kSaved = kFunction;
    struct Row
    {
        bool bUseTbb;
        bool bLogged;
        BodyFn expected;
    };
    const Row rows[] = {
        {true, true, WorldRtsUpdateParallelTimed},
        {true, false, WorldRtsUpdateParallel},
        {false, true, WorldRtsUpdateSerialTimed},
        {false, false, WorldRtsUpdateSerial},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bUseTbb) + std::to_string(row.bLogged));
        SetWorldUpdateStrategy(row.bUseTbb, row.bLogged);
        // target returns a pointer only if the stored callable has exactly the type BodyFn, so a
        // null result would mean that something other than a plain function was installed.
        const BodyFn* pTarget = kFunction.target<BodyFn>();
        ASSERT_NE(pTarget, nullptr);
        EXPECT_EQ(*pTarget, row.expected);
    }
    kFunction = kSaved;
}
