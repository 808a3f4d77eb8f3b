/*
 * Checks how a geometry node works out its world bound. A static node transforms the bound of its
 * first level, while a dynamic node picks a source by its flags and boxes: fresh world positions,
 * the bound it already has, its data or its merged boxes. Most tests give the node a cube through
 * GiveCubeData, move it with Translation and compare the corners with ExpectBound. Failing calls
 * are checked for leaving the old bound in place.
 */
#include "framework/fixtures/GeometryTestObjects.h"
#include "framework/fixtures/SpatialTestObjects.h"

#include <gtest/gtest.h>

using namespace KTTest;
using KT::CVector3;

namespace {

// Direct3D math multiplies row vectors from the left, so the offset belongs in the fourth row.
D3DXMATRIX Translation(float fX, float fY, float fZ)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m(3, 0) = fX;
    m(3, 1) = fY;
    m(3, 2) = fZ;
    return m;
}

// A node whose first level is the unit cube's two opposite corners.
void GiveCubeData(KT::CGeometry& kNode)
{
    CRefPtr<KT::CGeometryData> spData = new KT::CGeometryData();
    const CVector3<float> akPoints[] = {{0, 0, 0}, {1, 1, 1}};
    ASSERT_EQ(spData->XYZ.Set(2, akPoints), KTS_OK);
    // Must follow the change of positions, since the node transforms this stored bound and does
    // not scan the vertices for it.
    spData->UpdateBound();
    ASSERT_EQ(kNode.SetData(spData.Get()), KTS_OK);
}

// Compares exactly, without a tolerance. This works because the tests use small whole numbers,
// which floats hold exactly.
void ExpectBound(const KT::CBound& kBound, CVector3<float> kMin, CVector3<float> kMax)
{
    EXPECT_EQ(kBound.Min, kMin);
    EXPECT_EQ(kBound.Max, kMax);
}

TEST(GeometryWorldBound, StaticNodeTransformsTheDataBound)
{
    CTestGeometry kNode;
    GiveCubeData(kNode);
    kNode.WorldMatrix = Translation(5, 0, 0);
    ASSERT_EQ(kNode.GetWorldBoundingBox(), KTS_OK);
    ExpectBound(kNode.WorldBound, {5, 0, 0}, {6, 1, 1});
    EXPECT_EQ(kNode.WorldBound.Center, (CVector3<float>{5.5f, 0.5f, 0.5f}));
    // A static node gets its bound without computing any world positions.
    EXPECT_EQ(kNode.m_nUpdateWorldXYZCalls, 0);

    // The same for a dynamic node that takes its bound from its data.
    kNode.IsDynamic = kNode.BoundFromData = true;
    // Reset so that the second check cannot pass on the result of the first.
    kNode.WorldBound = KT::CBound();
    ASSERT_EQ(kNode.GetWorldBoundingBox(), KTS_OK);
    ExpectBound(kNode.WorldBound, {5, 0, 0}, {6, 1, 1});

    CTestGeometry kEmpty;
    EXPECT_EQ(kEmpty.GetWorldBoundingBox(), KTE_INVALIDDATA);
}

TEST(GeometryWorldBound, DynamicNodeFollowsItsFlags)
{
    struct Case
    {
        const char* name;
        bool hide;
        bool active;
        bool fromVertex;
        bool held;
        bool fromData;
        CVector3<float> min;
        CVector3<float> max;
    };
    // A bound no computation here would produce, so finding it afterwards means the node kept what
    // it had.
    const CVector3<float> kKeptMin{-9, -9, -9};
    const CVector3<float> kKeptMax{9, 9, 9};
    // World positions are used only if the node is both visible and active; otherwise the next
    // flag that is set decides, and with none the bound stays. Moving the cube by 2 in y gives
    // 0..1 in x and z and 2..3 in y, whether it is taken from vertices or from data.
    const Case kCases[] = {
        {"from fresh world positions", false, true, true, false, false, {0, 2, 0}, {1, 3, 1}},
        {"hidden falls through to held", true, true, true, true, false, kKeptMin, kKeptMax},
        {"inactive falls through to the data", false, false, true, false, true, {0, 2, 0}, {1, 3, 1}},
        {"held", false, true, false, true, false, kKeptMin, kKeptMax},
        {"no boxes, no flags: kept", false, true, false, false, false, kKeptMin, kKeptMax},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CTestGeometry kNode;
        GiveCubeData(kNode);
        kNode.WorldMatrix = Translation(0, 2, 0);
        kNode.IsDynamic = true;
        kNode.IsHide = c.hide;
        kNode.Active = c.active;
        kNode.BoundFromVertex = c.fromVertex;
        kNode.BoundHeld = c.held;
        kNode.BoundFromData = c.fromData;
        kNode.WorldBound.Min = kKeptMin;
        kNode.WorldBound.Max = kKeptMax;
        ASSERT_EQ(kNode.GetWorldBoundingBox(), KTS_OK);
        ExpectBound(kNode.WorldBound, c.min, c.max);
    }
}

