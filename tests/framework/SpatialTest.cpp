/*
 * Exercises KT::CSpatial through CTestSpatial: when a node needs an update, how it is collected
 * for a pass, how its depth is computed, and how attachments are walked, copied and cloned. Nodes
 * live on the stack, while controllers and attachments are held by CRefPtr. Many tests first bring
 * a node to a known state, make one change, and then read back the result code together with the
 * flags. The static switches s_ForceAllUpdates and s_DisableChangeTracking act beyond a single
 * node, so a test that raises one has to lower it again before it ends.
 */
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/SpatialTestObjects.h"

#include "framework/ClassRecords.h"
#include "framework/DataControl.h"
#include "framework/WorldUpdateCollector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KTTest;

namespace {

// A node whose change flags are set, as after an update at nTime.
void MarkUpToDate(CTestSpatial& kNode, KTTime nTime)
{
    // The flags read the opposite way from what one may expect: changed set together with a
    // matching time means nothing is left to do, while a new node has the flag clear and needs an
    // update.
    kNode.SetRtsChanged(true);
    kNode.SetDataChanged(true);
    kNode.RtsUpdateTime = nTime;
    kNode.DataUpdateTime = nTime;
}

// A controller whose GetDepth raises the depth to that of another node plus one and can
// report that it leads back to the start node of the cycle check.
class CDepthControl : public CTestControl
{
public:
    // The null second argument leaves this controller without a call log, so tests read m_nCalls
    // instead.
    CDepthControl() : CTestControl("depth", nullptr) {}
    // With m_pDependsOn set, the call goes on to that node with the same pCheck, which is how a
    // loop back to the start node can be noticed. Otherwise the depth is raised to m_nDepth if it
    // is lower, and never reduced: 0 with m_nDepth 3 gives 3, while 7 stays 7.
    KT::Result GetDepth(KTTime nTime, int32_t* pDepth, KT::DepthCycleCheck* pCheck) override
    {
        ++m_nCalls;
        if (m_pDependsOn)
            return m_pDependsOn->GetSelfDepth(nTime, pDepth, pCheck);
        *pDepth = std::max(*pDepth, m_nDepth);
        // The depth has already been written when a failure code is returned here, so the calling
        // node has to keep this value away from its own caller's depth.
        return m_rAnswer;
    }
    bool QueryFlag() override
    {
        // Shares its counter with GetDepth, so a test that reads m_nCalls should trigger just one
        // of the two.
        ++m_nCalls;
        return m_bFlag;
    }

    // A plain pointer that holds no reference, so the node has to live as long as the controller
    // may be asked. Null selects the fixed depth.
    KT::CSpatial* m_pDependsOn = nullptr;
    // Used only when m_pDependsOn is null; otherwise the other node's result is returned.
    KT::Result m_rAnswer = KTS_OK;
    bool m_bFlag = false;
    int m_nCalls = 0;
};

} // namespace

TEST(Spatial, NewNodeDefaults)
{
    CTestSpatial kNode;
    EXPECT_TRUE(kNode.NeedsRtsUpdate(0));
    // KTTIME_NEVER equals the stored update time of a new node, yet an update is still needed
    // because the changed flag is clear. A matching time alone is not enough.
    EXPECT_TRUE(kNode.NeedsRtsUpdate(KTTIME_NEVER));
    EXPECT_FALSE(kNode.IsRtsChanged());
    EXPECT_TRUE(kNode.IsDepthMapDirty());
    EXPECT_TRUE(kNode.IsRoot());
    EXPECT_TRUE(kNode.IsActive());
    EXPECT_TRUE(kNode.IsPlayingUpdate());
    EXPECT_EQ(kNode.RenderState, KT::RS_Normal);
    EXPECT_EQ(kNode.RtsUpdateTime, KTTIME_NEVER);
    EXPECT_EQ(kNode.GetClassInfo(), &KT::g_kCSpatialInfo);
    EXPECT_EQ(kNode.GetClassVersion(), 212);
    // Sign 1, a rotation with w of 1 and a 1 in the last matrix corner are the neutral transform
    // values; zeroed memory would fail here.
    EXPECT_EQ(kNode.Basis.Sign, 1.0f);
    EXPECT_EQ(kNode.Basis.Rotation.w, 1.0f);
    EXPECT_EQ(kNode.WorldMatrix.m[3][3], 1.0f);
    EXPECT_EQ(kNode.WorldBound.Radius, 0.0f);
    EXPECT_EQ(kNode.SelectLod(nullptr), KTS_FALSE);
    KT::CBound kBound;
    EXPECT_EQ(kNode.ComputeWorldBoundFromVertex(kBound, false), KTS_FALSE);
}

