/*
 * Exercises geometry data in memory: appending points under a transform, sizing vertex maps,
 * cloning and copying. MakeData fills an object from plain point lists, and Read and ExpectNear
 * turn the result back into lists and compare them. Scaled and QuarterTurnAboutZ give transforms
 * whose effect can be worked out by hand, and one test checks the matrix built from such a
 * transform. A render resource that counts its own destruction shows who holds it after a copy.
 */
#include "framework/fixtures/TestObjects.h"

#include "framework/GeometryData.h"
#include "framework/TransformMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using KT::CVector3;

namespace {

using Points = std::vector<CVector3<float>>;

void Fill(KT::CBuffer<CVector3<float>>& kBuffer, const Points& kPoints)
{
    // An empty vector may hand out a null pointer, and the tests below pass null to Set to size a
    // buffer without source data, so an empty list goes through Clear.
    if (kPoints.empty())
        kBuffer.Clear();
    else
        ASSERT_EQ(kBuffer.Set(kPoints.size(), kPoints.data()), KTS_OK);
}

Points Read(const KT::CBuffer<CVector3<float>>& kBuffer)
{
    return Points(kBuffer.GetData(), kBuffer.GetData() + kBuffer.GetCount());
}

void ExpectNear(const Points& kActual, const Points& kExpected)
{
    // Has to stop here on a mismatch, or the loop would index past the end of a shorter expected
    // list.
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (size_t i = 0; i < kActual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(kActual[i].x, kExpected[i].x, 1e-5f);
        EXPECT_NEAR(kActual[i].y, kExpected[i].y, 1e-5f);
        EXPECT_NEAR(kActual[i].z, kExpected[i].z, 1e-5f);
    }
}

KT::CTransform Scaled(float fX, float fY, float fZ, float fSign = 1.0f)
{
    KT::CTransform t;
    t.Sign = fSign;
    t.Scale[0] = fX;
    t.Scale[1] = fY;
    t.Scale[2] = fZ;
    return t;
}

KT::CTransform QuarterTurnAboutZ()
{
    KT::CTransform t;
    // A quaternion in the order x, y, z, w: sine and cosine of 45 degrees give a turn of 90. (1,
    // 2, 3) turns to (-2, 1, 3), and the shift makes it (3, 1, 3).
    t.Rotation = {0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)};
    t.Translation[0] = 5.0f;
    return t;
}

// A data object holding one position (1, 2, 3), one normal and one colour.
CRefPtr<KT::CGeometryData> MakeData(const Points& kXYZ, const Points& kNormal, const Points& kColor)
{
    CRefPtr<KT::CGeometryData> spData = new KT::CGeometryData();
    Fill(spData->XYZ, kXYZ);
    Fill(spData->Normal, kNormal);
    Fill(spData->Color, kColor);
    return spData;
}

TEST(GeometryData, AppendTransformsPositionsAndNormals)
{
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        KT::CTransform transform;
        CVector3<float> normal;
        CVector3<float> expectedPosition; // of (1, 2, 3)
        CVector3<float> expectedNormal;
    };
    // Normals follow the inverse transpose and are normalised again: for the stretch, (s, s, 0)
    // becomes (s/2, s, 0), which has the direction (1, 2, 0) and is divided by sqrt(5). A zero
    // scale factor has no inverse and gives a zero normal. The uniform scales have determinants of
    // about 8e-6 and -1e-6, small but not zero, and must still give unit normals.
    const Case kCases[] = {
        {"identity", KT::CTransform(), {0, 0, 1}, {1, 2, 3}, {0, 0, 1}},
        {"stretch in x", Scaled(2, 1, 1), {s, s, 0}, {2, 2, 3}, {1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f), 0}},
        {"mirror (sign -1)", Scaled(1, 1, 1, -1), {0, 0, 1}, {-1, -2, -3}, {0, 0, -1}},
        {"zero scale factor", Scaled(1, 1, 0), {0, 0, 1}, {1, 2, 0}, {0, 0, 0}},
        {"uniform scale 0.02", Scaled(0.02f, 0.02f, 0.02f), {0, 1, 0}, {0.02f, 0.04f, 0.06f}, {0, 1, 0}},
        {"uniform scale 0.01 mirrored",
         Scaled(0.01f, 0.01f, 0.01f, -1),
         {1, 0, 0},
         {-0.01f, -0.02f, -0.03f},
         {-1, 0, 0}},
        {"quarter turn about z, translated", QuarterTurnAboutZ(), {1, 0, 0}, {3, 1, 3}, {0, 1, 0}},
        {"zero-length normal", Scaled(2, 3, 4), {0, 0, 0}, {2, 6, 12}, {0, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefPtr<KT::CGeometryData> spThis = MakeData({{9, 9, 9}}, {{1, 0, 0}}, {{0.5f, 0.5f, 0.5f}});
        CRefPtr<KT::CGeometryData> spOther = MakeData({{1, 2, 3}}, {c.normal}, {{0.1f, 0.2f, 0.3f}});
        // Cleared first, so that the check below proves that Append sets it.
        spThis->SetModified(false);
        ASSERT_EQ(spThis->Append(spOther.Get(), &c.transform), KTS_OK);
        ExpectNear(Read(spThis->XYZ), {{9, 9, 9}, c.expectedPosition});
        ExpectNear(Read(spThis->Normal), {{1, 0, 0}, c.expectedNormal});
        ExpectNear(Read(spThis->Color), {{0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.3f}});
        EXPECT_TRUE(spThis->IsModified());
    }
}

