/*
 * Checks the triangle data container on its own, without a mesh around it: sizing its index
 * arrays, keeping its list of UV maps, computing vertex normals, cloning, copying and walking
 * references. Fill writes literal values into the buffers, and MakeQuad uses it to build a valid
 * two-triangle object that tests then break, clone or copy. Attributes are filled before
 * SetTriangleQuantity, because that call sizes an index array only for an attribute that already
 * has entries.
 */
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/TestObjects.h"

#include "framework/ClassRecords.h"
#include "framework/TriMeshData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KTTest;
using KT::CVector3;

namespace {

// Set takes a count and a pointer, hence the copy into a vector. Callers name T, so plain integer
// literals convert to the element type. A failed ASSERT leaves Fill only; the calling test carries
// on.
template <typename T>
void Fill(KT::CBuffer<T>& kBuffer, std::initializer_list<T> kValues)
{
    std::vector<T> kCopy(kValues);
    ASSERT_EQ(kBuffer.Set(kCopy.size(), kCopy.data()), KTS_OK);
}

// A flat quad in the plane z = 0 of two triangles that share the two normal entries of
// their common edge; normal entry 3 is used by no triangle.
CRefPtr<KT::CTriMeshData> MakeQuad()
{
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    Fill<CVector3<float>>(spData->XYZ, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    // A unit or zero normal never has a component of 9, so a 9 seen later means the entry was not
    // written.
    Fill<CVector3<float>>(spData->Normal, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    EXPECT_EQ(spData->SetTriangleQuantity(2), KTS_OK);
    Fill<unsigned int>(spData->XYZTriIndex, {0, 1, 2, 0, 2, 3});
    Fill<unsigned int>(spData->NormalTriIndex, {0, 1, 2, 0, 2, 4});
    return spData;
}

TEST(TriMeshData, SetTriangleQuantitySizesThePresentAttributes)
{
    KT::CTriMeshData kData;
    Fill<CVector3<float>>(kData.XYZ, {{0, 0, 0}});
    Fill<CVector3<float>>(kData.Normal, {{0, 0, 1}});
    // The map and the tangent record are both expected to be gone after the resize, while the
    // attribute range added below is kept.
    ASSERT_EQ(kData.AddUvwMap(new KT::CUvwMap()), KTS_OK);
    Fill<KT::CTriMeshData::TangentIndexRecord>(kData.TangentIndex, {{1, 2, 3}});
    ASSERT_EQ(kData.AttributeRanges.Add({1, 0, 2}), KTS_OK);
    ASSERT_EQ(kData.SetTriangleQuantity(2), KTS_OK);
    EXPECT_EQ(kData.TriangleQuantity, 2u);
    EXPECT_EQ(kData.XYZTriIndex.GetCount(), 6u);
    EXPECT_EQ(kData.NormalTriIndex.GetCount(), 6u);
    EXPECT_TRUE(kData.ColorTriIndex.IsEmpty());
    EXPECT_TRUE(kData.VertexTriIndex.IsEmpty());
    EXPECT_TRUE(kData.UvwMaps.IsEmpty());
    EXPECT_TRUE(kData.TangentIndex.IsEmpty());
    EXPECT_EQ(kData.AttributeRanges.GetCount(), 1u);

    EXPECT_EQ(kData.SetTriangleQuantity(0), KTE_INVALIDARG);
    // 3n of this count wraps in 32 bits: refused, nothing changed.
    EXPECT_EQ(kData.SetTriangleQuantity(0x55555556u), KTE_INVALIDARG);
    // 3 * 0x55555556 is 0x100000002, of which 32 bits keep only 2, so an unchecked product would
    // look like a tiny request. The quantity and the six indices must outlive both refusals.
    EXPECT_EQ(kData.TriangleQuantity, 2u);
    EXPECT_EQ(kData.XYZTriIndex.GetCount(), 6u);
}

TEST(TriMeshData, UvwMapListHoldsEachMapOnce)
{
    KT::CTriMeshData kData;
    CRefPtr<KT::CUvwMap> spFirst = new KT::CUvwMap();
    CRefPtr<KT::CUvwMap> spSecond = new KT::CUvwMap();
    EXPECT_EQ(kData.AddUvwMap(spFirst), KTS_OK);
    EXPECT_EQ(kData.AddUvwMap(spFirst), KTS_FALSE);
    EXPECT_EQ(kData.AddUvwMap(nullptr), KTE_INVALIDARG);
    EXPECT_EQ(kData.UvwMaps.GetCount(), 1u);
    EXPECT_EQ(kData.SetUvwMap(1, spSecond), KTE_OUTOFRANGE);
    EXPECT_EQ(kData.SetUvwMap(0, nullptr), KTE_INVALIDARG);
    EXPECT_EQ(kData.AddUvwMap(spSecond), KTS_OK);
    // spSecond already sits in slot 1. Storing it in slot 0 as well would list it twice, so slot 0
    // has to keep spFirst.
    EXPECT_EQ(kData.SetUvwMap(0, spSecond), KTS_FALSE);
    EXPECT_EQ(kData.UvwMaps[0].Get(), spFirst.Get());
    CRefPtr<KT::CUvwMap> spThird = new KT::CUvwMap();
    EXPECT_EQ(kData.SetUvwMap(0, spThird), KTS_OK);
    EXPECT_EQ(kData.UvwMaps[0].Get(), spThird.Get());
}

TEST(TriMeshData, VertexNormalsByDivision)
{
    CRefPtr<KT::CTriMeshData> spQuad = MakeQuad();
    ASSERT_EQ(spQuad->ComputeVertexNormals(), KTS_OK);
    for (uint64_t i : {0u, 1u, 2u, 4u})
        EXPECT_EQ(spQuad->Normal[i], (CVector3<float>{0, 0, 1})) << i;
    // Nothing is summed into entry 3, so its length is zero. The expected result is a zero vector:
    // neither the old 9s nor a division by zero.
    EXPECT_EQ(spQuad->Normal[3], (CVector3<float>{0, 0, 0}));

    // Larger triangles weigh more, and the sum is divided by its length: (3, 0, 14) / |.|.
    // x / length and x * (1 / length) differ in the last bit for these values.
    KT::CTriMeshData kTilted;
    Fill<CVector3<float>>(kTilted.XYZ, {{0, 0, 0}, {2, 0, 0}, {0, 7, 0}, {0, 0, 0}, {0, 0, 3}, {0, -1, 0}});
    Fill<CVector3<float>>(kTilted.Normal, {{0, 0, 0}});
    ASSERT_EQ(kTilted.SetTriangleQuantity(2), KTS_OK);
    Fill<unsigned int>(kTilted.XYZTriIndex, {0, 1, 2, 3, 4, 5});
    Fill<unsigned int>(kTilted.NormalTriIndex, {0, 0, 0, 0, 0, 0});
    ASSERT_EQ(kTilted.ComputeVertexNormals(), KTS_OK);
    // The cross products are (0, 0, 14) and (3, 0, 0).
    const float fLength = static_cast<float>(std::sqrt(static_cast<double>(3.0f * 3.0f + 14.0f * 14.0f)));
    // The squared length is 9 + 196 = 205 and the length about 14.318, which gives roughly
    // (0.2095, 0, 0.9778). The comparison is exact on purpose.
    EXPECT_EQ(kTilted.Normal[0], (CVector3<float>{3.0f / fLength, 0.0f, 14.0f / fLength}));
    // Guards the sample itself: if both formulas rounded to the same float, the exact check above
    // could not tell them apart.
    EXPECT_NE(kTilted.Normal[0].x, 3.0f * (1.0f / fLength));
}

TEST(TriMeshData, VertexNormalsCheckTheirInputFirst)
{
    struct Case
    {
        const char* name;
        void (*fnBreak)(KT::CTriMeshData&);
        KT::Result expected;
    };
    // Each case spoils one thing in a fresh quad. Position index 4 and normal index 5 are the
    // first values past four positions and five normals, and three triangles would need nine
    // indices where six exist. The bad position index sits in the last corner, so it is met only
    // after the others. Lacking normals is no error, just nothing to do.
    const Case kCases[] = {
        {"position index out of range", [](KT::CTriMeshData& d) { d.XYZTriIndex[5] = 4; }, KTE_INVALIDDATA},
        {"normal index out of range", [](KT::CTriMeshData& d) { d.NormalTriIndex[0] = 5; }, KTE_INVALIDDATA},
        {"no position indices", [](KT::CTriMeshData& d) { d.XYZTriIndex.Clear(); }, KTE_INVALIDDATA},
        {"no positions", [](KT::CTriMeshData& d) { d.XYZ.Clear(); }, KTE_INVALIDDATA},
        {"short normal indices", [](KT::CTriMeshData& d) { static_cast<void>(d.NormalTriIndex.Set(5, nullptr)); },
         KTE_INVALIDDATA},
        {"more triangles than indices", [](KT::CTriMeshData& d) { d.TriangleQuantity = 3; }, KTE_INVALIDDATA},
        {"no normals", [](KT::CTriMeshData& d) { d.Normal.Clear(); }, KTS_FALSE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefPtr<KT::CTriMeshData> spQuad = MakeQuad();
        c.fnBreak(*spQuad);
        EXPECT_EQ(spQuad->ComputeVertexNormals(), c.expected);
        // The "no normals" case has emptied this buffer, so there is no entry 0 to look at.
        if (!spQuad->Normal.IsEmpty()) {
            EXPECT_EQ(spQuad->Normal[0], (CVector3<float>{9, 9, 9}));
        }
    }
}

TEST(TriMeshData, CloneAndCopyHandleTheUvwMaps)
{
    CRefPtr<KT::CTriMeshData> spQuad = MakeQuad();
    CRefPtr<KT::CUvwMap> spShared = new KT::CUvwMap();
    ASSERT_EQ(spQuad->AddUvwMap(spShared), KTS_OK);
    ASSERT_EQ(spQuad->UvwMaps.Add(spShared), KTS_OK); // a shared entry, as a host may leave it
    ASSERT_EQ(spQuad->UvwMaps.Add(nullptr), KTS_OK);  // an entry a load left empty

    CRefPtr<KT::CBase> spPlain;
    ASSERT_EQ(spQuad->Clone(spPlain), KTS_OK);
    auto* pPlain = static_cast<KT::CTriMeshData*>(spPlain.Get());
    EXPECT_TRUE(pPlain->UvwMaps.IsEmpty());
    EXPECT_EQ(pPlain->TriangleQuantity, 2u);
    EXPECT_EQ(pPlain->XYZTriIndex[5], 3u);

    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(spQuad->CloneWithMap(spClone, kMap, nullptr), KTS_OK);
    auto* pClone = static_cast<KT::CTriMeshData*>(spClone.Get());
    // Three entries went in, the same map twice and a null. One clone comes out, and the clone map
    // records it under the original.
    ASSERT_EQ(pClone->UvwMaps.GetCount(), 1u);
    EXPECT_NE(pClone->UvwMaps[0].Get(), spShared.Get());
    EXPECT_EQ(kMap.at(spShared.Get()), pClone->UvwMaps[0].Get());

    KT::CTriMeshData::s_ShareDataOnClone = true;
    KT::CloneMap kShareMap;
    CRefPtr<KT::CBase> spShare;
    const KT::Result rShare = spQuad->CloneWithMap(spShare, kShareMap, nullptr);
    // The flag is static and would leak into other tests, so it is reset before any check can end
    // this one early.
    KT::CTriMeshData::s_ShareDataOnClone = false;
    EXPECT_EQ(rShare, KTS_OK);
    EXPECT_EQ(spShare.Get(), spQuad.Get());
    EXPECT_EQ(kShareMap.at(spQuad.Get()), spQuad.Get());

    KT::CTriMeshData kTarget;
    CRefPtr<KT::CUvwMap> spOld = new KT::CUvwMap();
    ASSERT_EQ(kTarget.AddUvwMap(spOld), KTS_OK);
    ASSERT_EQ(spQuad->AttributeRanges.Add({7, 1, 1}), KTS_OK);
    KT::ReplacedList kReplaced;
    ASSERT_EQ(spQuad->CopyTo(&kTarget, kReplaced, nullptr), KTS_OK);
    // Unlike the clones, a copy takes the list as it stands, with the duplicate and the null
    // entry, and points to the same maps. The target's former map is handed back through
    // kReplaced.
    ASSERT_EQ(kTarget.UvwMaps.GetCount(), 3u);
    EXPECT_EQ(kTarget.UvwMaps[0].Get(), spShared.Get());
    EXPECT_EQ(kTarget.TriangleQuantity, 2u);
    EXPECT_EQ(kTarget.NormalTriIndex[5], 4u);
    EXPECT_EQ(kTarget.AttributeRanges[0].ID, 7u);
    ASSERT_EQ(kReplaced.GetCount(), 1u);
    EXPECT_EQ(kReplaced[0].Get(), spOld.Get());

    KT::CGeometryData kPlainData;
    EXPECT_EQ(spQuad->CopyTo(&kPlainData, kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(spQuad->CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);
}

TEST(TriMeshData, WalksAskEveryUvwMap)
{
    KT::CTriMeshData kData;
    CRefPtr<KT::CUvwMap> spFirst = new KT::CUvwMap();
    CRefPtr<KT::CUvwMap> spSecond = new KT::CUvwMap();
    spSecond->Name = L"second";
    ASSERT_EQ(kData.AddUvwMap(spFirst), KTS_OK);
    ASSERT_EQ(kData.AddUvwMap(spSecond), KTS_OK);
    ASSERT_EQ(kData.UvwMaps.Add(nullptr), KTS_OK);
    // Both ids are passed and the second map is checked, so a walk that stopped at the first match
    // would fail here.
    EXPECT_TRUE(kData.MarkByUniqueId({spFirst->GetUniqueId(), spSecond->GetUniqueId()}));
    EXPECT_TRUE(spSecond->Marked);
    kData.ClearMark();
    EXPECT_FALSE(spSecond->Marked);
    EXPECT_EQ(
        kData.FindObject(
            L"second", [](const std::wstring& a, const std::wstring& b) { return a == b; }, nullptr, false, false),
        spSecond.Get());

    CRecordingReferenceCallback kCallback;
    kData.ForEachReference(&kCallback);
    ASSERT_GE(kCallback.GetCalls().size(), 3u);
    EXPECT_EQ(kCallback.GetCalls()[0].first, spFirst.Get());
    EXPECT_EQ(kCallback.GetCalls()[1].first, spSecond.Get());
    // An empty entry is still reported, as null, and keeps its place in the order.
    EXPECT_EQ(kCallback.GetCalls()[2].first, nullptr);
    EXPECT_TRUE(kData.HasReferences());
}

} // namespace
