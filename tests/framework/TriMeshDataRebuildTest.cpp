/*
 * Exercises how CTriMeshData derives its vertex tables from per-corner indices and how one object
 * is appended to another. MakeTriangles and MakeChannel build small inputs, the tests run a
 * rebuild or an append on them, and Values turns the resulting buffers into vectors for
 * comparison. Rebuilding gives each distinct combination of corner indices its own vertex number
 * and then records one triangle for each vertex. Progress is observed through a call log that the
 * progress object writes to. The append tests depend on offsets: incoming position and UV indices
 * grow by the number of entries the receiver held before the call.
 */
#include "framework/fixtures/TestObjects.h"

#include "framework/TriMeshData.h"
#include "host/HostCallLog.h"
#include "host/HostProgress.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// The ASSERT macro returns only from Fill, which is why the function must be void; a failed Set
// marks the test as failed while the caller carries on. An empty list goes to Clear because its
// data() may be null.
template <typename T>
void Fill(KT::CBuffer<T>& kBuffer, const std::vector<T>& kValues)
{
    if (kValues.empty())
        kBuffer.Clear();
    else
        ASSERT_EQ(kBuffer.Set(kValues.size(), kValues.data()), KTS_OK);
}

// Copies the buffer so that it can be compared with a vector literal and printed on a mismatch; an
// empty buffer gives an empty vector.
std::vector<uint32_t> Values(const KT::CBuffer<unsigned int>& kBuffer)
{
    return std::vector<uint32_t>(kBuffer.GetData(), kBuffer.GetData() + kBuffer.GetCount());
}

// Triangles over the given position and normal indices (no normals when empty).
CRefPtr<KT::CTriMeshData> MakeTriangles(const std::vector<unsigned int>& kXYZ, const std::vector<unsigned int>& kNormal)
{
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    // There are 16 points however few the indices use, so indices up to 15 are in range and Append
    // shifts position indices by 16. The points lie on a parabola, so no three different ones are
    // collinear.
    std::vector<CVector3<float>> kPoints(16);
    for (size_t i = 0; i < kPoints.size(); ++i)
        kPoints[i] = {float(i), float(i * i), 0.0f};
    Fill(spData->XYZ, kPoints);
    if (!kNormal.empty())
        Fill(spData->Normal, std::vector<CVector3<float>>(16, CVector3<float>{0, 0, 1}));
    // Three corners make a triangle, so six entries in kXYZ give a quantity of 2. The index
    // buffers are filled after this call and must agree with it.
    EXPECT_EQ(spData->SetTriangleQuantity(static_cast<uint32_t>(kXYZ.size() / 3)), KTS_OK);
    Fill(spData->XYZTriIndex, kXYZ);
    if (!kNormal.empty())
        Fill(spData->NormalTriIndex, kNormal);
    return spData;
}

// A UV channel with its own topology over the given corner indices.
CRefPtr<KT::CUvwMap> MakeChannel(const std::vector<unsigned int>& kCorners, size_t nCoordinates)
{
    CRefPtr<KT::CUvwMap> spMap = new KT::CUvwMap();
    CRefPtr<KT::CUvwMapData> spTopology = new KT::CUvwMapData();
    Fill(spTopology->UVWTriIndex, kCorners);
    spMap->SetUvwMapData(spTopology.Get());
    // The coordinates only need to exist in the right number: the tests look at indices and
    // counts, and Append uses this count as the shift for UV indices.
    Fill(spMap->UVW, std::vector<CVector3<float>>(nCoordinates));
    return spMap;
}

