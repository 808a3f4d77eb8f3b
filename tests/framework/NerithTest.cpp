/*
 * Checks KT::CNerith through its test subclass CTestNerith: change flags, edits of the controller
 * chain, RTS and data updates, evaluation, update depth, collection for update, copying, cloning
 * and traversal. Most tests are tables in which a row prepares a fresh object or
 * ControllerFixture, one call is made, and the result is compared with the state it leaves.
 * Controllers write their label and the called step into a log shared through the fixture, so an
 * expected log fixes both which steps run and their order. CNerith::s_DisableChangeTracking is
 * static and shared by all objects, so a test that sets it puts it back to false before its
 * checks.
 */
#include "framework/fixtures/ControllerChain.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/RecordingReferenceCallback.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

using Labels = std::vector<std::string>;

TEST(Nerith, StartsWithTheDefaultFlags)
{
    CTestNerith kSource(L"n");
    // These values differ from the defaults checked in the loop, so the second object, copied from
    // kSource, passes only if copying resets them: depth 3 must come out as 0 and time 9 as
    // KTTIME_NEVER.
    kSource.DataChanged = true;
    kSource.DataUpdateDepth = 3;
    kSource.DataUpdateTime = 9;
    kSource.RtsDepthDirty = true;
    // Both objects are made before the first pass. The EXPECT checks don't leave the loop when
    // they fail, so the delete at its end is reached for each object.
    for (const CTestNerith* pObject : {new CTestNerith(), new CTestNerith(kSource)}) {
        // RTS counts as changed even on a fresh object; the next two tests show that the change
        // tracking switch turns this answer off while SetModified and SetRtsChanged don't.
        EXPECT_TRUE(pObject->IsRtsChanged());
        EXPECT_FALSE(pObject->IsDataChanged());
        EXPECT_EQ(pObject->DataUpdateTime, KTTIME_NEVER);
        EXPECT_EQ(pObject->DataUpdateDepth, 0);
        EXPECT_FALSE(pObject->RtsDepthDirty);
        EXPECT_FALSE(pObject->DataDepthDirty);
        EXPECT_FALSE(pObject->RtsCollected);
        EXPECT_FALSE(pObject->IsDepthMapDirty());
        EXPECT_EQ(pObject->GetFirstController(), nullptr);
        EXPECT_EQ(pObject->GetClassInfo(), &KT::g_kCNerithInfo);
        EXPECT_TRUE(pObject->IsPlayingUpdate());
        EXPECT_FALSE(pObject->IsForceUpdate());
        EXPECT_FALSE(pObject->IsGlobalForceUpdate());
        EXPECT_FALSE(pObject->IsDataUpdateWanted());
        delete pObject;
    }
    EXPECT_EQ(kSource.GetSaveSize(), 32u + 2 + 16);
    // The qualified call gives the size of the CBase part alone, so this asks only that CNerith
    // adds to it, without fixing by how much.
    EXPECT_GT(kSource.GetMemorySize(), kSource.KT::CBase::GetMemorySize());
}

// SetDataChanged marks the depth map only when the stored value really changes, in either
// direction, and it doesn't clear a mark that is already there. Going from true to false therefore
// leaves DataChanged false and the map dirty, while setting true over true leaves a clean map
// clean. With the switch set, the call stores nothing.
TEST(Nerith, ChangeFlagsFollowTheSwitchAndTheDepthMap)
{
    struct Case
    {
        const char* label;
        bool disable;
        bool changedBefore;
        bool depthDirtyBefore;
        bool value;
        bool changedAfter;
        bool depthDirtyAfter;
    };
    // clang-format off
    const Case kCases[] = {
        {"a change marks the depth map", false, false, false, true, true, true},
        {"the same value leaves it", false, true, false, true, true, false},
        {"a dirty map stays dirty", false, true, true, true, true, true},
        {"a change back marks it", false, true, false, false, false, true},
        {"switch set: nothing", true, false, false, true, false, false},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CTestNerith kObject;
        kObject.DataChanged = kCase.changedBefore;
        kObject.DepthMapDirty = kCase.depthDirtyBefore;
        // Set after the fields are prepared and kept on during the two queries below, because
        // their answers depend on the switch as well as SetDataChanged does.
        KT::CNerith::s_DisableChangeTracking = kCase.disable;
        kObject.SetDataChanged(kCase.value);
        // Read into locals while the switch still holds its row value; the checks run after the
        // reset, when a direct query could answer differently.
        const bool bRtsChanged = kObject.IsRtsChanged();
        const bool bDataChanged = kObject.IsDataChanged();
        KT::CNerith::s_DisableChangeTracking = false;
        EXPECT_EQ(kObject.DataChanged, kCase.changedAfter);
        EXPECT_EQ(kObject.DepthMapDirty, kCase.depthDirtyAfter);
        EXPECT_EQ(bRtsChanged, !kCase.disable);
        EXPECT_EQ(bDataChanged, !kCase.disable && kCase.changedAfter);
    }
}

// SetModified(true) drops the data flag and SetModified(false) leaves it alone. The RTS answer
// stays true throughout, even after SetRtsChanged(false).
TEST(Nerith, ModifyingClearsTheDataChangedFlag)
{
    CTestNerith kObject;
    kObject.DataChanged = true;
    kObject.SetModified(true);
    EXPECT_FALSE(kObject.IsDataChanged());
    EXPECT_TRUE(kObject.IsRtsChanged()) << "CNerith keeps no RTS flag of its own to clear";
    // The flag is raised again because SetModified(true) has just cleared it; otherwise the next
    // check couldn't tell whether SetModified(false) keeps it.
    kObject.DataChanged = true;
    kObject.SetModified(false);
    EXPECT_TRUE(kObject.IsDataChanged());
    kObject.SetRtsChanged(false);
    EXPECT_TRUE(kObject.IsRtsChanged());
}

