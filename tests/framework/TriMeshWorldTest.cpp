/*
 * Checks how a mesh produces world-space positions and normals, and how vertex normals are
 * computed from triangles. DoUpdateData refills the world buffers with untransformed values and
 * makes the updates due again. UpdateWorldXYZ and UpdateWorldNormal then apply the world matrix,
 * once per refill, with registered updaters running ahead of the positions. The last two tests
 * call ComputeVertexNormals directly and compare its scalar and SIMD paths.
 */
#include "framework/TriMesh.h"
#include "framework/VertexNormals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

using KT::CVector3;

namespace {

using Points = std::vector<CVector3<float>>;

// An empty vector may have a null data pointer, so it is turned into Clear instead of a Set with
// zero elements. A failing ASSERT_EQ returns from this function only, and the calling test carries
// on.
template <typename T>
void Fill(KT::CBuffer<T>& kBuffer, const std::vector<T>& kValues)
{
    if (kValues.empty())
        kBuffer.Clear();
    else
        ASSERT_EQ(kBuffer.Set(kValues.size(), kValues.data()), KTS_OK);
}

// Copies the buffer into a vector so that two buffers can be compared element by element, count
// included.
Points Read(const KT::CBuffer<CVector3<float>>& kBuffer)
{
    return Points(kBuffer.GetData(), kBuffer.GetData() + kBuffer.GetCount());
}

// Only the first three diagonal entries change; the rest stays identity, so the matrix never
// translates.
D3DXMATRIX Scale(float fX, float fY, float fZ)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m(0, 0) = fX;
    m(1, 1) = fY;
    m(2, 2) = fZ;
    return m;
}

// A mesh whose first level is one triangle (0,0,0), (1,0,0), (0,1,0) with stored normals
// (0, 0, 1), and a fourth normal no triangle uses.
CRefPtr<KT::CTriMesh> MakeMesh()
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    Fill(spData->XYZ, Points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Fill(spData->Normal, Points{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}});
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns the mesh.
    EXPECT_EQ(spData->SetTriangleQuantity(1), KTS_OK);
    Fill(spData->XYZTriIndex, std::vector<unsigned int>{0, 1, 2});
    Fill(spData->NormalTriIndex, std::vector<unsigned int>{0, 1, 2});
    EXPECT_EQ(spMesh->SetData(spData.Get()), KTS_OK);
    return spMesh;
}

TEST(TriMeshWorld, PositionsAreTransformedOncePerRefill)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    EXPECT_TRUE(spMesh->WorldDataFilled);
    EXPECT_EQ(Read(spMesh->WorldXYZ), Read(spMesh->DataList[0]->XYZ));
    spMesh->UpdateWorldXYZ(false);
    EXPECT_TRUE(spMesh->WorldXYZUpdated);
    EXPECT_EQ(Read(spMesh->WorldXYZ), Read(spMesh->DataList[0]->XYZ));
    // The positions are already marked as done, so the new matrix has no effect on the next call.
    // Only the refill below clears the mark, after which (1, 0, 0) becomes (2, 0, 0).
    spMesh->WorldMatrix = Scale(2, 2, 2);
    spMesh->UpdateWorldXYZ(false);
    EXPECT_EQ(Read(spMesh->WorldXYZ), Read(spMesh->DataList[0]->XYZ));
    ASSERT_EQ(spMesh->DoUpdateData(1), KTS_OK);
    EXPECT_FALSE(spMesh->WorldXYZUpdated);
    spMesh->UpdateWorldXYZ(false);
    EXPECT_EQ(Read(spMesh->WorldXYZ), (Points{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
}

TEST(TriMeshWorld, UpdatersRunOnceBeforeThePositions)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    int nCalls = 0;
    spMesh->Updaters.push_back([&nCalls] { ++nCalls; });
    spMesh->Updaters.push_back(nullptr); // an empty entry is skipped
    // The exception must not leave UpdateWorldXYZ: the call below returns normally and the
    // updaters still count as done.
    spMesh->Updaters.push_back([] { throw std::runtime_error("updater"); });
    spMesh->WorldMatrix = Scale(3, 3, 3);
    // Passing true runs the updaters and stops there. The positions keep their untransformed
    // values and their flag stays false until the call with false, which does not run the updaters
    // again but scales x from 1 to 3.
    spMesh->UpdateWorldXYZ(true);
    EXPECT_EQ(nCalls, 1);
    EXPECT_TRUE(spMesh->UpdatersUpdated);
    EXPECT_FALSE(spMesh->WorldXYZUpdated);
    EXPECT_EQ(spMesh->WorldXYZ[1], (CVector3<float>{1, 0, 0}));
    spMesh->UpdateWorldXYZ(false);
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(spMesh->WorldXYZ[1], (CVector3<float>{3, 0, 0}));
    ASSERT_EQ(spMesh->DoUpdateData(1), KTS_OK);
    // A refill drops the registered updaters, so they have to be added again for each round.
    EXPECT_TRUE(spMesh->Updaters.empty());
}

TEST(TriMeshWorld, NormalsAreComputedFirstThenTransformed)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
    // A stored value that no computation would yield: the result (0, 0, 1) below proves that the
    // normal came from the triangle and not from the data.
    spMesh->DataList[0]->Normal[0] = {5, 5, 5};
    spMesh->WorldMatrix = Scale(2, 2, 2);
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    spMesh->UpdateWorldNormal();
    // UpdateWorldNormal brings the positions up to date by itself, so no earlier UpdateWorldXYZ
    // call is needed.
    EXPECT_TRUE(spMesh->WorldXYZUpdated);
    EXPECT_TRUE(spMesh->NormalUpdated);
    // The request to compute normals is used up by the first update, which is why the next refill
    // takes the other path. In the computed result the fourth normal is zero because no corner
    // refers to it.
    EXPECT_FALSE(spMesh->ReCalculateNormal);
    EXPECT_EQ(Read(spMesh->WorldNormal), (Points{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}}));

    // The next refill transforms the stored normals: halved by a scale of 2, not renormalised.
    ASSERT_EQ(spMesh->DoUpdateData(1), KTS_OK);
    spMesh->UpdateWorldNormal();
    EXPECT_EQ(spMesh->WorldXYZ[1], (CVector3<float>{2, 0, 0}));
    EXPECT_EQ(Read(spMesh->WorldNormal), (Points{{2.5f, 2.5f, 2.5f}, {0, 0, 0.5f}, {0, 0, 0.5f}, {0.5f, 0, 0}}));
}

