/*
 * Checks the geometry node through CTestGeometry: how its ordered list of detail levels accepts or
 * refuses data, and how flags, appending, cloning, copying, reference walks and name rebinding
 * behave. Detail levels are reference-counted data objects that several nodes may hold at once, so
 * many checks compare pointers to tell sharing from copying. Cloning works in two steps, first the
 * clones with one common map, then a remap of the pointers between them. The tests build their own
 * nodes and share nothing but the VertexCounts helper.
 */
#include "framework/fixtures/GeometryTestObjects.h"
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/SpatialTestObjects.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

// Reads the vertex count of each level in list order. Every entry is dereferenced, so a list with
// an empty level must not be passed in.
std::vector<uint64_t> VertexCounts(const KT::CGeometry& kNode)
{
    std::vector<uint64_t> kCounts;
    for (const auto& spData : kNode.DataList)
        kCounts.push_back(spData->XYZ.GetCount());
    return kCounts;
}

// A level may have as many vertices as the one before it, but not more. AddData compares with the
// current last level: 100 after 100 is accepted, and so is 60, but 80 after 60 is refused.
TEST(Geometry, LevelsOfDetailNeverGainVertices)
{
    CTestGeometry kNode;
    auto sp100 = MakeGeometryData(100);
    auto sp100b = MakeGeometryData(100);
    auto sp60 = MakeGeometryData(60);
    EXPECT_EQ(kNode.AddData(sp100.Get()), KTS_OK);
    EXPECT_EQ(kNode.AddData(sp100b.Get()), KTS_OK);
    EXPECT_EQ(kNode.AddData(sp60.Get()), KTS_OK);
    EXPECT_EQ(kNode.AddData(MakeGeometryData(80).Get()), KTE_LODORDER);
    EXPECT_EQ(kNode.AddData(nullptr), KTE_INVALIDARG);
    // The two refused calls before this must have left the list alone, so only the three accepted
    // levels are counted.
    EXPECT_EQ(VertexCounts(kNode), (std::vector<uint64_t>{100, 100, 60}));
    // Equal counts are refused toward the coarser neighbour, even for the object there.
    EXPECT_EQ(kNode.SetDataAt(0, sp100.Get()), KTE_LODORDER);

    // The 20-vertex object is a temporary. The node's own reference keeps it alive after this
    // statement.
    ASSERT_EQ(kNode.SetDataList({sp100.Get(), sp60.Get(), MakeGeometryData(20).Get()}), KTS_OK);
    struct Case
    {
        const char* name;
        uint64_t index;
        uint64_t vertices;
        KT::Result expected;
    };
    // A replacement must satisfy finer >= new > coarser. At index 1 the neighbours have 100 and 20
    // vertices, so 100 fits while 20 and 101 do not. At index 2 the only neighbour is the 60
    // before it, which the new level may equal.
    const Case kCases[] = {
        {"as many as the finer neighbour", 1, 100, KTS_OK},
        {"as many as the coarser neighbour", 1, 20, KTE_LODORDER},
        {"more than the finer neighbour", 1, 101, KTE_LODORDER},
        {"last level, no coarser neighbour", 2, 60, KTS_OK},
        {"index out of range", 3, 10, KTE_INVALIDARG},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, because an accepted replacement would change the neighbours
        // that the next case is measured against.
        CTestGeometry kLevels;
        ASSERT_EQ(kLevels.SetDataList({sp100.Get(), sp60.Get(), MakeGeometryData(20).Get()}), KTS_OK);
        // Cleared after the list is set, so that the flag read below can only come from SetDataAt.
        // A refused replacement must not mark the node as modified.
        kLevels.SetModified(false);
        EXPECT_EQ(kLevels.SetDataAt(c.index, MakeGeometryData(c.vertices).Get()), c.expected);
        EXPECT_EQ(kLevels.IsModified(), c.expected == KTS_OK);
    }
    EXPECT_EQ(kNode.SetDataAt(0, nullptr), KTE_INVALIDARG);

    // The whole list is checked before it is taken: rising counts, an empty entry and an empty
    // list are refused, each with the code expected here.
    EXPECT_EQ(kNode.SetDataList({sp60.Get(), sp100.Get()}), KTE_LODORDER);
    EXPECT_EQ(kNode.SetDataList({sp100.Get(), nullptr}), KTE_INVALIDARG);
    EXPECT_EQ(kNode.SetDataList({}), KTE_INVALIDARG);
    // Equal counts side by side are fine when the whole list is set, just as with AddData; only
    // replacing a single level is stricter toward the coarser side.
    EXPECT_EQ(kNode.SetDataListCopy({sp100.Get(), sp100b.Get()}), KTS_OK);
    EXPECT_EQ(VertexCounts(kNode), (std::vector<uint64_t>{100, 100}));
    // SetData drops all previous levels and leaves exactly one, so the count has no neighbours to
    // fit.
    EXPECT_EQ(kNode.SetData(sp60.Get()), KTS_OK);
    EXPECT_EQ(VertexCounts(kNode), (std::vector<uint64_t>{60}));
    EXPECT_EQ(kNode.SetData(nullptr), KTE_INVALIDARG);
}