TEST(Spatial, NeedsRtsAndDataUpdate)
{
    const KTTime t = 7;
    // One case: fnSetUp alters a node that is up to date at t, then both update tests are asked
    // about nAsk and must give the same answer.
    struct Row
    {
        const char* name;
        std::function<void(CTestSpatial&)> fnSetUp;
        KTTime nAsk;
        bool bNeeds;
    };
    // The node is up to date at 7. Asking for 8 gives true, but hiding it, making it inactive,
    // stopping its playing or skipping timed updates each turns that into false. Asking for 7
    // gives false until the node is forced or modified.
    const Row rows[] = {
        {"up to date at its time", [](CTestSpatial&) {}, t, false},
        {"a new time", [](CTestSpatial&) {}, t + 1, true},
        {"hidden", [](CTestSpatial& n) { n.IsHide = true; }, t + 1, false},
        {"inactive", [](CTestSpatial& n) { n.Active = false; }, t + 1, false},
        {"not playing", [](CTestSpatial& n) { n.PlayingUpdate = false; }, t + 1, false},
        {"timed updates skipped", [](CTestSpatial& n) { n.SkipTimedUpdate = true; }, t + 1, false},
        {"forced at its own time", [](CTestSpatial& n) { n.SetForceUpdate(true); }, t, true},
        {"forced while hidden",
         [](CTestSpatial& n) {
             // The node's own force flag wins over hiding. The static switch tested below is
             // weaker and leaves a hidden node alone.
             n.SetForceUpdate(true);
             n.IsHide = true;
         },
         t, true},
        {"modified clears both flags", [](CTestSpatial& n) { n.SetModified(true); }, t, true},
    };
    for (const Row& row : rows) {
        // Adds the row name to a failure message, since all rows fail on the same source lines.
        SCOPED_TRACE(row.name);
        CTestSpatial kNode;
        MarkUpToDate(kNode, t);
        row.fnSetUp(kNode);
        EXPECT_EQ(kNode.NeedsRtsUpdate(row.nAsk), row.bNeeds);
        EXPECT_EQ(kNode.NeedsDataUpdate(row.nAsk), row.bNeeds);
    }

    // Every update forced: the own time is no longer up to date, hidden nodes still are.
    CTestSpatial kNode;
    MarkUpToDate(kNode, t);
    // Static, so it affects nodes in other tests too. Only EXPECT checks stand before the reset,
    // because a failing ASSERT would leave the test with the switch still on.
    KT::CSpatial::s_ForceAllUpdates = true;
    EXPECT_TRUE(kNode.NeedsRtsUpdate(t));
    EXPECT_TRUE(kNode.IsGlobalForceUpdate());
    kNode.IsHide = true;
    EXPECT_FALSE(kNode.NeedsRtsUpdate(t));
    KT::CSpatial::s_ForceAllUpdates = false;

    // The two tests read their own flag and time.
    CTestSpatial kMixed;
    MarkUpToDate(kMixed, t);
    // The data time is now 8 and the question is about 7. The answer is true, so a differing time
    // counts even when the one asked for is earlier.
    kMixed.DataUpdateTime = t + 1;
    EXPECT_FALSE(kMixed.NeedsRtsUpdate(t));
    EXPECT_TRUE(kMixed.NeedsDataUpdate(t));
}

TEST(Spatial, SetRtsChangedMarksTheDepthMapOnChange)
{
    CTestSpatial kNode;
    // A new node starts with a dirty map, so it has to be lowered first for the next check to show
    // anything.
    kNode.SetDepthMapDirty(false);
    kNode.SetRtsChanged(false); // already false
    EXPECT_FALSE(kNode.IsDepthMapDirty());
    // A real change from false to true marks the map, unlike the call above that kept the value.
    kNode.SetRtsChanged(true);
    EXPECT_TRUE(kNode.IsRtsChanged());
    EXPECT_TRUE(kNode.IsDepthMapDirty());
    kNode.SetRtsChanged(true); // a dirty map stays dirty
    EXPECT_TRUE(kNode.IsDepthMapDirty());
    // The node's own flag, not the one CNerith keeps.
    EXPECT_FALSE(static_cast<KT::CNerith&>(kNode).KT::CNerith::IsDepthMapDirty());

    // While tracking is off, SetRtsChanged does nothing: the flag stays true and the map is not
    // marked. SetDepthMapDirty still works, as the lowered map shows.
    KT::CNerith::s_DisableChangeTracking = true;
    kNode.SetDepthMapDirty(false);
    kNode.SetRtsChanged(false);
    // Restored before the checks, so that their outcome cannot leave the static switch on.
    KT::CNerith::s_DisableChangeTracking = false;
    EXPECT_TRUE(kNode.IsRtsChanged());
    EXPECT_FALSE(kNode.IsDepthMapDirty());
}