// Picks the call a row of ChainCase makes. Only the two insert calls use the existing controller;
// Add ignores it.
enum class Edit
{
    Add,
    InsertAfter,
    InsertBefore,
};

// One row for EditsTheControllerChain. The fields behind, ownedElsewhere, withChild and
// setOwnerFails all prepare the new controller, so they have an effect only when added isn't null.
struct ChainCase
{
    const char* label;
    Labels chain; // the first chain before the edit
    Edit edit;
    const char* existing; // label of the existing controller; null for none, "X" for one outside
    const char* added;    // label of the new controller; null for none
    Labels behind;        // controllers linked behind the new one
    // The new controller already belongs to another object, which makes the edit fail with
    // KTE_INVALIDARG.
    bool ownedElsewhere;
    bool withChild;
    // SetOwner on the new controller answers KTE_ACCESSDENIED; the edit has to hand that code on
    // and leave the chain as it was.
    bool setOwnerFails;
    KT::Result expected;
    // Labels of the whole first chain after the edit. In the rows that expect an error this equals
    // chain, since a failed edit must not leave a half-made link.
    Labels after;
};

// A new controller goes in together with everything linked behind it: inserting N, with M behind
// it, after A in the chain A, B gives A, N, M, B. Insert before accepts a null existing controller
// on an empty chain, where N becomes the head, while insert after rejects null there too. A
// controller with children or with another owner is refused.
TEST(Nerith, EditsTheControllerChain)
{
    // clang-format off
    const ChainCase kCases[] = {
        {"add to an empty chain", {}, Edit::Add, nullptr, "N", {}, false, false, false, KTS_OK, {"N"}},
        {"add keeps adding order", {"A", "B"}, Edit::Add, nullptr, "N", {}, false, false, false, KTS_OK, {"A", "B", "N"}},
        {"add takes the controllers behind", {"A"}, Edit::Add, nullptr, "N", {"M"}, false, false, false, KTS_OK,
         {"A", "N", "M"}},
        {"add null", {"A"}, Edit::Add, nullptr, nullptr, {}, false, false, false, KTE_INVALIDARG, {"A"}},
        {"add an owned controller", {"A"}, Edit::Add, nullptr, "N", {}, true, false, false, KTE_INVALIDARG, {"A"}},
        {"add a controller with children", {"A"}, Edit::Add, nullptr, "N", {}, false, true, false, KTE_INVALIDARG, {"A"}},
        {"add when the owner is refused", {"A"}, Edit::Add, nullptr, "N", {}, false, false, true, KTE_ACCESSDENIED, {"A"}},
        {"insert after the last appends", {"A", "B"}, Edit::InsertAfter, "B", "N", {}, false, false, false, KTS_OK,
         {"A", "B", "N"}},
        {"insert after the head", {"A", "B"}, Edit::InsertAfter, "A", "N", {}, false, false, false, KTS_OK,
         {"A", "N", "B"}},
        {"insert after splices the whole new chain", {"A", "B"}, Edit::InsertAfter, "A", "N", {"M"}, false, false,
         false, KTS_OK, {"A", "N", "M", "B"}},
        {"insert after one outside the chain", {"A"}, Edit::InsertAfter, "X", "N", {}, false, false, false,
         KTE_INVALIDARG, {"A"}},
        {"insert after null", {"A"}, Edit::InsertAfter, nullptr, "N", {}, false, false, false, KTE_INVALIDARG, {"A"}},
        {"insert after on an empty chain", {}, Edit::InsertAfter, nullptr, "N", {}, false, false, false,
         KTE_INVALIDARG, {}},
        {"insert after an owned controller", {"A"}, Edit::InsertAfter, "A", "N", {}, true, false, false,
         KTE_INVALIDARG, {"A"}},
        {"insert before the head puts it first", {"A", "B"}, Edit::InsertBefore, "A", "N", {}, false, false, false,
         KTS_OK, {"N", "A", "B"}},
        {"insert before the head splices the whole new chain", {"A", "B"}, Edit::InsertBefore, "A", "N", {"M"}, false,
         false, false, KTS_OK, {"N", "M", "A", "B"}},
        {"insert before null on an empty chain", {}, Edit::InsertBefore, nullptr, "N", {}, false, false, false, KTS_OK,
         {"N"}},
        {"insert before the second", {"A", "B"}, Edit::InsertBefore, "B", "N", {"M"}, false, false, false, KTS_OK,
         {"A", "N", "M", "B"}},
        {"insert before one outside the chain", {"A"}, Edit::InsertBefore, "X", "N", {}, false, false, false,
         KTE_INVALIDARG, {"A"}},
        {"insert before on an empty chain", {}, Edit::InsertBefore, "X", "N", {}, false, false, false, KTE_INVALIDARG,
         {}},
        {"insert before with children", {"A"}, Edit::InsertBefore, "A", "N", {}, false, true, false, KTE_INVALIDARG,
         {"A"}},
        {"insert before when the owner is refused", {"A"}, Edit::InsertBefore, "A", "N", {"M"}, false, false, true,
         KTE_ACCESSDENIED, {"A"}},
    };
    // clang-format on
    for (const ChainCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        ControllerFixture kFixture;
        kFixture.AddChain(kCase.chain);
        // Cleared once the chain is built, so that the check after the edit sees only the mark
        // made by the edit itself.
        kFixture.spObject->DepthMapDirty = false;
        CTestControl* pNew = kCase.added ? kFixture.Control(kCase.added) : nullptr;
        // Declared outside the block that uses it so that it is still alive during the edit; a
        // controller loses its owner when that object goes away, as
        // SharedControllersOutliveTheirOwner shows, and the row would then no longer test an owned
        // controller.
        CTestNerith kOtherOwner;
        if (pNew) {
            CTestControl* pLast = pNew;
            // Links the labels one after another behind the new controller, so N with {"M"}
            // becomes N, M. This relies on Control returning the same object each time it is asked
            // for a label.
            for (const std::string& strBehind : kCase.behind) {
                pLast->SetNext(kFixture.Control(strBehind));
                pLast = kFixture.Control(strBehind);
            }
            if (kCase.ownedElsewhere) {
                ASSERT_EQ(pNew->SetOwner(&kOtherOwner), KTS_OK);
            }
            if (kCase.withChild) {
                ASSERT_EQ(pNew->GetChildren().Add(CRefPtr<KT::CControl>(kFixture.Control("child"))), KTS_OK);
            }
            // Set after the SetOwner call above, which has to succeed and would otherwise get this
            // failure too.
            if (kCase.setOwnerFails)
                pNew->m_rSetOwner = KTE_ACCESSDENIED;
        }
        CTestControl* pExisting = kCase.existing ? kFixture.Control(kCase.existing) : nullptr;

        KT::Result r = KTS_OK;
        switch (kCase.edit) {
        case Edit::Add:
            r = kFixture.spObject->AddController(pNew);
            break;
        case Edit::InsertAfter:
            r = kFixture.spObject->InsertControllerAfter(pExisting, pNew);
            break;
        case Edit::InsertBefore:
            r = kFixture.spObject->InsertControllerBefore(pExisting, pNew);
            break;
        }
        EXPECT_EQ(r, kCase.expected);
        EXPECT_EQ(kFixture.FirstChain(), kCase.after);
        // Only a successful edit may mark the depth map, so the flag must agree with the result of
        // the call.
        EXPECT_EQ(kFixture.spObject->IsDepthMapDirty(), KTOK(r));
        // The owner is checked along the whole chain, which covers controllers that came in behind
        // the new one as well as those that were there before.
        for (KT::CControl* p = kFixture.spObject->GetFirstController(); p; p = p->GetNext())
            EXPECT_EQ(p->GetOwner(), kFixture.spObject.Get());
    }
}