TEST(Geometry, ReplaceDataChangesTheFirstOccurrence)
{
    auto spA = MakeGeometryData(50);
    auto spShared = MakeGeometryData(40);
    auto spNew = MakeGeometryData(40);
    CTestGeometry kNode;
    // Assigned directly to set up a list that holds the same object twice, at index 1 and index 3.
    // The counts are 50, 40, 40, 40, 10.
    kNode.DataList = {spA, spShared, MakeGeometryData(40), spShared, MakeGeometryData(10)};
    EXPECT_EQ(kNode.ReplaceData(spShared.Get(), spNew.Get()), KTE_LODORDER); // 40 not above the next 40
    // The counts are now 50, 40, 30, 40, 10. The list as a whole is still out of order, but only
    // the neighbours of the replaced index 1 matter: 50 >= 40 > 30.
    kNode.DataList[2] = MakeGeometryData(30);
    EXPECT_EQ(kNode.ReplaceData(spShared.Get(), spNew.Get()), KTS_OK);
    EXPECT_EQ(kNode.DataList[1].Get(), spNew.Get());
    // The second occurrence stays, so one call replaces one entry.
    EXPECT_EQ(kNode.DataList[3].Get(), spShared.Get());
    // An object that is not in the list gives KTS_FALSE and not an error; only a null argument is
    // reported as KTE_INVALIDARG.
    EXPECT_EQ(kNode.ReplaceData(MakeGeometryData(5).Get(), spNew.Get()), KTS_FALSE);
    EXPECT_EQ(kNode.ReplaceData(nullptr, spNew.Get()), KTE_INVALIDARG);
}

TEST(Geometry, FlagsAndTheDataUpdateWish)
{
    CTestGeometry kNode;
    // Of the three combinations tried, only a hidden node whose world data is already filled does
    // not want an update. A hidden node without that data still wants one, and so does a visible
    // node that has it.
    kNode.IsHide = true;
    EXPECT_TRUE(kNode.IsDataUpdateWanted());
    kNode.WorldDataFilled = true;
    EXPECT_FALSE(kNode.IsDataUpdateWanted());
    kNode.IsHide = false;
    EXPECT_TRUE(kNode.IsDataUpdateWanted());

    // Four flags belong to the dynamic group that the reset clears. The two on the next line lie
    // outside it and must survive, which also keeps the node from counting as simple to render.
    kNode.IsDynamic = kNode.BoundFromData = kNode.BoundHeld = kNode.BoundFromVertex = true;
    kNode.ClothSimulating = kNode.NonSimpleFlag3 = true;
    kNode.ResetDynamicFlags();
    EXPECT_FALSE(kNode.IsDynamic || kNode.BoundFromData || kNode.BoundHeld || kNode.BoundFromVertex);
    EXPECT_TRUE(kNode.ClothSimulating);
    EXPECT_TRUE(kNode.NonSimpleFlag3);
    EXPECT_FALSE(kNode.IsSimpleRenderable());
}