TEST(Spatial, CollectsItselfOncePerPass)
{
    auto spLog = std::make_shared<CallLog>();
    CTestSpatial kParent(L"parent");
    CTestSpatial kNode(L"node");
    kNode.SetParent(&kParent);
    CRefPtr<CTestControl> spFirst = new CTestControl("first", spLog);
    CRefPtr<CTestControl> spSecond = new CTestControl("second", spLog);
    ASSERT_EQ(kNode.AddController(spFirst.Get()), KTS_OK);
    ASSERT_EQ(kNode.AddController(spSecond.Get()), KTS_OK);

    // The second collection still returns KTS_OK but adds nothing: the node, its two controllers
    // in the order they were added, and its parent each appear once.
    KT::WorldUpdateCollector kCollector;
    EXPECT_EQ(kNode.CollectForWorldUpdate(kCollector, false), KTS_OK);
    EXPECT_EQ(kNode.CollectForWorldUpdate(kCollector, false), KTS_OK);
    EXPECT_EQ(kCollector.Objects, (std::deque<KT::CSpatial*>{&kNode}));
    EXPECT_EQ(kCollector.Controllers, (std::deque<KT::CControl*>{spFirst.Get(), spSecond.Get()}));
    EXPECT_EQ(kCollector.Parents, (std::deque<KT::CSpatial*>{&kParent}));

    // After the controllers were evaluated the node is collected again, at the front.
    kNode.EvaluateControllers(0);
    CTestSpatial kOther(L"other");
    ASSERT_EQ(kOther.CollectForWorldUpdate(kCollector, false), KTS_OK);
    // The queue holds kNode and kOther at this point. Pushing kNode to the front gives kNode,
    // kNode, kOther; Parents grows to two entries for the same parent, as kOther has none to add.
    kCollector.PushToFront = 1;
    EXPECT_EQ(kNode.CollectForWorldUpdate(kCollector, false), KTS_OK);
    EXPECT_EQ(kCollector.Objects, (std::deque<KT::CSpatial*>{&kNode, &kNode, &kOther}));
    EXPECT_EQ(kCollector.Parents.front(), &kParent);
    EXPECT_EQ(kCollector.Parents.size(), 2u);

    // Marked only: an unmarked node is not collected, and not again in this pass.
    CTestSpatial kUnmarked;
    // KTS_FALSE tells the caller that the node was passed over for lack of a mark. The second call
    // returns KTS_OK because the node already counts as visited, so that code does not prove that
    // anything was queued.
    KT::WorldUpdateCollector kMarkedOnly;
    EXPECT_EQ(kUnmarked.CollectForWorldUpdate(kMarkedOnly, true), KTS_FALSE);
    EXPECT_EQ(kUnmarked.CollectForWorldUpdate(kMarkedOnly, true), KTS_OK);
    EXPECT_TRUE(kMarkedOnly.Objects.empty());
}