// Adding N with M behind it to the chain A first sets the owners from front to back, N then M. It
// then marks the controllers as modified from the end of the joined chain to its head: M, N and
// also A, which was already there.
TEST(Nerith, NewControllersTakeTheOwnerAndAreMarkedLastFirst)
{
    ControllerFixture kFixture;
    kFixture.AddChain({"A"});
    kFixture.Control("N")->SetNext(kFixture.Control("M"));
    ASSERT_EQ(kFixture.spObject->AddController(kFixture.Control("N")), KTS_OK);
    const CallLog kExpected = {"N.SetOwner", "M.SetOwner", "M.SetModified(1)", "N.SetModified(1)", "A.SetModified(1)"};
    EXPECT_EQ(*kFixture.spLog, kExpected);

    // A refused add (the controller is in the chain already) has set the owner by then.
    ControllerFixture kRefused;
    kRefused.AddChain({"A"});
    // Takes the owner away while A stays linked in the chain. The owner found after the refused
    // add can then only have been set by that add.
    ASSERT_EQ(kRefused.Control("A")->KT::CControl::SetOwner(nullptr), KTS_OK);
    EXPECT_EQ(kRefused.spObject->AddController(kRefused.Control("A")), KTE_INVALIDARG);
    EXPECT_EQ(kRefused.Control("A")->GetOwner(), kRefused.spObject.Get());
    EXPECT_EQ(kRefused.FirstChain(), Labels({"A"}));
}

// While a controller's step runs, BlockModify on its owner must be true, and afterwards it gets
// back its former value rather than plain false, also when the step throws. A throw comes back as
// KTE_OUTOFMEMORY, except in AfterUpdateRTS, whose outcome UpdateRTS ignores, so that row still
// expects KTS_OK.
TEST(Nerith, GuardedCallsRestoreBlockModify)
{
    struct Case
    {
        const char* label;
        bool dataUpdate;
        bool blockedBefore;
        const char* throwIn;
        KT::Result expected;
    };
    // clang-format off
    const Case kCases[] = {
        {"RTS update", false, false, "", KTS_OK},
        {"RTS update, already blocked", false, true, "", KTS_OK},
        {"RTS update throws", false, false, "DoUpdateRTS", KTE_OUTOFMEMORY},
        {"RTS after-step throws, not checked", false, false, "AfterUpdateRTS", KTS_OK},
        {"data update", true, false, "", KTS_OK},
        {"data update throws, already blocked", true, true, "DoUpdateData", KTE_OUTOFMEMORY},
        {"data after-step throws", true, false, "AfterUpdateData", KTE_OUTOFMEMORY},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        ControllerFixture kFixture;
        kFixture.AddChain({"A"});
        CTestControl* pA = kFixture.Control("A");
        pA->m_strThrowIn = kCase.throwIn;
        kFixture.spObject->BlockModify = kCase.blockedBefore;
        const KT::Result r = kCase.dataUpdate ? kFixture.spObject->UpdateData(1) : kFixture.spObject->UpdateRTS(1);
        EXPECT_EQ(r, kCase.expected);
        EXPECT_EQ(kFixture.spObject->BlockModify, kCase.blockedBefore);
        // The loop below would pass on an empty record, so this first makes sure that at least one
        // step ran and noted the state of its owner.
        ASSERT_FALSE(pA->m_kOwnerBlocked.empty());
        for (bool bBlocked : pA->m_kOwnerBlocked)
            EXPECT_TRUE(bBlocked);
    }

    // Without an owner the step is just called.
    CTestControl kLoose("L", nullptr);
    // With no owner there is no BlockModify to raise, so the one call leaves a single false entry.
    EXPECT_EQ(kLoose.DoUpdateRTS(1), KTS_OK);
    EXPECT_EQ(kLoose.m_kOwnerBlocked, std::vector<bool>({false}));
}

