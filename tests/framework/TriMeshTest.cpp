/*
 * Exercises a mesh that keeps a list of detail levels and, parallel to it, one attribute list per
 * level. The levels differ only in vertex count, which is enough to drive the ordering rule, the
 * list operations and level selection. Further tests separate what a plain clone, a clone with a
 * map and a copy into an existing mesh carry over, and check the walks over attribute objects.
 * Each test builds its own mesh, but the last one also flips a static switch and has to put it
 * back.
 */
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/TestObjects.h"

#include "KTFramework/LodSelector.h"
#include "framework/ClassRecords.h"
#include "framework/TriMesh.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

// Only the vertex count matters to these tests, so the positions get no source data and their
// contents must not be read. A count of zero leaves the position buffer as constructed. The result
// of Set is dropped, so a failure would show up only in the caller's checks.
CRefPtr<KT::CTriMeshData> MakeLevel(uint64_t nVertices)
{
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    if (nVertices)
        static_cast<void>(spData->XYZ.Set(nVertices, nullptr));
    return spData;
}

// Answers with the same level whatever node it is given and remembers that node, so a test can
// tell both whether it was asked and for which mesh.
class CFixedSelector : public KT::ILodSelector
{
public:
    explicit CFixedSelector(uint64_t nLevel) : m_nLevel(nLevel) {}
    uint64_t SelectLevel(KT::CSpatial* pNode) override
    {
        m_pAsked = pNode;
        return m_nLevel;
    }
    uint64_t m_nLevel;
    // Stays null until the first SelectLevel call, so null means the selector was never consulted.
    KT::CSpatial* m_pAsked = nullptr;
};