TEST(Geometry, AppendGeometryGrowsTheSharedFirstLevel)
{
    // Both nodes hold this very object. Appending grows it in place, so the node that was never
    // appended to sees 2 + 3 = 5 vertices as well.
    auto spShared = MakeGeometryData(2);
    CTestGeometry kNode;
    CTestGeometry kSharing;
    ASSERT_EQ(kNode.SetData(spShared.Get()), KTS_OK);
    ASSERT_EQ(kSharing.SetData(spShared.Get()), KTS_OK);
    CTestGeometry kOther;
    ASSERT_EQ(kOther.SetData(MakeGeometryData(3).Get()), KTS_OK);
    KT::CTransform kShift;
    kShift.Translation[1] = 4.0f;
    // Set beforehand to show that appending leaves the flag on while the world arrays grow to the
    // new vertex count.
    kNode.WorldXYZUpdated = true;
    ASSERT_EQ(kNode.AppendGeometry(&kOther, &kShift), KTS_OK);
    EXPECT_EQ(kSharing.DataList[0]->XYZ.GetCount(), 5u);
    // Index 4 is the third appended vertex, after the two that were there. Its y of 4 comes from
    // the shift, which is applied to the appended vertices.
    EXPECT_EQ(spShared->XYZ[4], (KT::CVector3<float>{2, 4, 0}));
    EXPECT_EQ(kNode.WorldXYZ.GetCount(), 5u);
    EXPECT_EQ(kNode.WorldNormal.GetCount(), 5u);
    EXPECT_TRUE(kNode.WorldXYZUpdated);

    // A node without levels is refused on either side, as target or as source, with a different
    // code from a null argument.
    CTestGeometry kEmpty;
    EXPECT_EQ(kEmpty.AppendGeometry(&kOther, &kShift), KTE_INVALIDDATA);
    EXPECT_EQ(kNode.AppendGeometry(&kEmpty, &kShift), KTE_INVALIDDATA);
    EXPECT_EQ(kNode.AppendGeometry(nullptr, &kShift), KTE_INVALIDARG);
    EXPECT_EQ(kNode.AppendGeometry(&kOther, nullptr), KTE_INVALIDARG);
}

TEST(Geometry, CloneWithMapSharesWhatWasShared)
{
    auto spShared = MakeGeometryData(4);
    // Never cloned, so it never enters the map. References to it must come through the remap
    // unchanged.
    CTestSpatial kOutside(L"outside");
    CRefPtr<CTestGeometry> spFirst = new CTestGeometry(L"first");
    CRefPtr<CTestGeometry> spSecond = new CTestGeometry(L"second");
    ASSERT_EQ(spFirst->SetData(spShared.Get()), KTS_OK);
    ASSERT_EQ(spSecond->SetData(spShared.Get()), KTS_OK);
    spFirst->GeometryAttachment = new CTestNerith(L"attachment");
    spFirst->DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kOutside});
    spFirst->DynamicBoundingBoxes.push_back({new CTestBox(L"box2"), spSecond.Get()});
    spFirst->ObjectIndexLists[spSecond.Get()] = {1, 2};
    spFirst->ObjectIndexLists[&kOutside] = {3};

    // One map serves both clones. It lets the second clone find the copy of the shared data made
    // for the first, so the two clones share a level just as the originals do.
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spFirstClone;
    CRefPtr<KT::CBase> spSecondClone;
    ASSERT_EQ(spFirst->CloneWithMap(spFirstClone, kMap, nullptr), KTS_OK);
    ASSERT_EQ(spSecond->CloneWithMap(spSecondClone, kMap, nullptr), KTS_OK);
    auto* pFirst = static_cast<KT::CGeometry*>(spFirstClone.Get());
    auto* pSecond = static_cast<KT::CGeometry*>(spSecondClone.Get());
    ASSERT_EQ(pFirst->DataList.size(), 1u);
    EXPECT_NE(pFirst->DataList[0].Get(), spShared.Get());
    EXPECT_EQ(pFirst->DataList[0].Get(), pSecond->DataList[0].Get());
    ASSERT_TRUE(pFirst->GeometryAttachment);
    EXPECT_EQ(pFirst->GeometryAttachment->Name, L"attachment");
    EXPECT_NE(pFirst->GeometryAttachment.Get(), spFirst->GeometryAttachment.Get());
    ASSERT_EQ(pFirst->DynamicBoundingBoxes.size(), 2u);
    EXPECT_NE(pFirst->DynamicBoundingBoxes[0].Box.Get(), spFirst->DynamicBoundingBoxes[0].Box.Get());

    // Runs after both nodes are cloned, because the map must already know the clone of the second
    // node. Pointers to mapped objects move to their clones, and others stay as they are.
    ASSERT_EQ(pFirst->RemapReferences(kMap), KTS_OK);
    EXPECT_EQ(pFirst->DynamicBoundingBoxes[0].TransformBy, &kOutside);
    EXPECT_EQ(pFirst->DynamicBoundingBoxes[1].TransformBy, pSecond);
    // The index lists are keyed by object pointer, so remapping has to move the entry to a new key
    // with its values intact and drop the old key.
    EXPECT_EQ(pFirst->ObjectIndexLists.count(pSecond), 1u);
    EXPECT_EQ(pFirst->ObjectIndexLists.at(pSecond), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(pFirst->ObjectIndexLists.count(&kOutside), 1u);
    EXPECT_EQ(pFirst->ObjectIndexLists.count(spSecond.Get()), 0u);
}