// One row for UpdatesRunTheChainsInOrder. The log is compared as a whole, so a step missing from
// calls must not have run.
struct UpdateCase
{
    const char* label;
    bool dataUpdate;
    std::string failing; // "label.Step" answering KTE_FAIL, or empty
    KT::Result expected;
    CallLog calls;
};

// The first chain is A, B and the second is C. A controller finishes its update step and its
// after-step before the next one starts. UpdateRTS walks only the first chain and ignores the
// result of the after-step. UpdateData stops at a failure of either step and reaches C only once
// the first chain has succeeded; for C the log holds no after-step.
TEST(Nerith, UpdatesRunTheChainsInOrder)
{
    // clang-format off
    const UpdateCase kCases[] = {
        {"RTS update runs the first chain only", false, "", KTS_OK,
         {"A.DoUpdateRTS(7)", "A.AfterUpdateRTS", "B.DoUpdateRTS(7)", "B.AfterUpdateRTS"}},
        {"RTS failure ends the walk", false, "A.DoUpdateRTS", KTE_FAIL, {"A.DoUpdateRTS(7)"}},
        {"RTS after-step failure is not checked", false, "A.AfterUpdateRTS", KTS_OK,
         {"A.DoUpdateRTS(7)", "A.AfterUpdateRTS", "B.DoUpdateRTS(7)", "B.AfterUpdateRTS"}},
        {"data update runs both chains", true, "", KTS_OK,
         {"A.DoUpdateData(7)", "A.AfterUpdateData", "B.DoUpdateData(7)", "B.AfterUpdateData", "C.DoUpdateData(7)"}},
        {"data failure ends the walk", true, "B.DoUpdateData", KTE_FAIL,
         {"A.DoUpdateData(7)", "A.AfterUpdateData", "B.DoUpdateData(7)"}},
        {"data after-step failure ends the walk", true, "A.AfterUpdateData", KTE_FAIL,
         {"A.DoUpdateData(7)", "A.AfterUpdateData"}},
        {"second chain failure", true, "C.DoUpdateData", KTE_FAIL,
         {"A.DoUpdateData(7)", "A.AfterUpdateData", "B.DoUpdateData(7)", "B.AfterUpdateData", "C.DoUpdateData(7)"}},
    };
    // clang-format on
    for (const UpdateCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        ControllerFixture kFixture;
        kFixture.SetSecondHead("C");
        kFixture.AddChain({"A", "B"});
        if (!kCase.failing.empty()) {
            // Splits failing at fixed positions: "A.DoUpdateRTS" gives the label "A" and, from
            // index 2, the step "DoUpdateRTS". Labels in this table must therefore be one letter
            // long. A step name that matches none of the first three comparisons is taken as
            // AfterUpdateData.
            CTestControl* pControl = kFixture.Control(kCase.failing.substr(0, 1));
            const std::string strStep = kCase.failing.substr(2);
            if (strStep == "DoUpdateRTS")
                pControl->m_rDoUpdateRTS = KTE_FAIL;
            else if (strStep == "AfterUpdateRTS")
                pControl->m_rAfterUpdateRTS = KTE_FAIL;
            else if (strStep == "DoUpdateData")
                pControl->m_rDoUpdateData = KTE_FAIL;
            else
                pControl->m_rAfterUpdateData = KTE_FAIL;
        }
        const KT::Result r = kCase.dataUpdate ? kFixture.spObject->UpdateData(7) : kFixture.spObject->UpdateRTS(7);
        EXPECT_EQ(r, kCase.expected);
        EXPECT_EQ(*kFixture.spLog, kCase.calls);
    }
}