TEST(TriMeshDataRebuild, NumbersTheUniqueVerticesInKeyOrder)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned int> xyz;
        std::vector<unsigned int> normal;
        std::vector<uint32_t> vertexTriIndex;
        std::vector<uint32_t> xyzMap;
        std::vector<uint32_t> normalMap;
    };
    // In the second case the corners give the (position, normal) keys (0,0), (1,1), (2,2), (0,4),
    // (2,2), (3,3). Sorted and without the duplicate they are (0,0), (0,4), (1,1), (2,2), (3,3),
    // numbered 0 to 4, so the corners become 0, 2, 3, 1, 3, 4. The two maps read the position and
    // the normal back out of each key. Without normals the normal map stays empty.
    const Case kCases[] = {
        {"two triangles sharing an edge",
         {2, 0, 1, 1, 3, 2},
         {2, 0, 1, 1, 3, 2},
         {2, 0, 1, 1, 3, 2},
         {0, 1, 2, 3},
         {0, 1, 2, 3}},
        {"one position with two normals",
         {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 4, 2, 3},
         {0, 2, 3, 1, 3, 4},
         {0, 0, 1, 2, 3},
         {0, 4, 1, 2, 3}},
        {"positions only", {3, 1, 2, 2, 1, 3}, {}, {2, 0, 1, 1, 0, 2}, {1, 2, 3}, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefPtr<KT::CTriMeshData> spData = MakeTriangles(c.xyz, c.normal);
        // Building the object may have marked it modified; clearing the flag makes the last check
        // prove that RebuildVertices sets it.
        spData->SetModified(false);
        std::vector<KT::CTriMeshData::VertexKey> kKeys;
        ASSERT_EQ(spData->RebuildVertices(kKeys, nullptr), KTS_OK);
        EXPECT_EQ(Values(spData->VertexTriIndex), c.vertexTriIndex);
        EXPECT_EQ(Values(spData->VertexXYZMap), c.xyzMap);
        EXPECT_EQ(Values(spData->VertexNormalMap), c.normalMap);
        EXPECT_EQ(kKeys.size(), c.xyzMap.size());
        EXPECT_EQ(spData->TangentIndex.GetCount(), c.xyzMap.size());
        EXPECT_TRUE(spData->IsModified());
    }
}

TEST(TriMeshDataRebuild, UvIndicesSplitVertices)
{
    CRefPtr<KT::CTriMeshData> spData = MakeTriangles({0, 1, 2, 0, 2, 3}, {});
    ASSERT_EQ(spData->AddUvwMap(MakeChannel({0, 1, 2, 5, 2, 3}, 6)), KTS_OK);
    ASSERT_EQ(spData->Rebuild(nullptr), KTS_OK);
    // Position 0 with UV 0 and with UV 5: five vertices.
    EXPECT_EQ(Values(spData->VertexXYZMap), (std::vector<uint32_t>{0, 0, 1, 2, 3}));
    // This map runs parallel to VertexXYZMap: vertex 1 is position 0 with UV 5.
    EXPECT_EQ(Values(spData->UvwMaps[0]->GetUvwMapData()->VertexUVWMap), (std::vector<uint32_t>{0, 5, 1, 2, 3}));
}

TEST(TriMeshDataRebuild, AtMostTwelveKeyEntries)
{
    // Positions, normals and colours take three entries: nine UV maps fit. A map without
    // triangle indices takes none and does not count.
    CRefPtr<KT::CTriMeshData> spData = MakeTriangles({0, 1, 2}, {0, 1, 2});
    Fill(spData->Color, std::vector<CVector3<float>>(3));
    Fill(spData->ColorTriIndex, std::vector<unsigned int>{0, 1, 2});
    CRefPtr<KT::CUvwMap> spEmpty = MakeChannel({}, 0);
    ASSERT_EQ(spData->AddUvwMap(spEmpty), KTS_OK);
    // Channel i lands at UvwMaps[i + 1], behind the empty one, and uses corners i, i + 1, i + 2.
    // The largest index is 9 + 2 = 11, which is why twelve coordinates are enough. Positions,
    // normals, colours and the first nine of these channels fill the 3 + 9 = 12 entries, so the
    // channel at index 10 is the one left out.
    for (unsigned int i = 0; i < 10; ++i)
        ASSERT_EQ(spData->AddUvwMap(MakeChannel({i, i + 1, i + 2}, 12)), KTS_OK);
    ASSERT_EQ(spData->Rebuild(nullptr), KTS_OK);
    EXPECT_TRUE(spEmpty->GetUvwMapData()->VertexUVWMap.IsEmpty());
    for (size_t i = 1; i <= 9; ++i)
        EXPECT_EQ(Values(spData->UvwMaps[i]->GetUvwMapData()->VertexUVWMap),
                  (std::vector<uint32_t>{uint32_t(i - 1), uint32_t(i), uint32_t(i + 1)}))
            << i;
    // The tenth map is sized but not filled.
    EXPECT_EQ(Values(spData->UvwMaps[10]->GetUvwMapData()->VertexUVWMap), (std::vector<uint32_t>{0, 0, 0}));
}