TEST(Spatial, CollectIfNeeded)
{
    // One call of CollectIfNeeded at time 3, with the code it returns, the number of queued nodes
    // and the state of the depth map afterwards.
    struct Row
    {
        const char* name;
        bool bUpToDate;
        bool bForce;
        bool bReset;
        bool bMarkedOnly;
        KT::Result expected;
        size_t nCollected;
        bool bDirtyAfter;
    };
    // The map is lowered only when a reset is asked for and the node is skipped as up to date. The
    // forced row also asks for a reset, but its node is queued and its map stays dirty.
    const Row rows[] = {
        {"needs an update", false, false, false, false, KTS_OK, 1, true},
        {"up to date: skipped, map kept", true, false, false, false, KTS_OK, 0, true},
        {"up to date: skipped, map reset", true, false, true, false, KTS_OK, 0, false},
        {"up to date but forced", true, true, true, false, KTS_OK, 1, true},
        {"unmarked with marked only", false, false, false, true, KTS_FALSE, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTestSpatial kNode;
        if (row.bUpToDate) {
            MarkUpToDate(kNode, 3);
            // Raised explicitly so that a clean map afterwards can only come from the reset. Nodes
            // of the other rows are dirty from construction.
            kNode.SetDepthMapDirty(true);
        }
        KT::WorldUpdateCollector kCollector;
        EXPECT_EQ(kNode.CollectIfNeeded(kCollector, 3, row.bForce, row.bReset, row.bMarkedOnly), row.expected);
        EXPECT_EQ(kCollector.Objects.size(), row.nCollected);
        EXPECT_EQ(kNode.IsDepthMapDirty(), row.bDirtyAfter);
    }
}

TEST(Spatial, SelfDepthFollowsParentsAndControllers)
{
    CTestSpatial kRoot;
    CTestSpatial kChild;
    kChild.SetParent(&kRoot);
    kRoot.RtsDepthDirty = true;
    kChild.RtsDepthDirty = true;
    // GetSelfDepth reports the first depth after the node, which is its own depth plus one. The
    // root has depth 0 and reports 1; the child takes that 1 as its own depth and reports 2.
    int32_t nDepth = 0;
    EXPECT_EQ(kRoot.GetSelfDepth(0, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 1);
    nDepth = 0;
    // Raised again so that the child's computation has to pass through a parent that is itself
    // dirty.
    kRoot.RtsDepthDirty = true;
    EXPECT_EQ(kChild.GetSelfDepth(0, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 2);
    EXPECT_EQ(kChild.SelfDepth, 1);
    EXPECT_FALSE(kChild.RtsDepthDirty);

    // With the flag clear the stored depth is reported without recomputation.
    CTestSpatial kNew;
    nDepth = 0;
    EXPECT_EQ(kNew.GetSelfDepth(0, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 1);
    // UpdateSelfDepth reports a stored value without adding one. Its second argument selects
    // which: false gives SelfDepth, here 2, and true gives MaxSelfDepth, here 4.
    kNew.MaxSelfDepth = 4;
    kNew.SelfDepth = 2;
    nDepth = 0;
    EXPECT_EQ(kNew.UpdateSelfDepth(0, false, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 2);
    EXPECT_EQ(kNew.UpdateSelfDepth(0, true, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 4);

    // A controller raises the depth.
    CTestSpatial kDriven;
    CRefPtr<CDepthControl> spControl = new CDepthControl();
    // The controller lifts the node's own depth to 5, so the node reports 6.
    spControl->m_nDepth = 5;
    ASSERT_EQ(kDriven.AddController(spControl.Get()), KTS_OK);
    kDriven.RtsDepthDirty = true;
    nDepth = 0;
    EXPECT_EQ(kDriven.GetSelfDepth(0, &nDepth, nullptr), KTS_OK);
    EXPECT_EQ(nDepth, 6);

    // A controller failure is returned and the depth is left alone.
    spControl->m_rAnswer = KTE_INVALIDDATA;
    // Without raising the flag again the stored depth would be reported, and the controller with
    // its failure would never be asked.
    kDriven.RtsDepthDirty = true;
    nDepth = 9;
    EXPECT_EQ(kDriven.GetSelfDepth(0, &nDepth, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(nDepth, 9);
}

TEST(Spatial, SelfDepthSkipsAControllerThatLeadsBack)
{
    CTestSpatial kNode;
    CRefPtr<CDepthControl> spBack = new CDepthControl();
    // Closes the loop: kNode asks spBack, which asks kNode again with the same check object.
    spBack->m_pDependsOn = &kNode;
    CRefPtr<CDepthControl> spFixed = new CDepthControl();
    spFixed->m_nDepth = 3;
    ASSERT_EQ(kNode.AddController(spBack.Get()), KTS_OK);
    ASSERT_EQ(kNode.AddController(spFixed.Get()), KTS_OK);
    kNode.RtsDepthDirty = true;
    // Names the node where the walk began; Found tells callers whether the walk came back to it.
    KT::DepthCycleCheck kCheck{&kNode, false};
    int32_t nDepth = 0;
    EXPECT_EQ(kNode.GetSelfDepth(0, &nDepth, &kCheck), KTS_OK);
    EXPECT_FALSE(kCheck.Found);
    // One call shows that the loop was cut at its first return. The second controller is still
    // asked and raises the depth to 3, so skipping one does not end the walk.
    EXPECT_EQ(spBack->m_nCalls, 1);
    EXPECT_EQ(kNode.SelfDepth, 3);
    EXPECT_EQ(nDepth, 4);

    // A cycle through another node's controller ends that node's computation with
    // KTS_FALSE and keeps its depth dirty; the start node skips the controller.
    CTestSpatial kOther;
    CRefPtr<CDepthControl> spToStart = new CDepthControl();
    spToStart->m_pDependsOn = &kNode;
    ASSERT_EQ(kOther.AddController(spToStart.Get()), KTS_OK);
    kOther.RtsDepthDirty = true;
    KT::DepthCycleCheck kOtherCheck{&kNode, false};
    // The start node is clean here and would have a stored depth to report, yet reaching it still
    // counts as a cycle. The test for the start node therefore does not depend on the dirty flag.
    kNode.RtsDepthDirty = false;
    nDepth = 0;
    EXPECT_EQ(kOther.UpdateSelfDepth(0, true, &nDepth, &kOtherCheck), KTS_FALSE);
    EXPECT_TRUE(kOtherCheck.Found);
    // Staying dirty matters because the depth was not fully worked out; a later call has to
    // compute it again.
    EXPECT_TRUE(kOther.RtsDepthDirty);
}

TEST(Spatial, DataUpdateDepthComesAfterTheTransform)
{
    CTestSpatial kRoot;
    CTestSpatial kChild;
    kChild.SetParent(&kRoot);
    kRoot.RtsDepthDirty = true;
    kChild.RtsDepthDirty = true;
    kChild.DataDepthDirty = true;
    int32_t nDepth = 0;
    // The child's transform depth is 1, so its data can be updated at 2 at the earliest. This call
    // reports that 2 itself, while GetDataUpdateDepth below reports the next free depth, 3.
    EXPECT_EQ(kChild.ComputeDataUpdateDepth(0, &nDepth), KTS_OK);
    EXPECT_EQ(kChild.DataUpdateDepth, 2);
    EXPECT_EQ(nDepth, 2);
    EXPECT_FALSE(kChild.DataDepthDirty);
    nDepth = 0;
    EXPECT_EQ(kChild.GetDataUpdateDepth(0, &nDepth), KTS_OK);
    EXPECT_EQ(nDepth, 3);
}

TEST(Spatial, QueryControllersStopsAtTheFirstYes)
{
    CTestSpatial kNode;
    EXPECT_FALSE(kNode.QueryControllers());
    CRefPtr<CDepthControl> spNo = new CDepthControl();
    CRefPtr<CDepthControl> spYes = new CDepthControl();
    CRefPtr<CDepthControl> spLast = new CDepthControl();
    spYes->m_bFlag = true;
    // Controllers are asked in the order they are added, so spLast stays untouched once spYes has
    // answered.
    for (CDepthControl* p : {spNo.Get(), spYes.Get(), spLast.Get()})
        ASSERT_EQ(kNode.AddController(p), KTS_OK);
    EXPECT_TRUE(kNode.QueryControllers());
    EXPECT_EQ(spNo->m_nCalls, 1);
    EXPECT_EQ(spLast->m_nCalls, 0);
}

TEST(Spatial, AttachmentWalksInTheirOrders)
{
    CTestSpatial kNode(L"node");
    CRefPtr<CTestNerith> spAttachment0 = new CTestNerith(L"a0");
    CRefPtr<CTestNerith> spAttachment1 = new CTestNerith(L"a1");
    CRefPtr<CTestNerith> spAttachment2 = new CTestNerith(L"a2");

    // Empty slots are reported to the callback too, as null pointers. A callback therefore has to
    // accept null.
    CRecordingReferenceCallback kEmpty;
    kNode.ForEachReference(&kEmpty);
    // Guards the indexing below. It asks for at least three calls, so references reported after
    // the attachments do not matter.
    ASSERT_GE(kEmpty.GetCalls().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kEmpty.GetCalls()[i].first, nullptr);
        EXPECT_TRUE(kEmpty.GetCalls()[i].second);
    }
    // Unlike the callback walk, this counts only slots that are filled.
    EXPECT_FALSE(kNode.HasReferences());

    kNode.Attachment0 = spAttachment0.Get();
    kNode.Attachment1 = spAttachment1.Get();
    kNode.Attachment2 = spAttachment2.Get();
    EXPECT_TRUE(kNode.HasReferences());
    CRecordingReferenceCallback kCallback;
    kNode.ForEachReference(&kCallback);
    // References are visited in the order 1, 2, 0, whereas the searches below go 0, 1, 2. Code
    // that relies on one order cannot be moved to the other.
    EXPECT_EQ(kCallback.GetCalls()[0].first, spAttachment1.Get());
    EXPECT_EQ(kCallback.GetCalls()[1].first, spAttachment2.Get());
    EXPECT_EQ(kCallback.GetCalls()[2].first, spAttachment0.Get());

    KT::CArrayList<KT::CBase*> kFound;
    kNode.FindObjects(kFound, nullptr, nullptr, &KT::g_kCNerithInfo, false, false);
    // The node derives from CNerith but is not among the hits, as its class info is that of
    // CSpatial. The last search, for that class, returns the node itself.
    ASSERT_EQ(kFound.GetCount(), 3u);
    EXPECT_EQ(kFound[0], spAttachment0.Get());
    EXPECT_EQ(kFound[1], spAttachment1.Get());
    EXPECT_EQ(kFound[2], spAttachment2.Get());
    EXPECT_EQ(kNode.FindObject(nullptr, nullptr, &KT::g_kCNerithInfo, false, false), spAttachment0.Get());
    EXPECT_EQ(kNode.FindObjectFn(nullptr, nullptr, nullptr, {}, &KT::g_kCSpatialInfo, false, false), &kNode);

    // The mark is set on the matching attachment and on the node that holds it, but not on the
    // sibling.
    EXPECT_TRUE(kNode.MarkByUniqueId({spAttachment2->GetUniqueId()}));
    EXPECT_TRUE(kNode.Marked);
    EXPECT_TRUE(spAttachment2->Marked);
    EXPECT_FALSE(spAttachment1->Marked);
    kNode.ClearMark();
    EXPECT_FALSE(kNode.Marked);
    EXPECT_FALSE(spAttachment2->Marked);
}

TEST(Spatial, PropagateContextSkipsAttachment0)
{
    CTestSpatial kNode;
    CRefPtr<CTestSpatial> spAttachment0 = new CTestSpatial();
    CRefPtr<CTestSpatial> spAttachment1 = new CTestSpatial();
    CRefPtr<CTestCustomData> spData = new CTestCustomData();
    ASSERT_EQ(spAttachment1->AddCustomData(spData.Get(), false), KTS_OK);
    kNode.Attachment0 = spAttachment0.Get();
    kNode.Attachment1 = spAttachment1.Get();
    // A null context is refused, so the attachments need no context of their own to be set up for
    // this call.
    EXPECT_EQ(kNode.PropagateContext(nullptr), KTE_INVALIDARG);
    // Only the address matters: the same pointer has to arrive at the custom data of the
    // attachment.
    int nContext = 0;
    EXPECT_EQ(kNode.PropagateContext(&nContext), KTS_OK);
    EXPECT_EQ(spData->m_pContext, &nContext);
    // An error raised by custom data two levels down has to come back unchanged from the outer
    // node.
    spData->m_rPropagate = KTE_INVALIDDATA;
    EXPECT_EQ(kNode.PropagateContext(&nContext), KTE_INVALIDDATA);
}

TEST(Spatial, CopyToSharesTwoAttachmentsAndCopiesTheFields)
{
    CTestSpatial kSource(L"source");
    kSource.Inherited = 0x55;
    kSource.Basis.Translation[0] = 3;
    kSource.Local.Scale[1] = 2;
    kSource.WorldScale[4] = 5;
    kSource.WorldRotate[1] = 0.5f;
    kSource.WorldMatrix.m[3][0] = 9;
    kSource.IsHide = true;
    kSource.ForceCull = true;
    kSource.Freeze = true;
    kSource.Active = false;
    kSource.RenderState = KT::RS_XRay;
    kSource.CurrLod = 2;
    kSource.PlayingUpdate = false;
    kSource.UsdPrimPath = "/World/Node";
    // This value, the force flag, the sticky settings and the update time are set so that the
    // checks can show they stay behind.
    kSource.SkipTimedUpdate = true;
    kSource.SetForceUpdate(true);
    kSource.Sticky.Enable = true;
    kSource.RtsUpdateTime = 4;
    CRefPtr<CTestNerith> spSource1 = new CTestNerith(L"s1");
    CRefPtr<CTestNerith> spSource2 = new CTestNerith(L"s2");
    kSource.Attachment1 = spSource1.Get();
    kSource.Attachment2 = spSource2.Get();

    CTestSpatial kTarget(L"target");
    CTestSpatial kParent;
    kTarget.SetParent(&kParent);
    CRefPtr<CTestNerith> spTarget0 = new CTestNerith(L"t0");
    CRefPtr<CTestNerith> spTarget1 = new CTestNerith(L"t1");
    // Slot 0 has to survive the copy and slot 1 is replaced. Slot 2 is left empty, so there is
    // nothing to hand back for it.
    kTarget.Attachment0 = spTarget0.Get();
    kTarget.Attachment1 = spTarget1.Get();

    // Receives references to what the copy pushes out of the target, so those objects outlive the
    // copy until the caller drops the list.
    KT::ReplacedList kReplaced;
    ASSERT_EQ(kSource.CopyTo(&kTarget, kReplaced, nullptr), KTS_OK);
    EXPECT_EQ(kTarget.Name, L"source");
    EXPECT_EQ(kTarget.Inherited, 0x55u);
    EXPECT_EQ(kTarget.Basis.Translation[0], 3.0f);
    EXPECT_EQ(kTarget.Local.Scale[1], 2.0f);
    EXPECT_EQ(kTarget.WorldScale[4], 5.0f);
    EXPECT_EQ(kTarget.WorldRotate[1], 0.5f);
    EXPECT_EQ(kTarget.WorldMatrix.m[3][0], 9.0f);
    EXPECT_TRUE(kTarget.IsHide);
    EXPECT_TRUE(kTarget.ForceCull);
    EXPECT_TRUE(kTarget.Freeze);
    EXPECT_FALSE(kTarget.Active);
    EXPECT_EQ(kTarget.RenderState, KT::RS_XRay);
    EXPECT_EQ(kTarget.CurrLod, 2u);
    EXPECT_FALSE(kTarget.PlayingUpdate);
    EXPECT_EQ(kTarget.UsdPrimPath, "/World/Node");
    // Not copied.
    EXPECT_FALSE(kTarget.SkipTimedUpdate);
    EXPECT_FALSE(kTarget.IsForceUpdate());
    EXPECT_FALSE(kTarget.Sticky.Enable);
    EXPECT_EQ(kTarget.RtsUpdateTime, KTTIME_NEVER);
    EXPECT_EQ(kTarget.GetParent(), &kParent);
    EXPECT_EQ(kTarget.Attachment0.Get(), spTarget0.Get());
    // Shared, and what the target held kept alive for the caller.
    EXPECT_EQ(kTarget.Attachment1.Get(), spSource1.Get());
    EXPECT_EQ(kTarget.Attachment2.Get(), spSource2.Get());
    // Just one entry: the old slot 1. Slot 0 was not replaced, and the empty slot 2 adds no null
    // entry.
    ASSERT_EQ(kReplaced.GetCount(), 1u);
    EXPECT_EQ(kReplaced[0].Get(), spTarget1.Get());

    // A target that is no spatial node: the CNerith part is copied, then KTE_INVALIDDATA.
    CTestNerith kPlain(L"plain");
    KT::ReplacedList kNone;
    // The name has already been overwritten when the error is returned, so a failed copy does not
    // leave the target as it was.
    EXPECT_EQ(kSource.CopyTo(&kPlain, kNone, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(kPlain.Name, L"source");
    EXPECT_EQ(kSource.CopyTo(nullptr, kNone, nullptr), KTE_INVALIDARG);
}

TEST(Spatial, CopyConstructionAndClone)
{
    CTestSpatial kSource(L"node");
    kSource.Inherited = 3;
    kSource.Freeze = true;
    kSource.CurrLod = 1;
    kSource.UsdPrimPath = "/a";
    // A clone keeps Enable but starts with Start at 0, whereas CopyTo carries over neither.
    kSource.Sticky = {true, 4, 5};
    // The depth, the changed flag and the update time belong to the source's own update state; the
    // clone has to start like a new node and be updated afresh.
    kSource.SelfDepth = 6;
    kSource.SetRtsChanged(true);
    kSource.RtsUpdateTime = 8;
    CTestSpatial kParent;
    kSource.SetParent(&kParent);
    CRefPtr<CTestNerith> spAttachment0 = new CTestNerith(L"a0");
    CRefPtr<CTestNerith> spAttachment1 = new CTestNerith(L"a1");
    CRefPtr<CTestAttachment> spAttachment2 = new CTestAttachment(L"a2");
    kSource.Attachment0 = spAttachment0.Get();
    kSource.Attachment1 = spAttachment1.Get();
    kSource.Attachment2 = spAttachment2.Get();

    // Maps each source object to its clone. It has to be shared across calls for objects already
    // cloned to be found again.
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spOut;
    ASSERT_EQ(kSource.CloneWithMap(spOut, kMap, nullptr), KTS_OK);
    auto* pClone = static_cast<CTestSpatial*>(spOut.Get());
    EXPECT_EQ(pClone->Name, L"node");
    EXPECT_EQ(pClone->Inherited, 3u);
    EXPECT_TRUE(pClone->Freeze);
    EXPECT_EQ(pClone->CurrLod, 1u);
    EXPECT_EQ(pClone->UsdPrimPath, "/a");
    EXPECT_TRUE(pClone->Sticky.Enable);
    EXPECT_EQ(pClone->Sticky.Start, 0);
    EXPECT_EQ(pClone->SelfDepth, 0);
    EXPECT_FALSE(pClone->IsRtsChanged());
    EXPECT_TRUE(pClone->IsDepthMapDirty());
    EXPECT_EQ(pClone->RtsUpdateTime, KTTIME_NEVER);
    EXPECT_TRUE(pClone->IsRoot());
    // Each attachment must be a new object with the same name and be entered in the map under its
    // source. CopyTo differs here, as it shares slots 1 and 2 and leaves slot 0 alone.
    for (auto pPair : {std::make_pair(pClone->Attachment0.Get(), static_cast<KT::CNerith*>(spAttachment0.Get())),
                       std::make_pair(pClone->Attachment1.Get(), static_cast<KT::CNerith*>(spAttachment1.Get())),
                       std::make_pair(pClone->Attachment2.Get(), static_cast<KT::CNerith*>(spAttachment2.Get()))}) {
        ASSERT_NE(pPair.first, nullptr);
        EXPECT_NE(pPair.first, pPair.second);
        EXPECT_EQ(pPair.first->Name, pPair.second->Name);
        EXPECT_EQ(kMap.at(pPair.second), pPair.first);
    }
    EXPECT_TRUE(pClone->IsModified());
    // A second clone through the same map hands back the first.
    CRefPtr<KT::CBase> spAgain;
    // KTS_FALSE marks success without a new object: the output is still filled, with the clone
    // made earlier.
    EXPECT_EQ(kSource.CloneWithMap(spAgain, kMap, nullptr), KTS_FALSE);
    EXPECT_EQ(spAgain.Get(), pClone);
}

TEST(Spatial, CloneAppendsToAnExistingAttachmentChain)
{
    CTestSpatial kSource(L"node");
    CRefPtr<CTestAttachment> spHead = new CTestAttachment(L"head");
    CRefPtr<CTestAttachment> spTail = new CTestAttachment(L"tail");
    spHead->m_spNext = spTail.Get();
    // Gives the clone an attachment in slot 2 before the source's own is cloned, so that the slot
    // is already taken.
    kSource.m_spAttachOnClone = spHead.Get();
    CRefPtr<CTestAttachment> spOwn = new CTestAttachment(L"own");
    kSource.Attachment2 = spOwn.Get();

    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spOut;
    ASSERT_EQ(kSource.CloneWithMap(spOut, kMap, nullptr), KTS_OK);
    auto* pClone = static_cast<CTestSpatial*>(spOut.Get());
    // The existing head keeps the slot, and the clone of spOwn goes behind the last link: head,
    // tail, own. Replacing the slot would lose the first two.
    EXPECT_EQ(pClone->Attachment2.Get(), spHead.Get());
    ASSERT_NE(spTail->m_spNext.Get(), nullptr);
    EXPECT_EQ(spTail->m_spNext.Get(), kMap.at(spOwn.Get()));
    // The head is flagged as well, although only the link of the tail has changed.
    EXPECT_TRUE(spHead->IsModified());
    EXPECT_TRUE(spTail->IsModified());
    spTail->m_spNext = nullptr;
    spHead->m_spNext = nullptr;
}

TEST(Spatial, CloneFailureOfAnAttachmentIsReturned)
{
    CTestSpatial kSource;
    // A CBase cannot clone itself: KTE_INVALIDARG.
    class CUnclonable : public CTestNerith
    {
    public:
        // Goes straight to the CBase version and bypasses the one CTestNerith would use, which
        // makes this attachment fail on demand.
        KT::Result Clone(CRefPtr<KT::CBase>& spOut) override { return KT::CBase::Clone(spOut); }
    };
    CRefPtr<CUnclonable> spBad = new CUnclonable();
    kSource.Attachment1 = spBad.Get();
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spOut;
    EXPECT_EQ(kSource.CloneWithMap(spOut, kMap, nullptr), KTE_INVALIDARG);
}

TEST(Spatial, ConnectDataControlBindsActive)
{
    CTestSpatial kNode;
    // The number given to the constructor selects the kind. Kind 2 is turned down and must be left
    // without a setter; kind 1, below, is accepted.
    CRefPtr<KT::CDataControl> spWrongKind = new KT::CDataControl(2);
    CRefPtr<CTestControl> spNotData = new CTestControl("c", nullptr);
    EXPECT_EQ(kNode.ConnectDataControl(nullptr), KTS_FALSE);
    EXPECT_EQ(kNode.ConnectDataControl(spNotData.Get()), KTS_FALSE);
    EXPECT_EQ(kNode.ConnectDataControl(spWrongKind.Get()), KTS_FALSE);
    EXPECT_FALSE(spWrongKind->GetSetter());

    CRefPtr<KT::CDataControl> spControl = new KT::CDataControl(1);
    ASSERT_EQ(kNode.ConnectDataControl(spControl.Get()), KTS_OK);
    // The setter takes only the value, so it is tied to kNode when connected and must not be
    // called after the node is gone. The getter is handed the node on each call.
    EXPECT_EQ(spControl->GetSetter()(false), KTS_OK);
    EXPECT_FALSE(kNode.Active);
    EXPECT_FALSE(spControl->GetGetter()(&kNode));
    kNode.SetActiveFlag(true);
    EXPECT_TRUE(spControl->GetGetter()(&kNode));
}

TEST(Spatial, ParentLinks)
{
    CTestSpatial kRoot;
    CTestSpatial kNode;
    kNode.SetParent(&kRoot);
    EXPECT_FALSE(kNode.IsRoot());
    EXPECT_TRUE(kNode.IsParent(&kRoot));
    // The argument is not the current parent, so the link stays. Only a call naming the actual
    // parent clears it.
    kNode.ClearParentIf(&kNode);
    EXPECT_EQ(kNode.GetParent(), &kRoot);
    kNode.ClearParentIf(&kRoot);
    EXPECT_TRUE(kNode.IsRoot());
}

TEST(SpatialDeathTest, ParentCycleIsACallerFault)
{
    CTestSpatial kRoot;
    CTestSpatial kNode;
    kNode.SetParent(&kRoot);
    // The death is expected only in debug builds; with NDEBUG the statement simply runs. In a
    // debug build it runs in a child process, so kRoot still has no parent for the next check.
    EXPECT_DEBUG_DEATH(kRoot.SetParent(&kNode), "cycle");
    // A node as its own parent is the shortest cycle and is caught in the same way.
    EXPECT_DEBUG_DEATH(kRoot.SetParent(&kRoot), "cycle");
}

TEST(Spatial, CollectDataUpdateReachesTheAttachments)
{
    CTestSpatial kNode;
    CRefPtr<CTestNerith> spAttachment = new CTestNerith(L"a");
    // Makes the attachment ask for an update, so its presence in the set depends only on whether
    // the node passes the call on.
    spAttachment->m_bDataUpdateWanted = true;
    kNode.Attachment1 = spAttachment.Get();
    KT::DataUpdateSet kSet;
    EXPECT_EQ(kNode.CollectDataUpdate(kSet, 1, false, false, false), KTS_OK);
    EXPECT_EQ(kSet.count(spAttachment.Get()), 1u);

    // Up to date: nothing collected, the depth map lowered when asked.
    CTestSpatial kUpToDate;
    MarkUpToDate(kUpToDate, 1);
    // The same attachment still wants its update, so an empty set shows that the node stopped
    // before reaching it.
    kUpToDate.Attachment0 = spAttachment.Get();
    KT::DataUpdateSet kNone;
    EXPECT_EQ(kUpToDate.CollectDataUpdate(kNone, 1, false, true, false), KTS_OK);
    EXPECT_TRUE(kNone.empty());
    EXPECT_FALSE(kUpToDate.IsDepthMapDirty());
    // Forced: collected although up to date.
    EXPECT_EQ(kUpToDate.CollectDataUpdate(kNone, 1, true, false, false), KTS_OK);
    EXPECT_EQ(kNone.count(spAttachment.Get()), 1u);
}
