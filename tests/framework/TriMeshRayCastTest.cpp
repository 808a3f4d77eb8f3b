/*
 * Casts rays at small meshes through IntersectRayAll, IntersectRayNearest and
 * IntersectRayNearestSerial and checks that their answers fit together. MakeMesh builds the mesh,
 * DoUpdateData prepares it, and UpdateWorldXYZ then fills the world positions. When that last step
 * is left out, the cast runs in the data's local space and its hits are brought back to world
 * space. The remaining tests cover meshes whose corners cannot be read and a random comparison of
 * the two nearest queries.
 */
#include "framework/TriMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using KT::CVector3;

namespace {

using Points = std::vector<CVector3<float>>;

template <typename T>
void Fill(KT::CBuffer<T>& kBuffer, const std::vector<T>& kValues)
{
    ASSERT_EQ(kBuffer.Set(kValues.size(), kValues.data()), KTS_OK);
}

// Two triangles over the unit corner: triangle 0 at z = -1, triangle 1 at z = 0.
CRefPtr<KT::CTriMesh> MakeMesh(const Points& kPoints, const std::vector<unsigned int>& kCorners)
{
    // Positions go in before SetTriangleQuantity so that the call sizes XYZTriIndex; the corners
    // are written after it. Three corners make a triangle, so kCorners.size() should be a multiple
    // of three.
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    Fill(spData->XYZ, kPoints);
    EXPECT_EQ(spData->SetTriangleQuantity(static_cast<uint32_t>(kCorners.size() / 3)), KTS_OK);
    Fill(spData->XYZTriIndex, kCorners);
    EXPECT_EQ(spMesh->SetData(spData.Get()), KTS_OK);
    return spMesh;
}

CRefPtr<KT::CTriMesh> MakeStack()
{
    return MakeMesh({{0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4, 5});
}

KT::Ray MakeRay(CVector3<float> kOrigin, CVector3<float> kDirection)
{
    // TMax starts at 1e30, far behind every mesh used here, so it rejects nothing until a test
    // lowers it. Extra gets 0.5 so that a test can see a cast leave it alone.
    return KT::Ray{kOrigin, kDirection, 0.0f, 1e30f, 0.5f};
}

void ExpectNear(const CVector3<float>& a, const CVector3<float>& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(TriMeshRayCast, AllHitsAndTheNearest)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeStack();
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    spMesh->UpdateWorldXYZ(false);
    const KT::Ray kRay = MakeRay({0.25f, 0.25f, 1}, {0, 0, -1});
    std::vector<KT::RayHit> kHits;
    ASSERT_TRUE(spMesh->IntersectRayAll(kRay, false, false, {}, kHits));
    // The ray starts at z = 1 and goes down, so it meets triangle 1 at distance 1 and triangle 0
    // at distance 2. The farther one is listed first: the records follow triangle order, not
    // distance.
    ASSERT_EQ(kHits.size(), 2u);
    EXPECT_EQ(kHits[0].Triangle, 0u);
    EXPECT_EQ(kHits[0].Distance, 2.0f);
    EXPECT_EQ(kHits[1].Triangle, 1u);

    KT::Ray kNearest = kRay;
    KT::RayHit kHit;
    ASSERT_TRUE(spMesh->IntersectRayNearest(kNearest, false, false, {}, kHit));
    EXPECT_EQ(kHit.Triangle, 1u);
    // A nearest cast writes the hit distance back into the ray's TMax and leaves Extra as it was.
    EXPECT_EQ(kNearest.TMax, 1.0f);
    EXPECT_EQ(kNearest.Extra, 0.5f);
    EXPECT_EQ(kHit.Point, (CVector3<float>{0.25f, 0.25f, 0}));
    EXPECT_EQ(kHit.Normal, (CVector3<float>{0, 0, 1}));

    uint32_t nTriangle = 9;
    float fDistance = 0;
    CVector3<float> kPoint;
    CVector3<float> kNormal;
    ASSERT_TRUE(spMesh->IntersectRayNearestSerial(kRay.Origin, kRay.Direction, false, nTriangle, fDistance, kPoint,
                                                  kNormal, false));
    EXPECT_EQ(nTriangle, 1u);
    EXPECT_EQ(fDistance, 1.0f);

    // Excluding triangle 1.
    const KT::FaceRanges kExcluded = {{1, 1}};
    kHits.clear();
    ASSERT_TRUE(spMesh->IntersectRayAll(kRay, false, false, kExcluded, kHits));
    ASSERT_EQ(kHits.size(), 1u);
    EXPECT_EQ(kHits[0].Triangle, 0u);
    // The ray must be reset first. The earlier cast lowered TMax to 1, and triangle 0, now the
    // nearest one left, lies at distance 2.
    kNearest = kRay;
    ASSERT_TRUE(spMesh->IntersectRayNearest(kNearest, false, false, kExcluded, kHit));
    EXPECT_EQ(kHit.Triangle, 0u);

    // A TMax short of the hit: no hit, the ray as it was.
    kNearest = kRay;
    kNearest.TMax = 0.5f;
    EXPECT_FALSE(spMesh->IntersectRayNearest(kNearest, false, false, {}, kHit));
    EXPECT_EQ(kNearest.TMax, 0.5f);

    // A list holding records answers for this ray only, and keeps its records.
    EXPECT_FALSE(spMesh->IntersectRayAll(MakeRay({5, 5, 1}, {0, 0, -1}), false, false, {}, kHits));
    EXPECT_EQ(kHits.size(), 1u);
}

TEST(TriMeshRayCast, StaleWorldPositionsAreCastInLocalSpace)
{
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    D3DXMatrixIdentity(&spMesh->WorldMatrix);
    // Row 3 of a D3DX matrix holds the translation, so the triangle moves by 10 along x. The ray
    // at x = 10.25 then meets it at local x = 0.25. UpdateWorldXYZ is left out on purpose.
    spMesh->WorldMatrix(3, 0) = 10.0f;
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    const KT::Ray kRay = MakeRay({10.25f, 0.25f, 1}, {0, 0, -1});

    std::vector<KT::RayHit> kHits;
    ASSERT_TRUE(spMesh->IntersectRayAll(kRay, false, false, {}, kHits));
    ASSERT_EQ(kHits.size(), 1u);
    ExpectNear(kHits[0].Point, {10.25f, 0.25f, 0});
    EXPECT_NEAR(kHits[0].Distance, 1.0f, 1e-6f);
    ExpectNear(kHits[0].Normal, {0, 0, 1});

    KT::Ray kNearest = kRay;
    KT::RayHit kHit;
    ASSERT_TRUE(spMesh->IntersectRayNearest(kNearest, false, false, {}, kHit));
    ExpectNear(kHit.Point, {10.25f, 0.25f, 0});
    EXPECT_NEAR(kHit.Distance, 1.0f, 1e-6f);
    // The cast works on a local version of the ray, but the caller's origin and direction have to
    // stay in world space.
    EXPECT_EQ(kNearest.Origin, kRay.Origin);
    EXPECT_EQ(kNearest.Direction, kRay.Direction);

    uint32_t nTriangle = 0;
    float fDistance = 0;
    CVector3<float> kPoint;
    CVector3<float> kNormal;
    ASSERT_TRUE(spMesh->IntersectRayNearestSerial(kRay.Origin, kRay.Direction, false, nTriangle, fDistance, kPoint,
                                                  kNormal, false));
    ExpectNear(kPoint, {10.25f, 0.25f, 0});
    EXPECT_NEAR(fDistance, 1.0f, 1e-6f);
    // Casting must not fill the world positions as a side effect.
    EXPECT_FALSE(spMesh->WorldXYZUpdated);

    // In the data's own space the ray misses.
    kNearest = kRay;
    // The third argument makes the cast read the ray as local. At x = 10.25 it is far from a
    // triangle that spans 0 to 1.
    EXPECT_FALSE(spMesh->IntersectRayNearest(kNearest, false, true, {}, kHit));
    EXPECT_FALSE(spMesh->IntersectRayNearestSerial(kRay.Origin, kRay.Direction, false, nTriangle, fDistance, kPoint,
                                                   kNormal, true));
}

TEST(TriMeshRayCast, LocalHitsMatchWorldHitsUnderAStretch)
{
    // A tilted triangle under a non-uniform scale and a rotation: the normal of a hit
    // found in local space is the world triangle's normal.
    const Points kPoints = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    // With row vectors, x maps to 3y, y to -x and z to z / 2, followed by a shift of (1, 2, 3).
    // Point (1, 0, 1) becomes (1, 5, 3.5).
    D3DXMATRIX kWorld{{{0, 3, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0.5f, 0}, {1, 2, 3, 1}}};
    CRefPtr<KT::CTriMesh> spLocal = MakeMesh(kPoints, {0, 1, 2});
    CRefPtr<KT::CTriMesh> spWorld = MakeMesh(kPoints, {0, 1, 2});
    for (KT::CTriMesh* pMesh : {spLocal.Get(), spWorld.Get()}) {
        pMesh->WorldMatrix = kWorld;
        ASSERT_EQ(pMesh->DoUpdateData(0), KTS_OK);
    }
    // Only this mesh gets world positions, so the same ray takes the world path here and the local
    // path in spLocal.
    spWorld->UpdateWorldXYZ(false);
    // The world triangle is (1, 2, 3), (1, 5, 3.5), (0, 2, 3); the ray meets it inside.
    const KT::Ray kRay = MakeRay({0.6f, 3.1f, 10}, {0.01f, -0.02f, -1});
    std::vector<KT::RayHit> kLocalHits;
    std::vector<KT::RayHit> kWorldHits;
    ASSERT_TRUE(spLocal->IntersectRayAll(kRay, true, false, {}, kLocalHits));
    ASSERT_TRUE(spWorld->IntersectRayAll(kRay, true, false, {}, kWorldHits));
    // The local normal is (-1, 0, 1). Carried over correctly it has a z of 3 / sqrt(9.25), about
    // 0.986, once normalised; multiplied by the matrix like a direction it would have only about
    // 0.164. The 0.98 limit below separates the two.
    ExpectNear(kLocalHits[0].Point, kWorldHits[0].Point);
    ExpectNear(kLocalHits[0].Normal, kWorldHits[0].Normal);
    EXPECT_NEAR(kLocalHits[0].Distance, kWorldHits[0].Distance, 1e-4f);
    // The world normal (0, -0.5, 3) normalised; taken as a direction it would be (0, -3, 0.5).
    EXPECT_GT(std::fabs(kLocalHits[0].Normal.z), 0.98f);
}

TEST(TriMeshRayCast, CastsThatCannotReadTheirCornersAnswerFalse)
{
    const KT::Ray kRay = MakeRay({0.25f, 0.25f, 1}, {0, 0, -1});
    struct Case
    {
        const char* name;
        void (*fnBreak)(KT::CTriMesh&);
    };
    // No case calls UpdateWorldXYZ. Index 6 is the first past six positions, and it sits in
    // triangle 1, so one bad corner must void the whole cast even though triangle 0 is readable.
    // Three triangles would need nine indices where six exist. A matrix without an inverse cannot
    // take the ray into local space.
    const Case kCases[] = {
        {"world positions never filled", [](KT::CTriMesh&) {}},
        {"an index beyond the positions",
         [](KT::CTriMesh& m) {
             static_cast<void>(m.DoUpdateData(0));
             static_cast<KT::CTriMeshData*>(m.DataList[0].Get())->XYZTriIndex[4] = 6;
         }},
        {"more triangles than indices",
         [](KT::CTriMesh& m) {
             static_cast<void>(m.DoUpdateData(0));
             static_cast<KT::CTriMeshData*>(m.DataList[0].Get())->TriangleQuantity = 3;
         }},
        {"world buffers shorter than the data",
         [](KT::CTriMesh& m) {
             static_cast<void>(m.DoUpdateData(0));
             static_cast<void>(m.WorldXYZ.Set(3, nullptr));
         }},
        {"a singular world matrix",
         [](KT::CTriMesh& m) {
             static_cast<void>(m.DoUpdateData(0));
             m.WorldMatrix(2, 2) = 0.0f;
         }},
        {"a first level that is not triangle data",
         [](KT::CTriMesh& m) {
             static_cast<void>(m.DoUpdateData(0));
             m.DataList[0] = new KT::CGeometryData();
         }},
        {"no data", [](KT::CTriMesh& m) { m.DataList.clear(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefPtr<KT::CTriMesh> spMesh = MakeStack();
        c.fnBreak(*spMesh);
        std::vector<KT::RayHit> kHits;
        EXPECT_FALSE(spMesh->IntersectRayAll(kRay, false, false, {}, kHits));
        EXPECT_TRUE(kHits.empty());
        KT::Ray kNearest = kRay;
        KT::RayHit kHit;
        // No mesh here has a triangle 77, so finding it afterwards shows that a failed cast wrote
        // no result.
        kHit.Triangle = 77;
        EXPECT_FALSE(spMesh->IntersectRayNearest(kNearest, false, false, {}, kHit));
        EXPECT_EQ(kHit.Triangle, 77u);
        uint32_t nTriangle = 77;
        float fDistance = 0;
        CVector3<float> kPoint;
        CVector3<float> kNormal;
        EXPECT_FALSE(spMesh->IntersectRayNearestSerial(kRay.Origin, kRay.Direction, false, nTriangle, fDistance, kPoint,
                                                       kNormal, false));
        EXPECT_EQ(nTriangle, 77u);
    }
}

TEST(TriMeshRayCast, ParallelAgreesWithSerial)
{
    std::mt19937 kRandom(11);
    std::uniform_real_distribution<float> kCoordinate(-1.0f, 1.0f);
    // 5000 triangles that share no corners, all within the cube from -1 to 1. The fixed seed
    // repeats the same numbers on each run with the same standard library.
    Points kPoints(3 * 5000);
    std::vector<unsigned int> kCorners(kPoints.size());
    for (size_t i = 0; i < kPoints.size(); ++i) {
        kPoints[i] = {kCoordinate(kRandom), kCoordinate(kRandom), kCoordinate(kRandom)};
        kCorners[i] = static_cast<unsigned int>(i);
    }
    CRefPtr<KT::CTriMesh> spMesh = MakeMesh(kPoints, kCorners);
    ASSERT_EQ(spMesh->DoUpdateData(0), KTS_OK);
    spMesh->UpdateWorldXYZ(false);
    int nHits = 0;
    for (int nRay = 0; nRay < 50; ++nRay) {
        const CVector3<float> kOrigin{kCoordinate(kRandom), kCoordinate(kRandom), 5};
        const CVector3<float> kDirection{0, 0, -1};
        KT::Ray kRay = MakeRay(kOrigin, kDirection);
        KT::RayHit kHit;
        const bool bParallel = spMesh->IntersectRayNearest(kRay, true, false, {}, kHit);
        uint32_t nTriangle = 0;
        float fDistance = 0;
        CVector3<float> kPoint;
        CVector3<float> kNormal;
        const bool bSerial =
            spMesh->IntersectRayNearestSerial(kOrigin, kDirection, true, nTriangle, fDistance, kPoint, kNormal, false);
        ASSERT_EQ(bParallel, bSerial) << nRay;
        if (bParallel) {
            ++nHits;
            // Distances are compared within a tolerance, and triangle numbers not at all, since
            // two triangles may lie almost equally near.
            EXPECT_NEAR(kHit.Distance, fDistance, 1e-4f) << nRay;
        }
    }
    // Two casts that both miss also agree, so enough of the 50 rays must really hit for the test
    // to mean anything.
    EXPECT_GT(nHits, 30);
}

} // namespace