// A controller's own controllers are evaluated first. Then IsEvaluateWanted is asked, unless the
// evaluate flag is set, and only a wanted or flagged controller gets Evaluate and AfterEvaluate.
// The result is true if Evaluate or the controller's own controllers report a change, or if the
// depth map is dirty. In the row "not wanted" Evaluate would answer true, but it isn't called, so
// the result is false.
TEST(Nerith, EvaluatesTheFirstChain)
{
    struct Case
    {
        const char* label;
        bool controller;
        bool flag;
        bool wanted;
        bool evaluateAnswer;
        bool subAnswer;
        bool depthDirty;
        bool expected;
        CallLog calls;
    };
    // clang-format off
    const Case kCases[] = {
        {"no controllers, clean depth map", false, false, false, false, false, false, false, {}},
        {"no controllers, dirty depth map", false, false, false, false, false, true, true, {}},
        {"not wanted", true, false, false, true, false, false, false, {"A.EvaluateControllers(3)", "A.IsEvaluateWanted"}},
        {"flag set: wanted is not asked", true, true, false, false, false, false, false,
         {"A.EvaluateControllers(3)", "A.Evaluate(3)", "A.AfterEvaluate"}},
        {"wanted and changed", true, false, true, true, false, false, true,
         {"A.EvaluateControllers(3)", "A.IsEvaluateWanted", "A.Evaluate(3)", "A.AfterEvaluate"}},
        {"the controller's own controllers changed", true, false, false, false, true, false, true,
         {"A.EvaluateControllers(3)", "A.IsEvaluateWanted"}},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        // Runs each row with BlockModify off and on, to show that the call restores the former
        // value and that blocking changes neither the result nor the steps.
        for (bool bBlocked : {false, true}) {
            SCOPED_TRACE(std::string(kCase.label) + (bBlocked ? ", blocked" : ""));
            ControllerFixture kFixture;
            if (kCase.controller) {
                kFixture.AddChain({"A"});
                CTestControl* pA = kFixture.Control("A");
                pA->SetEvaluateFlag(kCase.flag);
                pA->m_bEvaluateWanted = kCase.wanted;
                pA->m_bEvaluate = kCase.evaluateAnswer;
                pA->m_bEvaluateControllers = kCase.subAnswer;
            }
            kFixture.spObject->DepthMapDirty = kCase.depthDirty;
            // Raised beforehand because EvaluateControllers has to clear it, even when there is no
            // controller to evaluate.
            kFixture.spObject->RtsCollected = true;
            kFixture.spObject->BlockModify = bBlocked;
            EXPECT_EQ(kFixture.spObject->EvaluateControllers(3), kCase.expected);
            EXPECT_EQ(*kFixture.spLog, kCase.calls);
            EXPECT_EQ(kFixture.spObject->BlockModify, bBlocked);
            EXPECT_FALSE(kFixture.spObject->RtsCollected);
        }
    }
}

// The depth handed back is the larger of the caller's depth and the stored depth plus one. If the
// stored depth is dirty, it is first worked out again from the controllers: a controller depth of
// 4 is stored as 4 and gives 5, but a caller that comes in with 9 keeps 9. With no controllers a
// stale 5 falls to 0 and gives 1. If it is clean, the stored 5 is used as it stands and gives 6.
TEST(Nerith, DataUpdateDepthIsOneBelowTheControllers)
{
    struct Case
    {
        const char* label;
        bool controller;
        int32_t controllerDepth;
        KT::Result controllerResult;
        bool dirty;
        int32_t storedDepth;
        int32_t depthIn;
        KT::Result expected;
        int32_t depthOut;
        int32_t storedAfter;
    };
    // clang-format off
    const Case kCases[] = {
        {"no controllers, dirty", false, 0, KTS_OK, true, 5, 0, KTS_OK, 1, 0},
        {"no controllers, clean: stored depth", false, 0, KTS_OK, false, 5, 0, KTS_OK, 6, 5},
        {"controller depth", true, 4, KTS_OK, true, 0, 0, KTS_OK, 5, 4},
        {"a deeper caller depth stays", true, 4, KTS_OK, true, 0, 9, KTS_OK, 9, 4},
        {"clean: controllers not asked", true, 4, KTS_OK, false, 0, 0, KTS_OK, 1, 0},
        {"controller failure", true, 4, KTE_FAIL, true, 0, 2, KTE_FAIL, 2, 0},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        ControllerFixture kFixture;
        if (kCase.controller) {
            kFixture.AddChain({"A"});
            kFixture.Control("A")->m_nDepth = kCase.controllerDepth;
            kFixture.Control("A")->m_rComputeDepth = kCase.controllerResult;
        }
        kFixture.spObject->DataDepthDirty = kCase.dirty;
        kFixture.spObject->DataUpdateDepth = kCase.storedDepth;
        int32_t nDepth = kCase.depthIn;
        EXPECT_EQ(kFixture.spObject->GetDataUpdateDepth(0, &nDepth), kCase.expected);
        EXPECT_EQ(nDepth, kCase.depthOut);
        EXPECT_EQ(kFixture.spObject->DataUpdateDepth, kCase.storedAfter);
        // The flag is down afterwards in each row, including the one where the controller's
        // failure is returned.
        EXPECT_FALSE(kFixture.spObject->DataDepthDirty);
        // Controllers may be asked only while the depth is dirty; in the other rows the log has to
        // stay empty.
        EXPECT_EQ(kFixture.spLog->empty(), !(kCase.controller && kCase.dirty));
    }
}