// Scale 0.01 has a determinant of only 0.000001 but can still be inverted, giving 1 / 0.01 = 100
// for the z normal. Scale (1, 1, 0) has no inverse and must give zero instead of infinities or
// NaN.
TEST(TriMeshWorld, NormalMatrixIsSingularRelativeToItsScale)
{
    struct Case
    {
        const char* name;
        D3DXMATRIX matrix;
        CVector3<float> expected; // of the stored normal (0, 0, 1)
    };
    const Case kCases[] = {
        {"uniform scale 0.01 keeps the normals", Scale(0.01f, 0.01f, 0.01f), {0, 0, 100}},
        {"a flattening scale zeroes them", Scale(1, 1, 0), {0, 0, 0}},
        {"mirror", Scale(1, 1, -1), {0, 0, -1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
        // Without this the first update would compute the normals from the triangle and the stored
        // ones would never meet the matrix.
        spMesh->ReCalculateNormal = false;
        spMesh->WorldMatrix = c.matrix;
        ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
        spMesh->UpdateWorldNormal();
        EXPECT_NEAR(spMesh->WorldNormal[0].z, c.expected.z, 1e-3f);
        EXPECT_EQ(spMesh->WorldNormal[0].x, 0.0f);
    }
}

TEST(TriMeshWorld, EmptyBuffersAndMissingData)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
    spMesh->DataList[0]->Normal.Clear();
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    EXPECT_TRUE(spMesh->WorldNormal.IsEmpty());
    spMesh->UpdateWorldNormal();
    EXPECT_FALSE(spMesh->WorldXYZUpdated); // nothing to do, not even the positions

    // No positions is not an error: the refill succeeds with empty world positions and reports
    // through WorldDataFilled that nothing was filled. A mesh without any level, below, does fail.
    spMesh->DataList[0]->XYZ.Clear();
    ASSERT_EQ(spMesh->DoUpdateData(1), KTS_OK);
    EXPECT_TRUE(spMesh->WorldXYZ.IsEmpty());
    EXPECT_FALSE(spMesh->WorldDataFilled);

    CRefPtr<KT::CTriMesh> spEmpty = new KT::CTriMesh();
    EXPECT_EQ(spEmpty->DoUpdateData(0), KTE_INVALIDDATA);

    // Triangles whose indices do not fit the world buffers: the stored normals are
    // transformed instead of computed.
    CRefPtr<KT::CTriMesh> spBroken = MakeMesh();
    // Index 9 lies beyond the three positions.
    static_cast<KT::CTriMeshData*>(spBroken->DataList[0].Get())->XYZTriIndex[2] = 9;
    ASSERT_EQ(spBroken->DoUpdateData(0), KTS_OK);
    spBroken->UpdateWorldNormal();
    // The unused fourth normal tells the two paths apart: transforming keeps (1, 0, 0) under the
    // default matrix, while computing would have left it zero.
    EXPECT_EQ(spBroken->WorldNormal[3], (CVector3<float>{1, 0, 0}));
}

TEST(TriMeshWorld, UpdatesFromManyThreadsRunOnce)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh();
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    // Atomic because the updater runs on whichever thread gets there first.
    std::atomic<int> nCalls{0};
    spMesh->Updaters.push_back([&nCalls] { ++nCalls; });
    spMesh->WorldMatrix = Scale(2, 2, 2);
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 8; ++i)
        kThreads.emplace_back([&] {
            spMesh->UpdateWorldNormal();
            spMesh->UpdateWorldXYZ(false);
        });
    // The threads use the mesh and the counter by reference, so they are joined before either is
    // read or goes out of scope. An x of 2 rather than 4 then shows that the scale was applied
    // once.
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(nCalls.load(), 1);
    EXPECT_EQ(spMesh->WorldXYZ[1], (CVector3<float>{2, 0, 0}));
}