TEST(TriMesh, DataListOperationsKeepOneAttributeListPerLevel)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    EXPECT_TRUE(spMesh->DataList.empty());
    EXPECT_TRUE(spMesh->DataAttributes.IsEmpty());
    EXPECT_FALSE(spMesh->HasReferences());

    ASSERT_EQ(spMesh->AddData(MakeLevel(10).Get()), KTS_OK);
    ASSERT_EQ(spMesh->AddData(MakeLevel(5).Get()), KTS_OK);
    // Levels have to run from fine to coarse: 8 vertices after 5 is refused. Equal counts are
    // allowed, as the list of 9, 9 and 1 further down shows. Neither refused call may leave an
    // entry behind in either list.
    EXPECT_EQ(spMesh->AddData(MakeLevel(8).Get()), KTE_LODORDER);
    EXPECT_EQ(spMesh->AddData(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(spMesh->DataList.size(), 2u);
    EXPECT_EQ(spMesh->DataAttributes.GetCount(), 2u);

    // Serves as a marker on level 1: replacing the data of that level, by pointer or by index,
    // must leave its attribute list alone, so the count is still 1 afterwards.
    CRefPtr<CTestNerith> spAttribute = new CTestNerith(L"attribute");
    ASSERT_EQ(spMesh->DataAttributes[1].Add(CRefPtr<KT::CBase>(spAttribute.Get())), KTS_OK);
    auto spReplacement = MakeLevel(5);
    EXPECT_EQ(spMesh->ReplaceData(spMesh->DataList[1].Get(), spReplacement.Get()), KTS_OK);
    // The level to replace is a fresh one that the list does not hold, yet the call reports
    // KTS_OK.
    EXPECT_EQ(spMesh->ReplaceData(MakeLevel(1).Get(), spReplacement.Get()), KTS_OK); // the base's KTS_FALSE
    EXPECT_EQ(spMesh->SetDataAtIndex(1, MakeLevel(4).Get()), KTS_OK);
    EXPECT_EQ(spMesh->DataAttributes[1].GetCount(), 1u);
    EXPECT_EQ(spMesh->SetDataAtIndex(7, MakeLevel(4).Get()), KTE_INVALIDARG);

    // Setting the whole list starts the attribute lists afresh. Index 1 held the marker before
    // this call and is empty after it, although a level 1 exists both times.
    ASSERT_EQ(spMesh->SetDataList({MakeLevel(9).Get(), MakeLevel(9).Get(), MakeLevel(1).Get()}), KTS_OK);
    ASSERT_EQ(spMesh->DataAttributes.GetCount(), 3u);
    EXPECT_TRUE(spMesh->DataAttributes[1].IsEmpty());
    ASSERT_EQ(spMesh->SetDataListCopy({MakeLevel(9).Get(), MakeLevel(1).Get()}), KTS_OK);
    EXPECT_EQ(spMesh->DataAttributes.GetCount(), 2u);
    ASSERT_EQ(spMesh->SetData(MakeLevel(2).Get()), KTS_OK);
    EXPECT_EQ(spMesh->DataAttributes.GetCount(), 1u);
    // A refused null must not empty the mesh first, so the single attribute list from the previous
    // call is still there.
    EXPECT_EQ(spMesh->SetData(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(spMesh->DataAttributes.GetCount(), 1u);
}

TEST(TriMesh, SelectLodStaysInTheList)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CFixedSelector kSelector(9);
    ASSERT_EQ(spMesh->AddData(MakeLevel(4).Get()), KTS_OK);
    spMesh->CurrLod = 0;
    // With one level there is nothing to choose, so the selector is not asked and its recorded
    // node stays null.
    EXPECT_EQ(spMesh->SelectLod(&kSelector), KTS_FALSE);
    EXPECT_EQ(kSelector.m_pAsked, nullptr);
    // Three more levels make four. The selector still answers 9, which is brought down to the last
    // valid index, 3. Equal vertex counts keep the ordering rule satisfied.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(spMesh->AddData(MakeLevel(4).Get()), KTS_OK);
    EXPECT_EQ(spMesh->SelectLod(&kSelector), KTS_OK);
    EXPECT_EQ(spMesh->CurrLod, 3u);
    EXPECT_EQ(kSelector.m_pAsked, spMesh.Get());
    EXPECT_EQ(spMesh->SelectLod(nullptr), KTS_FALSE);
}

TEST(TriMesh, CloneCopyAndCloneWithMap)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    spMesh->Name = L"mesh";
    ASSERT_EQ(spMesh->AddData(MakeLevel(4).Get()), KTS_OK);
    CRefPtr<CTestNerith> spShared = new CTestNerith(L"shared");
    // The same object goes in twice, followed by a null entry. The clone with a map must end up
    // with two entries: the null is dropped and both others point to one shared copy.
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(spShared.Get())), KTS_OK);
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(spShared.Get())), KTS_OK);
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>()), KTS_OK);
    const unsigned int anAux[] = {4, 5};
    ASSERT_EQ(spMesh->AuxUIntBuffer.Set(2, anAux), KTS_OK);
    ASSERT_EQ(spMesh->ActiveAttributeRanges.Add({1, 2, 3}), KTS_OK);
    spMesh->ShowEdge = true;
    spMesh->SmoothMesh = true;
    spMesh->LodParam1.Threshold = 0.7f;

    CRefPtr<KT::CBase> spPlain;
    ASSERT_EQ(spMesh->Clone(spPlain), KTS_OK);
    auto* pPlain = static_cast<KT::CTriMesh*>(spPlain.Get());
    // A plain clone takes the settings and auxiliary buffers but neither levels nor attribute
    // lists, which is where it differs from CloneWithMap below.
    EXPECT_TRUE(pPlain->DataList.empty());
    EXPECT_TRUE(pPlain->DataAttributes.IsEmpty());
    EXPECT_EQ(pPlain->AuxUIntBuffer[1], 5u);
    EXPECT_EQ(pPlain->ActiveAttributeRanges[0].FaceCount, 3u);
    EXPECT_TRUE(pPlain->ShowEdge);
    EXPECT_EQ(pPlain->LodParam1.Threshold, 0.7f);

    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(spMesh->CloneWithMap(spClone, kMap, nullptr), KTS_OK);
    auto* pClone = static_cast<KT::CTriMesh*>(spClone.Get());
    ASSERT_EQ(pClone->DataAttributes.GetCount(), 1u);
    ASSERT_EQ(pClone->DataAttributes[0].GetCount(), 2u);
    EXPECT_NE(pClone->DataAttributes[0][0].Get(), spShared.Get());
    EXPECT_EQ(pClone->DataAttributes[0][0].Get(), pClone->DataAttributes[0][1].Get());
    EXPECT_NE(pClone->DataList[0].Get(), spMesh->DataList[0].Get());

    CRefPtr<KT::CTriMesh> spTarget = new KT::CTriMesh();
    // Set ahead of the copy to show that CopyTo leaves some flags of the target alone: ShowNormal
    // stays true and ShowEdge stays false although the source has it set, while SmoothMesh is
    // taken over.
    spTarget->ShowNormal = true;
    KT::ReplacedList kReplaced;
    ASSERT_EQ(spMesh->CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);
    EXPECT_FALSE(spTarget->ShowEdge);
    EXPECT_TRUE(spTarget->ShowNormal);
    EXPECT_TRUE(spTarget->SmoothMesh);
    ASSERT_EQ(spTarget->DataAttributes.GetCount(), 1u);
    // CopyTo shares the attribute objects with the source, whereas CloneWithMap made new ones.
    EXPECT_EQ(spTarget->DataAttributes[0][0].Get(), spShared.Get());
    EXPECT_EQ(spTarget->AuxUIntBuffer.GetCount(), 2u);
    EXPECT_EQ(spTarget->LodParam1.Threshold, 0.7f);

    EXPECT_EQ(spMesh->CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);
}