// An object that is flagged as changed and already updated for the requested time is skipped,
// unless the call is forced, the switch is set or the depth map is dirty. Past that shortcut, a
// dirty depth map or the object's own wish collects it without asking a controller. Otherwise the
// controllers are asked in order up to the first that wants an update.
TEST(Nerith, CollectsDataUpdatesWhenNeeded)
{
    struct Case
    {
        const char* label;
        bool force;
        bool disable;
        bool dataChanged;
        // Compared with the time 5 passed to CollectDataUpdate below: 5 counts as up to date, 4
        // doesn't.
        KTTime updateTime;
        bool depthDirty;
        bool selfWanted;
        std::vector<bool> controllersWant;
        bool collected;
        CallLog calls;
        // In the two rows that start unflagged and get as far as asking controllers, the flag ends
        // up true whether or not one of them wants the update. Where no controller is asked, it
        // keeps its value.
        bool dataChangedAfter;
    };
    // clang-format off
    const Case kCases[] = {
        {"up to date for this time", false, false, true, 5, false, false, {true}, false, {}, true},
        {"forced: no shortcut, controller wants", true, false, true, 5, false, false, {true}, true,
         {"A.IsDataUpdateWanted"}, true},
        {"forced but nothing wants an update", true, false, false, 5, false, false, {}, false, {}, false},
        {"another time", false, false, true, 4, false, false, {false, true}, true,
         {"A.IsDataUpdateWanted", "B.IsDataUpdateWanted"}, true},
        {"switch set: no shortcut", false, true, true, 5, false, false, {true}, true, {"A.IsDataUpdateWanted"}, true},
        {"dirty depth map", false, false, true, 5, true, false, {true}, true, {}, true},
        {"the object wants it", false, false, false, 5, false, true, {true}, true, {}, false},
        {"the first wanting controller decides", false, false, false, 5, false, false, {false, true, false}, true,
         {"A.IsDataUpdateWanted", "B.IsDataUpdateWanted"}, true},
        {"no controller wants: flagged as changed", false, false, false, 5, false, false, {false, false}, false,
         {"A.IsDataUpdateWanted", "B.IsDataUpdateWanted"}, true},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        ControllerFixture kFixture;
        // Labels for at most three controllers, the longest controllersWant in the table; a longer
        // row needs more labels here.
        const char* kLabels[] = {"A", "B", "C"};
        for (size_t i = 0; i < kCase.controllersWant.size(); ++i) {
            kFixture.AddChain({kLabels[i]});
            kFixture.Control(kLabels[i])->m_bDataUpdateWanted = kCase.controllersWant[i];
        }
        CTestNerith& kObject = *kFixture.spObject;
        kObject.DataChanged = kCase.dataChanged;
        kObject.DataUpdateTime = kCase.updateTime;
        kObject.DepthMapDirty = kCase.depthDirty;
        kObject.m_bDataUpdateWanted = kCase.selfWanted;
        // Switched on only around the call, so that the fixture is built and the results are
        // checked with normal tracking.
        KT::CNerith::s_DisableChangeTracking = kCase.disable;
        KT::DataUpdateSet kSet;
        const KT::Result r = kObject.CollectDataUpdate(kSet, 5, kCase.force, false, false);
        KT::CNerith::s_DisableChangeTracking = false;
        EXPECT_EQ(r, KTS_OK);
        EXPECT_EQ(kSet.count(&kObject), kCase.collected ? 1u : 0u);
        EXPECT_EQ(*kFixture.spLog, kCase.calls);
        EXPECT_EQ(kObject.DataChanged, kCase.dataChangedAfter);
    }
}

// The data object can stay flagged as changed only if its owner is changed too. With an unchanged
// owner its flag is cleared, the up-to-date shortcut no longer applies, and it is collected
// although its update time matches. A null data object gives KTS_FALSE.
TEST(Nerith, CollectDataObjectUpdatePassesTheFlagsDown)
{
    CTestNerith kOwner;
    KT::DataUpdateSet kSet;
    EXPECT_EQ(kOwner.CollectDataObjectUpdate(nullptr, kSet, 1, false, false, false), KTS_FALSE);

    struct Case
    {
        const char* label;
        bool ownerChanged;
        bool dataChanged;
        bool changedAfter;
        bool collected;
    };
    // clang-format off
    const Case kCases[] = {
        {"both changed: the data object is up to date", true, true, true, false},
        {"owner not changed: the data object is collected", false, true, false, true},
        {"data object not changed", true, false, false, true},
    };
    // clang-format on
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CTestNerith kData;
        // The data object wants an update and its time equals the requested time 1, so DataChanged
        // alone decides: if it is still true the shortcut skips the object, if false the object is
        // collected.
        kData.m_bDataUpdateWanted = true;
        kData.DataUpdateTime = 1;
        kData.DataChanged = kCase.dataChanged;
        kOwner.DataChanged = kCase.ownerChanged;
        KT::DataUpdateSet kDataSet;
        EXPECT_EQ(kOwner.CollectDataObjectUpdate(&kData, kDataSet, 1, false, false, false), KTS_OK);
        EXPECT_EQ(kData.DataChanged, kCase.changedAfter);
        EXPECT_EQ(kDataSet.count(&kData), kCase.collected ? 1u : 0u);
    }
}