TEST(VertexNormals, FromTrianglesWeightedByArea)
{
    KT::CBuffer<CVector3<float>> kPositions;
    Fill(kPositions, Points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {5, 5, 5}});
    KT::CBuffer<CVector3<float>> kNormals;
    // Four normals for five positions, preset to 7 so that a slot the function fails to reset
    // would stand out.
    Fill(kNormals, Points(4, CVector3<float>{7, 7, 7}));
    KT::CBuffer<unsigned int> kIndices;
    // A unit triangle in z = 0, a larger one in x = 0 sharing corner 0, a degenerate one.
    Fill(kIndices, std::vector<unsigned int>{0, 1, 2, 0, 2, 3, 4, 4, 4});
    KT::CBuffer<unsigned int> kNormalIndices;
    // Normals are indexed apart from positions. The second triangle's last corner uses position 3
    // but normal 2, so normal 3 stays unused and must become zero. The degenerate triangle points
    // at normal 0 and must add nothing to it.
    Fill(kNormalIndices, std::vector<unsigned int>{0, 1, 2, 0, 2, 2, 0, 0, 0});
    ASSERT_EQ(KT::ComputeVertexNormals(kPositions, kNormals, kIndices, kNormalIndices), KTS_OK);
    EXPECT_EQ(kNormals[1], (CVector3<float>{0, 0, 1}));
    // Corner 0: (0, 0, 1) + (2, 0, 0), normalised.
    EXPECT_NEAR(kNormals[0].x, 2 / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(kNormals[0].z, 1 / std::sqrt(5.0f), 1e-6f);
    EXPECT_EQ(kNormals[3], (CVector3<float>{0, 0, 0}));

    // Three normal indices cannot match nine position indices, so the call is refused.
    KT::CBuffer<unsigned int> kShort;
    Fill(kShort, std::vector<unsigned int>{0, 1, 2});
    EXPECT_EQ(KT::ComputeVertexNormals(kPositions, kNormals, kIndices, kShort), KTE_INVALIDDATA);
    // One past the last of the five positions. The refused call must leave the earlier normals as
    // they were, which the final check confirms.
    kIndices[4] = 5;
    EXPECT_EQ(KT::ComputeVertexNormals(kPositions, kNormals, kIndices, kNormalIndices), KTE_INVALIDDATA);
    EXPECT_EQ(kNormals[1], (CVector3<float>{0, 0, 1}));
}

TEST(VertexNormals, KernelPathAgreesWithTheScalarPath)
{
    // The fixed seed keeps the input repeatable from run to run.
    std::mt19937 kRandom(7);
    std::uniform_real_distribution<float> kCoordinate(-10.0f, 10.0f);
    std::uniform_int_distribution<unsigned int> kIndex(0, 199);
    Points kPoints(200);
    for (auto& p : kPoints)
        p = {kCoordinate(kRandom), kCoordinate(kRandom), kCoordinate(kRandom)};
    std::vector<unsigned int> kCorners(3 * 500);
    for (auto& n : kCorners)
        n = kIndex(kRandom);
    KT::CBuffer<CVector3<float>> kPositions;
    Fill(kPositions, kPoints);
    KT::CBuffer<unsigned int> kIndices;
    Fill(kIndices, kCorners);
    KT::CBuffer<CVector3<float>> kScalar;
    Fill(kScalar, Points(200));
    KT::CBuffer<CVector3<float>> kKernel;
    Fill(kKernel, Points(200));
    ASSERT_EQ(KT::ComputeVertexNormals(kPositions, kScalar, kIndices, kIndices), KTS_OK);
    KT::UseSimdVertexNormals = true;
    // The result is kept and checked only after the switch is back off. An ASSERT here would
    // return on failure and leave the SIMD path on for later tests.
    const KT::Result r = KT::ComputeVertexNormals(kPositions, kKernel, kIndices, kIndices);
    KT::UseSimdVertexNormals = false;
    ASSERT_EQ(r, KTS_OK);
    for (uint64_t i = 0; i < 200; ++i) {
        // The two paths may round differently, so they have to agree closely, not bit for bit.
        EXPECT_NEAR(kScalar[i].x, kKernel[i].x, 1e-5f) << i;
        EXPECT_NEAR(kScalar[i].y, kKernel[i].y, 1e-5f) << i;
        EXPECT_NEAR(kScalar[i].z, kKernel[i].z, 1e-5f) << i;
    }
}

} // namespace