TEST(TriMeshDataRebuild, RefusesWhatItCannotRead)
{
    CRefPtr<KT::CTriMeshData> spEmpty = new KT::CTriMeshData();
    standin::CHostCallLog kLog;
    standin::CHostProgress kProgress(kLog);
    EXPECT_EQ(spEmpty->Rebuild(&kProgress), KTE_INVALIDARG);
    // A refused rebuild must not touch the host's progress display, so the arguments and data are
    // checked before the first report.
    EXPECT_TRUE(kLog.GetCalls().empty());

    CRefPtr<KT::CTriMeshData> spData = MakeTriangles({0, 1, 2}, {0, 1, 2});
    // One triangle needs three normal indices; two entries make the buffer too short to read for
    // every corner.
    ASSERT_EQ(spData->NormalTriIndex.Set(2, nullptr), KTS_OK);
    EXPECT_EQ(spData->Rebuild(&kProgress), KTE_INVALIDDATA);
    spData = MakeTriangles({0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(spData->UvwMaps.Add(new KT::CUvwMap()), KTS_OK); // no topology
    EXPECT_EQ(spData->Rebuild(&kProgress), KTE_INVALIDDATA);
    EXPECT_TRUE(spData->VertexTriIndex.IsEmpty());
    EXPECT_TRUE(kLog.GetCalls().empty());
}

TEST(TriMeshDataRebuild, TangentsAndProgressReports)
{
    // 250 triangles: triangle t uses t, t + 1 and 251, so vertex t + 1 is first used by
    // triangle t and the last vertex, 250, only by the last triangle.
    std::vector<unsigned int> kCorners;
    for (unsigned int t = 0; t < 250; ++t)
        kCorners.insert(kCorners.end(), {t, t + 1, 251});
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    ASSERT_EQ(spData->SetTriangleQuantity(250), KTS_OK);
    Fill(spData->VertexTriIndex, kCorners);
    standin::CHostCallLog kLog;
    standin::CHostProgress kProgress(kLog);
    ASSERT_EQ(spData->RebuildTangentIndex(252, &kProgress), KTS_OK);
    ASSERT_EQ(spData->TangentIndex.GetCount(), 252u);
    // A record holds the three corners of the first triangle that uses the vertex, in corner
    // order. Vertex 250 appears only in triangle 249, which is {249, 250, 251}, so its IndexA is
    // 249. Vertex 251 is in all the triangles and keeps the first, {0, 1, 251}, so its IndexA is
    // 0.
    EXPECT_EQ(spData->TangentIndex[0].IndexB, 1u);
    EXPECT_EQ(spData->TangentIndex[250].IndexA, 249u);
    EXPECT_EQ(spData->TangentIndex[251].IndexA, 0u);
    QStringList kCalls;
    // section("::", 2) drops the first two parts of the qualified operation name, which leaves
    // entries such as SetValue(0.5).
    for (const standin::CHostCall& kCall : kLog.GetCalls())
        kCalls << kCall.strOperation.section("::", 2) + "(" + kCall.kArguments.join(",") + ")";
    // 250 triangles contain two full blocks of 100, and each reports half of the total of 1. The
    // remaining 50 triangles get no report of their own; the last Step closes the opening
    // SetValue(1).
    EXPECT_EQ(kCalls,
              (QStringList{"SetValue(1)", "SetValue(0.5)", "Step(true)", "SetValue(0.5)", "Step(true)", "Step(true)"}));

    // The loop stops once every vertex has its triangle: no block of 100 is reported.
    kLog.Clear();
    Fill(spData->VertexTriIndex, std::vector<unsigned int>(750, 0));
    for (unsigned int i = 0; i < 3; ++i)
        spData->VertexTriIndex[i] = i;
    ASSERT_EQ(spData->RebuildTangentIndex(3, &kProgress), KTS_OK);
    EXPECT_EQ(spData->TangentIndex[2].IndexC, 2u);
    EXPECT_EQ(kLog.GetCalls().size(), 2u); // SetValue(1), Step(true)

    // Vertex numbers out of range, or none at all: the tangent index is cleared.
    spData->VertexTriIndex[4] = 3;
    EXPECT_EQ(spData->RebuildTangentIndex(3, nullptr), KTS_FALSE);
    EXPECT_TRUE(spData->TangentIndex.IsEmpty());
    EXPECT_EQ(spData->RebuildTangentIndex(0, nullptr), KTS_FALSE);
    spData->VertexTriIndex.Clear();
    EXPECT_EQ(spData->RebuildTangentIndex(3, nullptr), KTS_FALSE);
}

TEST(TriMeshDataRebuild, RebuildReportsItsFivePortions)
{
    CRefPtr<KT::CTriMeshData> spData = MakeTriangles({0, 1, 2}, {});
    standin::CHostCallLog kLog;
    standin::CHostProgress kProgress(kLog);
    ASSERT_EQ(spData->Rebuild(&kProgress), KTS_OK);
    QStringList kCalls;
    for (const standin::CHostCall& kCall : kLog.GetCalls())
        kCalls << kCall.strOperation.section("::", 2) + "(" + kCall.kArguments.join(",") + ")";
    // The five portions 0.1, 0.3, 0.2, 0.2 and 0.2 add up to 1. Inside the last one sit
    // SetValue(1) and Step(true), the same pair that RebuildTangentIndex reports when no block of
    // 100 is completed.
    EXPECT_EQ(kCalls,
              (QStringList{"SetValue(0.1)", "Step(true)", "SetValue(0.3)", "Step(true)", "SetValue(0.2)", "Step(true)",
                           "SetValue(0.2)", "Step(true)", "SetValue(0.2)", "SetValue(1)", "Step(true)", "Step(true)"}));
}

TEST(TriMeshDataAppend, AppendsTrianglesAndChannels)
{
    CRefPtr<KT::CTriMeshData> spThis = MakeTriangles({0, 1, 2}, {});
    Fill(spThis->Smooth, std::vector<unsigned int>{7, 7, 7});
    Fill(spThis->TriangleMtlID, std::vector<unsigned int>{1});
    ASSERT_EQ(spThis->AddUvwMap(MakeChannel({0, 1, 2}, 10)), KTS_OK);
    CRefPtr<KT::CTriMeshData> spOther = MakeTriangles({0, 2, 3}, {});
    Fill(spOther->Smooth, std::vector<unsigned int>{1});
    Fill(spOther->TriangleMtlID, std::vector<unsigned int>{2});
    Fill(spOther->VertexSmoothNormalMap, std::vector<unsigned int>{1});
    CRefPtr<KT::CUvwMap> spOtherMap = MakeChannel({0, 1, 3}, 4);
    Fill(spOtherMap->GetUvwMapData()->VertexUVWMap, std::vector<unsigned int>{3});
    KT::CArrayList<uint32_t> kPolygon;
    ASSERT_EQ(kPolygon.Add(2), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(spOtherMap->GetUvwMapData()->Polygons, kPolygon), KTS_OK);
    ASSERT_EQ(spOther->AddUvwMap(spOtherMap), KTS_OK);

    const KT::CTransform kIdentity;
    // Each list has its own shift. Positions move by 16, so {0, 2, 3} becomes {16, 18, 19}; UV
    // indices move by the 10 coordinates already present, so {0, 1, 3} becomes {10, 11, 13},
    // vertex UV 3 becomes 13 and polygon entry 2 becomes 12. The Smooth value 1 moves by 3 to 4,
    // while material ids are copied unchanged.
    ASSERT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTS_OK);
    EXPECT_EQ(spThis->TriangleQuantity, 2u);
    EXPECT_EQ(Values(spThis->XYZTriIndex), (std::vector<uint32_t>{0, 1, 2, 16, 18, 19}));
    EXPECT_EQ(Values(spThis->Smooth), (std::vector<uint32_t>{7, 7, 7, 4}));
    EXPECT_EQ(Values(spThis->TriangleMtlID), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(spThis->XYZ.GetCount(), 32u);
    // Append also changes its source: the VertexSmoothNormalMap filled above is empty after the
    // call.
    EXPECT_TRUE(spOther->VertexSmoothNormalMap.IsEmpty());
    const KT::CUvwMap& kMap = *spThis->UvwMaps[0];
    EXPECT_EQ(kMap.UVW.GetCount(), 14u);
    EXPECT_EQ(Values(kMap.GetUvwMapData()->UVWTriIndex), (std::vector<uint32_t>{0, 1, 2, 10, 11, 13}));
    EXPECT_EQ(Values(kMap.GetUvwMapData()->VertexUVWMap), (std::vector<uint32_t>{13}));
    ASSERT_EQ(kMap.GetUvwMapData()->Polygons.GetCount(), 1u);
    EXPECT_EQ(kMap.GetUvwMapData()->Polygons[0][0], 12u);

    // Another number of UV maps changes neither object.
    CRefPtr<KT::CTriMeshData> spTwoMaps = MakeTriangles({0, 1, 2}, {});
    ASSERT_EQ(spTwoMaps->AddUvwMap(MakeChannel({0, 1, 2}, 3)), KTS_OK);
    ASSERT_EQ(spTwoMaps->AddUvwMap(MakeChannel({0, 1, 2}, 3)), KTS_OK);
    EXPECT_EQ(spThis->Append(spTwoMaps.Get(), &kIdentity), KTE_FAIL);
    EXPECT_EQ(spThis->TriangleQuantity, 2u);
    KT::CGeometryData kPlain;
    EXPECT_EQ(spThis->Append(&kPlain, &kIdentity), KTE_INVALIDDATA);
    EXPECT_EQ(spThis->Append(nullptr, &kIdentity), KTE_INVALIDDATA);
}

TEST(TriMeshDataAppend, ChecksBeforeItChangesAnything)
{
    const KT::CTransform kIdentity;
    CRefPtr<KT::CTriMeshData> spThis = MakeTriangles({0, 1, 2}, {});
    // Both objects have one UV entry, so the count check that yields KTE_FAIL passes and the
    // result has to come from inspecting the null entry itself.
    ASSERT_EQ(spThis->UvwMaps.Add(nullptr), KTS_OK);
    CRefPtr<KT::CTriMeshData> spOther = MakeTriangles({0, 1, 2}, {});
    ASSERT_EQ(spOther->AddUvwMap(MakeChannel({0, 1, 2}, 3)), KTS_OK);
    EXPECT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTE_INVALIDDATA);
    spThis->UvwMaps[0] = new KT::CUvwMap(); // no topology
    EXPECT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTE_INVALIDDATA);
    spThis->UvwMaps[0] = MakeChannel({0, 1}, 3); // short triangle indices
    EXPECT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTE_INVALIDDATA);
    EXPECT_EQ(spThis->TriangleQuantity, 1u);
    EXPECT_EQ(spThis->XYZ.GetCount(), 16u);
}