// A copy takes over the source's chain heads instead of cloning them, so both objects then point
// to the same controllers. The controllers the target held before come out in the replaced list,
// the head of the first chain ahead of that of the second.
TEST(Nerith, CopyToSharesTheControllers)
{
    ControllerFixture kSource;
    kSource.SetSecondHead("C");
    kSource.AddChain({"A"});
    kSource.spObject->RtsDepthDirty = true;
    kSource.spObject->DataDepthDirty = true;

    ControllerFixture kTarget;
    kTarget.SetSecondHead("D");
    kTarget.AddChain({"B"});
    KT::ReplacedList kReplaced;
    ASSERT_EQ(kSource.spObject->CopyTo(kTarget.spObject.Get(), kReplaced, nullptr), KTS_OK);
    EXPECT_EQ(kTarget.spObject->GetFirstController(), kSource.Control("A"));
    EXPECT_EQ(kTarget.spObject->GetSecondController(), kSource.Control("C"));
    EXPECT_EQ(kSource.Control("A")->GetOwner(), kSource.spObject.Get()) << "the owner stays the source";
    EXPECT_TRUE(kTarget.spObject->RtsDepthDirty);
    EXPECT_TRUE(kTarget.spObject->DataDepthDirty);
    EXPECT_EQ(kTarget.spObject->Name, L"object");
    // An ASSERT, because the two lines below index into the list.
    ASSERT_EQ(kReplaced.GetCount(), 2u);
    EXPECT_EQ(kReplaced[0].Get(), kTarget.Control("B"));
    EXPECT_EQ(kReplaced[1].Get(), kTarget.Control("D"));

    CTestBase kNotNerith(L"base");
    EXPECT_EQ(kSource.spObject->CopyTo(&kNotNerith, kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(kNotNerith.Name, L"object") << "the CBase part is copied first";
    EXPECT_EQ(kSource.spObject->CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);
}

// The copy keeps the shared controllers after their owner, the source, is gone: the
// guarded calls then find no owner instead of the dead one.
TEST(Nerith, SharedControllersOutliveTheirOwner)
{
    for (const bool bDataUpdate : {false, true}) {
        SCOPED_TRACE(bDataUpdate ? "data update" : "RTS update");
        auto spLog = std::make_shared<CallLog>();
        CRefPtr<CTestControl> spA = new CTestControl("A", spLog);
        CRefPtr<CTestNerith> spTarget = new CTestNerith(L"target");
        {
            // Holds the source only within this block, so the source is destroyed at its end,
            // while spA and spTarget, declared outside, keep the controller and the copy alive.
            CRefPtr<CTestNerith> spSource = new CTestNerith(L"source");
            ASSERT_EQ(spSource->AddController(spA.Get()), KTS_OK);
            KT::ReplacedList kReplaced;
            ASSERT_EQ(spSource->CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);
        }
        EXPECT_EQ(spA->GetOwner(), nullptr);
        // Drops what AddController logged, so that the first entry is the first step of the
        // update.
        spLog->clear();
        EXPECT_EQ(bDataUpdate ? spTarget->UpdateData(1) : spTarget->UpdateRTS(1), KTS_OK);
        EXPECT_EQ(spLog->front(), bDataUpdate ? "A.DoUpdateData(1)" : "A.DoUpdateRTS(1)");
        // One entry for the update step and one for the after-step, both false because there is no
        // longer an owner to block.
        EXPECT_EQ(spA->m_kOwnerBlocked, std::vector<bool>({false, false}));
    }
}

// The map leads from each original to its clone. The cloned controllers are owned by the cloned
// object, whose depth map is dirty. Asking again with the same map makes no second clone: it
// returns KTS_FALSE and the object made the first time.
TEST(Nerith, CloneWithMapClonesBothChains)
{
    ControllerFixture kFixture;
    kFixture.SetSecondHead("C");
    kFixture.AddChain({"A"});
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(kFixture.spObject->CloneWithMap(spClone, kMap, nullptr), KTS_OK);
    auto* pClone = static_cast<KT::CNerith*>(spClone.Get());
    ASSERT_NE(pClone->GetFirstController(), nullptr);
    ASSERT_NE(pClone->GetSecondController(), nullptr);
    EXPECT_EQ(kMap.at(kFixture.Control("A")), pClone->GetFirstController());
    EXPECT_EQ(kMap.at(kFixture.Control("C")), pClone->GetSecondController());
    EXPECT_EQ(pClone->GetFirstController()->GetOwner(), pClone);
    EXPECT_EQ(pClone->GetSecondController()->GetOwner(), pClone);
    EXPECT_TRUE(pClone->IsDepthMapDirty());
    // ControllerFixture::Labels is a function that reads the labels along a chain, not the Labels
    // type defined at the top.
    EXPECT_EQ(ControllerFixture::Labels(pClone->GetFirstController()), Labels({"A"}));

    CRefPtr<KT::CBase> spAgain;
    EXPECT_EQ(kFixture.spObject->CloneWithMap(spAgain, kMap, nullptr), KTS_FALSE);
    EXPECT_EQ(spAgain.Get(), pClone);
}

TEST(Nerith, CloneWithMapReturnsTheFailureOfAddController)
{
    ControllerFixture kFixture;
    kFixture.AddChain({"A"});
    // Set after AddChain, so A itself already has its owner. The refusal comes when the cloned
    // controller is added to the cloned object, and CloneWithMap passes that code on.
    kFixture.Control("A")->m_rSetOwner = KTE_ACCESSDENIED; // copied into the clone
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spClone;
    EXPECT_EQ(kFixture.spObject->CloneWithMap(spClone, kMap, nullptr), KTE_ACCESSDENIED);
}

// Objects that share controllers (a copy shares its source's) clone through one map:
// the shared chain goes to the first clone, and the second clone is still made.
TEST(Nerith, CloneWithMapLeavesASharedChainWithItsFirstClone)
{
    auto spLog = std::make_shared<CallLog>();
    CRefPtr<CTestControl> spA = new CTestControl("A", spLog);
    CRefPtr<CTestNerith> spSource = new CTestNerith(L"source");
    CRefPtr<CTestNerith> spTarget = new CTestNerith(L"target");
    ASSERT_EQ(spSource->AddController(spA.Get()), KTS_OK);
    KT::ReplacedList kReplaced;
    ASSERT_EQ(spSource->CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);

    // One map for both calls is what makes the second call find A already cloned.
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spSourceClone;
    CRefPtr<KT::CBase> spTargetClone;
    ASSERT_EQ(spSource->CloneWithMap(spSourceClone, kMap, nullptr), KTS_OK);
    ASSERT_EQ(spTarget->CloneWithMap(spTargetClone, kMap, nullptr), KTS_OK);
    auto* pSourceClone = static_cast<KT::CNerith*>(spSourceClone.Get());
    auto* pTargetClone = static_cast<KT::CNerith*>(spTargetClone.Get());
    ASSERT_NE(pSourceClone->GetFirstController(), nullptr);
    EXPECT_EQ(pSourceClone->GetFirstController()->GetOwner(), pSourceClone);
    // The clone of A already belongs to the first clone, so the second one ends up without a first
    // chain, yet its CloneWithMap call has returned KTS_OK.
    EXPECT_EQ(pTargetClone->GetFirstController(), nullptr);
}

// Finding, marking, references and context all have to reach beyond the object itself. The order
// differs by walk: FindObjects gives the object, its custom data and then the two chains, while
// ForEachReference reports the chains before the custom data.
TEST(Nerith, WalksTheChainsAfterTheBasePart)
{
    ControllerFixture kFixture;
    kFixture.SetSecondHead("C");
    kFixture.AddChain({"A"});
    CRefPtr<CTestCustomData> spData = new CTestCustomData(L"data");
    ASSERT_EQ(kFixture.spObject->AddCustomData(spData.Get(), false), KTS_OK);
    KT::CNerith& kObject = *kFixture.spObject;
    CTestControl* pA = kFixture.Control("A");
    CTestControl* pC = kFixture.Control("C");
    // The searches below compare names through fnSame, so the controllers need names that are
    // distinct from each other and from "data".
    pA->Name = L"a";
    pC->Name = L"c";
    auto fnSame = [](const std::wstring& a, const std::wstring& b) { return a == b; };

    EXPECT_EQ(kObject.FindObject(L"a", fnSame, nullptr, false, false), pA);
    EXPECT_EQ(kObject.FindObject(L"c", fnSame, nullptr, false, false), pC);
    EXPECT_EQ(kObject.FindObject(L"data", fnSame, nullptr, false, false), spData.Get());
    KT::CArrayList<KT::CBase*> kFound;
    kObject.FindObjects(kFound, nullptr, fnSame, nullptr, false, false);
    EXPECT_EQ(std::vector<KT::CBase*>(kFound.begin(), kFound.end()),
              std::vector<KT::CBase*>({&kObject, spData.Get(), pA, pC}));

    // Only the controller with the given id, here the head of the second chain, gets the mark;
    // ClearMark then has to reach that chain as well.
    EXPECT_TRUE(kObject.MarkByUniqueId({pC->GetUniqueId()}));
    EXPECT_TRUE(pC->Marked);
    EXPECT_FALSE(pA->Marked);
    kObject.ClearMark();
    EXPECT_FALSE(kObject.Marked);
    EXPECT_FALSE(pC->Marked);

    CRecordingReferenceCallback kCallback;
    kObject.ForEachReference(&kCallback);
    const std::vector<std::pair<KT::CBase*, bool>> kExpected = {{pA, true}, {pC, true}, {spData.Get(), true}};
    EXPECT_EQ(kCallback.GetCalls(), kExpected);
    EXPECT_TRUE(kObject.HasReferences());

    // Only the address matters: it is compared with the pointer that arrives at the custom data.
    // The null context is refused before it, leaving the custom data untouched.
    int nContext = 0;
    EXPECT_EQ(kObject.PropagateContext(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(spData->m_pContext, nullptr);
    EXPECT_EQ(kObject.PropagateContext(&nContext), KTS_OK);
    EXPECT_EQ(spData->m_pContext, &nContext);

    CTestNerith kEmpty;
    CRecordingReferenceCallback kNulls;
    kEmpty.ForEachReference(&kNulls);
    // An empty object still makes three calls, each with a null reference, so a callback has to
    // cope with null. HasReferences nevertheless answers false.
    const std::vector<std::pair<KT::CBase*, bool>> kNullCalls = {{nullptr, true}, {nullptr, true}, {nullptr, true}};
    EXPECT_EQ(kNulls.GetCalls(), kNullCalls);
    EXPECT_FALSE(kEmpty.HasReferences());
}

TEST(Nerith, DescribesItsGroupBeforeTheBaseGroups)
{
    CTestNerith kObject;
    CRecordingMemberVisitor kVisitor;
    kObject.DescribeMembers(&kVisitor);
    const std::vector<std::wstring>& kLines = kVisitor.GetLines();
    const std::vector<std::wstring> kExpected = {
        L"BeginGroup CNerith Member",
        L"Enter",
        L"AddBool RtsDepthDirty ro",
        L"AddBool DataDepthDirty ro",
        L"AddInt DataUpdateDepth ro",
        L"AddTime DataUpdateTime ro",
        L"Leave",
        L"BeginGroup CBase Member",
    };
    // Guards the range built below, which would run past the end if fewer lines had been recorded.
    ASSERT_GE(kLines.size(), kExpected.size());
    EXPECT_EQ(std::vector<std::wstring>(kLines.begin(), kLines.begin() + kExpected.size()), kExpected);
    // The visitor must be given the address of the object's own field, not of a copy.
    EXPECT_EQ(kVisitor.FieldOf(L"AddTime DataUpdateTime"), &kObject.DataUpdateTime);
    // Only the first eight lines are compared by text. The total of 19 fixes how many more the
    // CBase part adds, so a change to the members described there changes this number.
    EXPECT_EQ(kLines.size(), kExpected.size() + 11);
}

} // namespace