TEST(GeometryData, AppendWithMissingBuffers)
{
    const KT::CTransform kIdentity;
    // The other object has no normals: this object's normals stay, positions and colours grow.
    CRefPtr<KT::CGeometryData> spThis = MakeData({{1, 1, 1}}, {{0, 1, 0}}, {});
    CRefPtr<KT::CGeometryData> spOther = MakeData({{2, 2, 2}}, {}, {{1, 0, 0}});
    ASSERT_EQ(spThis->Append(spOther.Get(), &kIdentity), KTS_OK);
    EXPECT_EQ(Read(spThis->XYZ), (Points{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(Read(spThis->Normal), (Points{{0, 1, 0}}));
    EXPECT_EQ(Read(spThis->Color), (Points{{1, 0, 0}}));

    // Neither has positions: not a failure, normals still appended.
    CRefPtr<KT::CGeometryData> spEmpty = MakeData({}, {}, {});
    CRefPtr<KT::CGeometryData> spNormals = MakeData({}, {{0, 0, 2}}, {});
    ASSERT_EQ(spEmpty->Append(spNormals.Get(), &kIdentity), KTS_OK);
    EXPECT_TRUE(spEmpty->XYZ.IsEmpty());
    // Normals come out at unit length even under the identity: (0, 0, 2) becomes (0, 0, 1).
    EXPECT_EQ(Read(spEmpty->Normal), (Points{{0, 0, 1}}));

    EXPECT_EQ(spThis->Append(nullptr, &kIdentity), KTE_INVALIDARG);
    EXPECT_EQ(spThis->Append(spOther.Get(), nullptr), KTE_INVALIDARG);
}

TEST(GeometryData, AppendToItselfAndBound)
{
    KT::CTransform kShift;
    kShift.Translation[0] = 10.0f;
    CRefPtr<KT::CGeometryData> spData = MakeData({{0, 0, 0}, {1, 1, 1}}, {{0, 0, 1}}, {});
    spData->UpdateBound();
    // Source and target are the same buffers, so Append has to add the two old points once,
    // without reading points it has just written or storage it gave up by growing.
    ASSERT_EQ(spData->Append(spData.Get(), &kShift), KTS_OK);
    EXPECT_EQ(Read(spData->XYZ), (Points{{0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {11, 1, 1}}));
    EXPECT_EQ(Read(spData->Normal), (Points{{0, 0, 1}, {0, 0, 1}}));
    // Append leaves the bound; UpdateBound covers the appended points.
    EXPECT_EQ(spData->Bound.Max, (CVector3<float>{1, 1, 1}));
    spData->UpdateBound();
    EXPECT_EQ(spData->Bound.Max, (CVector3<float>{11, 1, 1}));
}

TEST(GeometryData, MatrixOfATransformStretchesAlongItsAxes)
{
    // A stretch by 2 along the axes turned a quarter about z stretches y.
    KT::CTransform t = Scaled(2, 1, 1);
    t.ScaleRotation = {0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)};
    t.Translation[2] = 1.0f;
    D3DXMATRIX m;
    KT::MakeMatrixFromTransform(t, m);
    // Listed row by row for row vectors: the translation sits in the last row, so i = 14 is
    // m[3][2] = 1, and the stretch is i = 5, m[1][1] = 2.
    const float afExpected[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i / 4][i % 4], afExpected[i], 1e-6f) << i;
}

TEST(GeometryData, ResetVertexMapsSizesThePresentAttributes)
{
    CRefPtr<KT::CGeometryData> spData = MakeData({{1, 1, 1}}, {}, {{1, 0, 0}});
    // Filled beforehand to show that the reset empties it; the object has no normals.
    ASSERT_EQ(spData->VertexSmoothNormalMap.Set(2, nullptr), KTS_OK);
    ASSERT_EQ(spData->ResetVertexMaps(5), KTS_OK);
    EXPECT_EQ(spData->VertexXYZMap.GetCount(), 5u);
    EXPECT_EQ(spData->VertexColorMap.GetCount(), 5u);
    EXPECT_EQ(spData->VertexXYZMap[4], 0u);
    EXPECT_TRUE(spData->VertexNormalMap.IsEmpty());
    EXPECT_TRUE(spData->VertexSmoothNormalMap.IsEmpty());
    EXPECT_TRUE(spData->VertexSmoothNormalFlag.IsEmpty());
    EXPECT_EQ(spData->ResetVertexMaps(0), KTS_OK);
    EXPECT_TRUE(spData->VertexXYZMap.IsEmpty());

    EXPECT_EQ(spData->ResizeXYZMtlID(), KTS_OK);
    EXPECT_EQ(spData->XYZMtlID.GetCount(), 1u);
    CRefPtr<KT::CGeometryData> spEmpty = new KT::CGeometryData();
    // Without positions there is nothing to size, which is reported as KTS_FALSE instead of
    // KTS_OK.
    EXPECT_EQ(spEmpty->ResizeXYZMtlID(), KTS_FALSE);
}

// Counts destructions in a variable of the caller, held by reference, so that variable has to
// outlive the resource.
class CCountedResource : public KT::CRenderResource
{
public:
    explicit CCountedResource(int& nDeleted) : m_nDeleted(nDeleted) {}
    ~CCountedResource() override { ++m_nDeleted; }

private:
    int& m_nDeleted;
};

TEST(GeometryData, CopiesAndClonesWithoutTheRenderResource)
{
    int nDeleted = 0;
    CRefPtr<KT::CGeometryData> spSource = MakeData({{1, 2, 3}}, {{0, 0, 1}}, {});
    spSource->RenderResource = new CCountedResource(nDeleted);
    ASSERT_EQ(spSource->VertexSmoothNormalFlag.Set(1, nullptr), KTS_OK);
    spSource->UpdateBound();

    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(spSource->Clone(spClone), KTS_OK);
    auto* pClone = static_cast<KT::CGeometryData*>(spClone.Get());
    EXPECT_EQ(pClone->RenderResource, nullptr);
    EXPECT_EQ(Read(pClone->XYZ), Read(spSource->XYZ));
    // The clone needs storage of its own; with shared storage an edit of one object would show in
    // the other.
    EXPECT_NE(pClone->XYZ.GetData(), spSource->XYZ.GetData());
    EXPECT_EQ(pClone->VertexSmoothNormalFlag.GetCount(), 1u);
    EXPECT_EQ(pClone->Bound.Max, spSource->Bound.Max);

    // Has more positions than the source, and colours the source lacks, so CopyTo has to shrink
    // one buffer and empty another.
    CRefPtr<KT::CGeometryData> spTarget = MakeData({{7, 7, 7}, {8, 8, 8}}, {}, {{1, 1, 1}});
    KT::ReplacedList kReplaced;
    ASSERT_EQ(spSource->CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);
    EXPECT_EQ(Read(spTarget->XYZ), Read(spSource->XYZ));
    EXPECT_EQ(Read(spTarget->Normal), Read(spSource->Normal));
    EXPECT_TRUE(spTarget->Color.IsEmpty());
    EXPECT_EQ(spTarget->Bound.Max, spSource->Bound.Max);
    EXPECT_EQ(spTarget->RenderResource, nullptr);

    KTTest::CTestNerith kOtherClass;
    EXPECT_EQ(spSource->CopyTo(&kOtherClass, kReplaced, nullptr), KTE_INVALIDDATA);
    EXPECT_EQ(spSource->CopyTo(nullptr, kReplaced, nullptr), KTE_INVALIDARG);
    EXPECT_FALSE(spSource->IsEqual(spSource.Get()));

    // Clone and target are still alive here, so a count of 1 means that spSource held the last
    // reference to the resource.
    spSource = nullptr;
    EXPECT_EQ(nDeleted, 1);
}

} // namespace