TEST(GeometryWorldBound, DynamicNodeMergesItsBoxes)
{
    CTestSpatial kOrigin(L"origin");
    CTestSpatial kShifted(L"shifted");
    kShifted.WorldMatrix = Translation(3, 0, 0);
    CTestGeometry kNode;
    kNode.IsDynamic = true;
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"a"), &kOrigin});
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"b"), &kShifted});
    ASSERT_EQ(kNode.GetWorldBoundingBox(), KTS_OK);
    // The box at the origin covers 0..1 in x and the one shifted by 3 covers 3..4, so the union
    // runs from 0 to 4.
    ExpectBound(kNode.WorldBound, {0, 0, 0}, {4, 1, 1});

    // A box entry the rule cannot place leaves the bound as it was.
    const KT::CBound kBefore = kNode.WorldBound;
    // The plus signs turn the lambdas into plain function pointers, giving the list a single
    // element type.
    for (auto fnBreak : {+[](KT::DynamicBoundingBox& k) { k.TransformBy = nullptr; },
                         +[](KT::DynamicBoundingBox& k) { k.Box = nullptr; },
                         +[](KT::DynamicBoundingBox& k) { k.Box = new CTestNerith(L"no corners"); }}) {
        CTestGeometry kBroken;
        kBroken.IsDynamic = true;
        kBroken.WorldBound = kBefore;
        kBroken.DynamicBoundingBoxes = kNode.DynamicBoundingBoxes;
        // The second entry is broken, not the first, so a valid box comes before the failure. Its
        // extent must not leak into the node's bound.
        fnBreak(kBroken.DynamicBoundingBoxes[1]);
        EXPECT_EQ(kBroken.GetWorldBoundingBox(), KTE_INVALIDDATA);
        ExpectBound(kBroken.WorldBound, kBefore.Min, kBefore.Max);
    }
}

TEST(GeometryWorldBound, BoundFromTheWorldPositions)
{
    CTestGeometry kNode;
    GiveCubeData(kNode);
    kNode.WorldMatrix = Translation(0, 0, 7);
    KT::CBound kBound;
    kBound.Max = {5, 5, 5};
    kNode.IsHide = true;
    // With true a hidden node is skipped and the bound passed in is left alone. With false it is
    // computed anyway, and the cube moved by 7 covers 7..8 in z.
    EXPECT_EQ(kNode.ComputeWorldBoundFromVertex(kBound, true), KTS_FALSE);
    EXPECT_EQ(kBound.Max, (CVector3<float>{5, 5, 5}));
    ASSERT_EQ(kNode.ComputeWorldBoundFromVertex(kBound, false), KTS_OK);
    ExpectBound(kBound, {0, 0, 7}, {1, 1, 8});
    EXPECT_EQ(kNode.m_nUpdateWorldXYZCalls, 1);
    ASSERT_EQ(kNode.ComputeWorldBoundFromVertex(kBound, false), KTS_OK);
    // The second call reuses the world positions, so the update count stays at one.
    EXPECT_EQ(kNode.m_nUpdateWorldXYZCalls, 1);

    CTestGeometry kEmpty;
    // A node without data is not an error here; it gives a bound of zero size at the origin.
    ASSERT_EQ(kEmpty.ComputeWorldBoundFromVertex(kBound, true), KTS_OK);
    ExpectBound(kBound, {0, 0, 0}, {0, 0, 0});
}

TEST(GeometryWorldBound, MergeBoxCornersSpansBothSets)
{
    CVector3<float> akFirst[8];
    CVector3<float> akSecond[8];
    // The first set covers 0..7 in x and -7..0 in y, the second -10..-3 in z. The union therefore
    // reaches from (0, -7, -10) to (7, 0, 0).
    for (int i = 0; i < 8; ++i) {
        akFirst[i] = {float(i), -float(i), 0};
        akSecond[i] = {0, 0, float(i) - 10};
    }
    CVector3<float> akOut[8];
    KT::MergeBoxCorners(akFirst, akSecond, akOut);
    KT::CBound kBound;
    // The merged corners are compared through their bound, so their order in the array does not
    // matter.
    kBound.FromPoints(8, akOut);
    ExpectBound(kBound, {0, -7, -10}, {7, 0, 0});
}

} // namespace