TEST(TriMeshDataAppend, SharedTopologyAndItself)
{
    // Two channels of this object share one topology: its lists grow once.
    const KT::CTransform kIdentity;
    CRefPtr<KT::CTriMeshData> spThis = MakeTriangles({0, 1, 2}, {});
    CRefPtr<KT::CUvwMap> spFirst = MakeChannel({0, 1, 2}, 3);
    CRefPtr<KT::CUvwMap> spSecond = MakeChannel({}, 3);
    // Replaces the topology MakeChannel created, so both channels now refer to the same index
    // list.
    spSecond->SetUvwMapData(spFirst->GetUvwMapData());
    ASSERT_EQ(spThis->AddUvwMap(spFirst), KTS_OK);
    ASSERT_EQ(spThis->AddUvwMap(spSecond), KTS_OK);
    CRefPtr<KT::CTriMeshData> spOther = MakeTriangles({0, 1, 2}, {});
    ASSERT_EQ(spOther->AddUvwMap(MakeChannel({2, 1, 0}, 3)), KTS_OK);
    ASSERT_EQ(spOther->AddUvwMap(MakeChannel({2, 1, 0}, 3)), KTS_OK);
    ASSERT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTS_OK);
    // The appended {2, 1, 0} moves by 3 to {5, 4, 3}. Growing the list once per channel would
    // leave nine indices instead of six, while the coordinates belong to each channel and do grow
    // in both.
    EXPECT_EQ(Values(spFirst->GetUvwMapData()->UVWTriIndex), (std::vector<uint32_t>{0, 1, 2, 5, 4, 3}));
    EXPECT_EQ(spFirst->UVW.GetCount(), 6u);
    EXPECT_EQ(spSecond->UVW.GetCount(), 6u);

    // Appending itself appends a copy of what it held.
    ASSERT_EQ(spThis->Append(spThis.Get(), &kIdentity), KTS_OK);
    EXPECT_EQ(spThis->TriangleQuantity, 4u);
    EXPECT_EQ(Values(spThis->XYZTriIndex), (std::vector<uint32_t>{0, 1, 2, 16, 17, 18, 32, 33, 34, 48, 49, 50}));
    EXPECT_EQ(Values(spFirst->GetUvwMapData()->UVWTriIndex),
              (std::vector<uint32_t>{0, 1, 2, 5, 4, 3, 6, 7, 8, 11, 10, 9}));
    EXPECT_EQ(spFirst->UVW.GetCount(), 12u);
}

} // namespace