TEST(TriMesh, WalksAskEveryAttributeObject)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    ASSERT_EQ(spMesh->AddData(MakeLevel(1).Get()), KTS_OK);
    CRefPtr<CTestNerith> spFirst = new CTestNerith(L"first");
    CRefPtr<CTestNerith> spSecond = new CTestNerith(L"second");
    spSecond->m_bDataUpdateWanted = true;
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(spFirst.Get())), KTS_OK);
    // The null sits between the two objects so that a walk which stopped at it would never reach
    // the second one.
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>()), KTS_OK);
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(spSecond.Get())), KTS_OK);
    EXPECT_TRUE(spMesh->HasReferences());
    EXPECT_TRUE(spMesh->MarkByUniqueId({spFirst->GetUniqueId(), spSecond->GetUniqueId()}));
    EXPECT_TRUE(spSecond->Marked);
    spMesh->ClearMark();
    EXPECT_FALSE(spSecond->Marked);
    EXPECT_EQ(
        spMesh->FindObject(
            L"second", [](const std::wstring& a, const std::wstring& b) { return a == b; }, nullptr, false, false),
        spSecond.Get());
    CRecordingReferenceCallback kCallback;
    spMesh->ForEachReference(&kCallback);
    ASSERT_GE(kCallback.GetCalls().size(), 3u);
    // The reference walk reports the null entry instead of skipping it, so a callback has to cope
    // with null.
    EXPECT_EQ(kCallback.GetCalls()[1].first, nullptr);
    EXPECT_EQ(kCallback.GetCalls()[2].first, spSecond.Get());
    KT::DataUpdateSet kSet;
    ASSERT_EQ(spMesh->CollectDataUpdate(kSet, 3, true, false, false), KTS_OK);
    EXPECT_EQ(kSet.count(spSecond.Get()), 1u);
    EXPECT_EQ(spMesh->PropagateContext(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(spMesh->GetClassVersion(), 214);
    EXPECT_EQ(spMesh->GetClassInfo(), &KT::g_kCTriMeshInfo);
}

TEST(TriMesh, SimpleRenderingNeedsTheSwitch)
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    // A render resource alone is not enough while the static switch is off.
    spMesh->RenderResource = new KT::CRenderResource();
    EXPECT_FALSE(spMesh->IsSimpleRenderable());
    KT::CTriMesh::s_EnableSimpleRender = true;
    EXPECT_TRUE(spMesh->IsSimpleRenderable());
    spMesh->SmoothMesh = true;
    EXPECT_FALSE(spMesh->IsSimpleRenderable());
    // Cleared first, so that the next refusal can come only from NonSimpleFlag3.
    spMesh->SmoothMesh = false;
    spMesh->NonSimpleFlag3 = true;
    EXPECT_FALSE(spMesh->IsSimpleRenderable());
    // The switch is shared by all meshes and would leak into later tests. The checks above are
    // EXPECT, which do not return on failure, so this line is reached even when one of them fails.
    KT::CTriMesh::s_EnableSimpleRender = false;
}

} // namespace