TEST(Geometry, CopyToSharesTheOwnedObjects)
{
    auto spData = MakeGeometryData(3);
    CTestGeometry kSource;
    ASSERT_EQ(kSource.SetData(spData.Get()), KTS_OK);
    // Gives the source three world positions without supplying values; only the count is compared
    // later.
    ASSERT_EQ(kSource.WorldXYZ.Set(3, nullptr), KTS_OK);
    kSource.IsBone = true;
    kSource.GeometryAttachment = new CTestNerith(L"attachment");
    kSource.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kSource});
    // The node refers to itself here. A copy does not remap, so the target's list stays keyed by
    // the source.
    kSource.ObjectIndexLists[&kSource] = {7};

    CTestGeometry kTarget;
    auto spOld = MakeGeometryData(9);
    auto spOld2 = MakeGeometryData(8);
    kTarget.DataList = {spOld, spOld2};
    CRefPtr<KT::CNerith> spOldAttachment = new CTestNerith(L"old");
    kTarget.GeometryAttachment = spOldAttachment;
    // The source has no world normals, so the copy must empty this array and not merely skip it.
    ASSERT_EQ(kTarget.WorldNormal.Set(2, nullptr), KTS_OK);
    KT::ReplacedList kReplaced;
    ASSERT_EQ(kSource.CopyTo(&kTarget, kReplaced, nullptr), KTS_OK);
    ASSERT_EQ(kTarget.DataList.size(), 1u);
    EXPECT_EQ(kTarget.DataList[0].Get(), spData.Get());
    EXPECT_EQ(kTarget.GeometryAttachment.Get(), kSource.GeometryAttachment.Get());
    EXPECT_EQ(kTarget.DynamicBoundingBoxes[0].Box.Get(), kSource.DynamicBoundingBoxes[0].Box.Get());
    EXPECT_EQ(kTarget.WorldXYZ.GetCount(), 3u);
    EXPECT_TRUE(kTarget.WorldNormal.IsEmpty());
    EXPECT_TRUE(kTarget.IsBone);
    EXPECT_EQ(kTarget.ObjectIndexLists.at(&kSource), (std::vector<uint32_t>{7}));
    // The old attachment and the old first level are listed; the dropped second level is not.
    ASSERT_EQ(kReplaced.GetCount(), 2u);
    EXPECT_EQ(kReplaced[0].Get(), spOldAttachment.Get());
    EXPECT_EQ(kReplaced[1].Get(), spOld.Get());

    CTestSpatial kSpatial;
    // A target that is not a geometry node is refused as invalid data, a null target as an invalid
    // argument.
    EXPECT_EQ(kSource.CopyTo(&kSpatial, kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(kSource.CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);
}

TEST(Geometry, WalksVisitAttachmentDataAndBoxes)
{
    CTestGeometry kNode(L"node");
    auto spData = MakeGeometryData(2, L"level");
    ASSERT_EQ(kNode.SetData(spData.Get()), KTS_OK);
    kNode.DataList.push_back(nullptr); // left empty by a load
    CRefPtr<CTestBox> spBox = new CTestBox(L"box");
    kNode.DynamicBoundingBoxes.push_back({spBox.Get(), nullptr});
    kNode.DynamicBoundingBoxes.push_back({nullptr, nullptr});

    CRecordingReferenceCallback kCallback;
    kNode.ForEachReference(&kCallback);
    // The walk reports the attachment, then the levels, then the boxes, and it reports empty slots
    // as null. Calls after the first five are left open, so the count is only a lower bound.
    ASSERT_GE(kCallback.GetCalls().size(), 5u);
    EXPECT_EQ(kCallback.GetCalls()[0].first, nullptr); // no attachment
    EXPECT_EQ(kCallback.GetCalls()[1].first, spData.Get());
    EXPECT_EQ(kCallback.GetCalls()[2].first, nullptr);
    EXPECT_EQ(kCallback.GetCalls()[3].first, spBox.Get());
    EXPECT_EQ(kCallback.GetCalls()[4].first, nullptr);

    EXPECT_EQ(kNode.FindObject(nullptr, nullptr, &KT::g_kCGeometryDataInfo, false, false), spData.Get());
    KT::CArrayList<KT::CBase*> kFound;
    kNode.FindObjects(kFound, nullptr, nullptr, &KT::g_kCNerithInfo, true, false);
    // The empty level and the empty box entry add nothing to the result.
    EXPECT_EQ(kFound.GetCount(), 3u); // node, level, box

    // A box's mark does not count for the node.
    EXPECT_FALSE(kNode.MarkByUniqueId({spBox->GetUniqueId()}));
    EXPECT_TRUE(spBox->Marked);
    EXPECT_TRUE(kNode.MarkByUniqueId({spData->GetUniqueId()}));
    kNode.ClearMark();
    EXPECT_FALSE(spData->Marked);
    EXPECT_FALSE(spBox->Marked);
    EXPECT_TRUE(kNode.HasReferences());
    EXPECT_FALSE(CTestGeometry().HasReferences());
}

TEST(Geometry, PropagateContextRebindsTheBoxNodesByName)
{
    CRefPtr<CTestGeometry> spScene = new CTestGeometry(L"scene");
    CRefPtr<CTestSpatial> spHolder = new CTestSpatial(L"holder");
    spScene->Attachment1 = spHolder.Get();
    // Has the same name as the holder in the scene but is a different object. Rebinding goes by
    // name, so the first box must end up on the scene's holder, while a name the scene does not
    // know becomes null.
    CTestSpatial kStale(L"holder");
    CTestSpatial kUnknown(L"nobody");
    CTestGeometry kNode;
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kStale});
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kUnknown});
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), nullptr});
    ASSERT_EQ(kNode.PropagateContext(spScene.Get()), KTS_OK);
    EXPECT_EQ(kNode.DynamicBoundingBoxes[0].TransformBy, spHolder.Get());
    EXPECT_EQ(kNode.DynamicBoundingBoxes[1].TransformBy, nullptr);
    EXPECT_EQ(kNode.PropagateContext(nullptr), KTE_INVALIDARG);
}

TEST(Geometry, CollectDataUpdateTakesTheDataObjects)
{
    CTestGeometry kNode;
    auto spData = MakeGeometryData(2);
    ASSERT_EQ(kNode.SetData(spData.Get()), KTS_OK);
    CRefPtr<CTestNerith> spAttachment = new CTestNerith(L"attachment");
    // The attachment asks for an update itself, and the set must then hold both it and the node.
    spAttachment->m_bDataUpdateWanted = true;
    kNode.GeometryAttachment = spAttachment.Get();
    KT::DataUpdateSet kSet;
    ASSERT_EQ(kNode.CollectDataUpdate(kSet, 5, true, false, false), KTS_OK);
    EXPECT_EQ(kSet.count(&kNode), 1u);
    EXPECT_EQ(kSet.count(spAttachment.Get()), 1u);
}

} // namespace
