// The world bound of a geometry node: static from its first data object's bound, dynamic
// from its world positions, its dynamic bounding boxes or kept as it is.

#include "framework/Geometry.h"

#include "KTFramework/BoxCorners.h"

#include <algorithm>

namespace KT {

namespace {

// Changes the corners in place. D3DXVec3TransformCoord treats each as a point, so the matrix's
// translation applies, and divides the result by w.
void TransformCorners(CVector3<float> (&akCorners)[8], const D3DXMATRIX& kMatrix)
{
    for (CVector3<float>& kCorner : akCorners) {
        const D3DXVECTOR3 kIn{kCorner.x, kCorner.y, kCorner.z};
        D3DXVECTOR3 kOut;
        D3DXVec3TransformCoord(&kOut, &kIn, &kMatrix);
        kCorner = {kOut.x, kOut.y, kOut.z};
    }
}

} // namespace

void MergeBoxCorners(const CVector3<float> (&akFirst)[8], const CVector3<float> (&akSecond)[8],
                     CVector3<float> (&akOut)[8])
{
    // Starting from a real corner instead of zero keeps the origin out of a box that lies away
    // from it.
    CVector3<float> kMin = akFirst[0];
    CVector3<float> kMax = akFirst[0];
    for (const auto* pSet : {&akFirst, &akSecond}) {
        for (const CVector3<float>& p : *pSet) {
            kMin = {p.x < kMin.x ? p.x : kMin.x, p.y < kMin.y ? p.y : kMin.y, p.z < kMin.z ? p.z : kMin.z};
            kMax = {p.x > kMax.x ? p.x : kMax.x, p.y > kMax.y ? p.y : kMax.y, p.z > kMax.z ? p.z : kMax.z};
        }
    }
    // Both inputs have been read completely by now, so akOut may be one of them; ComputeBoxesBound
    // relies on that. Boxes spanning x 0 to 1 and 3 to 4 merge into one spanning 0 to 4.
    const CVector3<float> akBox[8] = {
        {kMin.x, kMin.y, kMin.z}, {kMin.x, kMax.y, kMin.z}, {kMax.x, kMax.y, kMin.z}, {kMax.x, kMin.y, kMin.z},
        {kMin.x, kMin.y, kMax.z}, {kMin.x, kMax.y, kMax.z}, {kMax.x, kMax.y, kMax.z}, {kMax.x, kMin.y, kMax.z},
    };
    std::copy(std::begin(akBox), std::end(akBox), akOut);
}

// Tries at most twice and does not report failure: if the flag is still clear, callers go on with
// the positions at hand.
void CGeometry::MakeWorldXYZCurrent()
{
    for (int nTry = 0; nTry < 2 && !WorldXYZUpdated; ++nTry)
        UpdateWorldXYZ(false);
}

// Needs at least one box, since akRunning is first filled inside the loop; GetWorldBoundingBox
// checks for an empty list beforehand.
Result CGeometry::ComputeBoxesBound(CBound& kBound) const
{
    CVector3<float> akRunning[8];
    bool bFirst = true;
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes) {
        // A dynamic_cast of null gives null, so the test below covers a missing box as well as one
        // that has no corners to offer.
        const auto* pCorners = dynamic_cast<const IBoxCorners*>(kBox.Box.Get());
        if (!pCorners || !kBox.TransformBy)
            return KTE_INVALIDDATA;
        CVector3<float> akCorners[8];
        pCorners->GetCornerPoints(akCorners);
        TransformCorners(akCorners, kBox.TransformBy->WorldMatrix);
        if (bFirst)
            std::copy(std::begin(akCorners), std::end(akCorners), akRunning);
        else
            MergeBoxCorners(akRunning, akCorners, akRunning);
        bFirst = false;
    }
    kBound.FromPoints(8, akRunning);
    return KTS_OK;
}

Result CGeometry::GetWorldBoundingBox()
{
    if (IsDynamic) {
        // For a dynamic node the first matching rule wins: visible and active with BoundFromVertex
        // uses the positions, BoundHeld keeps the old bound, and BoundFromData drops through to
        // the static path below.
        if (!IsHide && IsActive() && BoundFromVertex) {
            MakeWorldXYZCurrent();
            WorldBound.FromPoints(WorldXYZ.GetCount(), WorldXYZ.GetData());
            return KTS_OK;
        }
        if (BoundHeld)
            return KTS_OK;
        if (!BoundFromData) {
            if (DynamicBoundingBoxes.empty())
                return KTS_OK;
            // Computed in a local, so a failure leaves WorldBound unchanged.
            CBound kBound;
            KT_RETURN_IF_FAILED(ComputeBoxesBound(kBound));
            WorldBound = kBound;
            return KTS_OK;
        }
    }
    const CGeometryData* pData = GetFirstData();
    if (!pData)
        return KTE_INVALIDDATA;
    // Transforms the stored bound without looking at the points, so pData's Bound must already be
    // current.
    WorldBound = pData->Bound.Transform(WorldMatrix);
    return KTS_OK;
}

// Works for static and dynamic nodes alike and leaves WorldBound alone. On KTS_FALSE kBound has
// not been written, so callers must tell it from KTS_OK.
Result CGeometry::ComputeWorldBoundFromVertex(CBound& kBound, bool bSkipHidden)
{
    if (bSkipHidden && IsHide)
        return KTS_FALSE;
    MakeWorldXYZCurrent();
    kBound.FromPoints(WorldXYZ.GetCount(), WorldXYZ.GetData());
    return KTS_OK;
}

} // namespace KT
