// Picking on a triangle mesh: the choice of corners and space, and the casts.

#include "framework/TriMesh.h"

#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"

#include <algorithm>

namespace KT {

// What a cast needs from the mesh. The pointers lead into the mesh's own buffers, so a setup is
// valid only until these change. The two matrices are filled only when local is true.
struct CTriMesh::CastSetup
{
    const uint32_t* indices = nullptr;
    const CVector3<float>* positions = nullptr;
    uint32_t count = 0;
    // The ray goes into local space and the hits come back.
    bool local = false;
    D3DXMATRIX world;
    D3DXMATRIX inverse;

    CVector3<float> ToLocal(const CVector3<float>& p) const { return Transform(p, inverse); }

    static CVector3<float> Transform(const CVector3<float>& p, const D3DXMATRIX& m)
    {
        const D3DXVECTOR3 kIn{p.x, p.y, p.z};
        D3DXVECTOR3 kOut;
        // This treats the input as a point: translation applies and the result is divided by w. A
        // direction must not go through it; the casts transform the origin and the tip and
        // subtract.
        D3DXVec3TransformCoord(&kOut, &kIn, &m);
        return {kOut.x, kOut.y, kOut.z};
    }

    // A local hit to world space: the point by the world matrix, the normal by its
    // inverse transpose, normalised; the distance from the world origin.
    void ToWorld(CVector3<float>& kPoint, CVector3<float>& kNormal, float& fDistance,
                 const CVector3<float>& kWorldOrigin) const
    {
        kPoint = Transform(kPoint, world);
        const CVector3<float> n = kNormal;
        const auto& a = inverse;
        // The normal is multiplied by the rows of the inverse, which is the inverse transpose.
        // With x scaled by 2 the inverse holds 0.5, so (1,1,0) becomes (0.5,1,0) before
        // normalising and stays perpendicular to the stretched surface.
        kNormal = {n.x * a(0, 0) + n.y * a(0, 1) + n.z * a(0, 2), n.x * a(1, 0) + n.y * a(1, 1) + n.z * a(1, 2),
                   n.x * a(2, 0) + n.y * a(2, 1) + n.z * a(2, 2)};
        kNormal.Normalize();
        CVector3<float> d{kPoint.x - kWorldOrigin.x, kPoint.y - kWorldOrigin.y, kPoint.z - kWorldOrigin.z};
        fDistance = d.Normalize();
    }
};

// Chooses the positions and the space of a cast. Data positions are used as they are, with the ray
// taken in their space. Otherwise WorldXYZ is used, and the ray is moved into local space if those
// positions are not in world space. False means that there is nothing to cast against.
bool CTriMesh::PrepareCast(bool bUseDataPositions, CastSetup& kSetup)
{
    const CGeometryData* pFirst = GetFirstData();
    // The kind is tested before the cast below, as the first data object may be of another class.
    if (!IsKindOf(pFirst, g_kCTriMeshDataInfo))
        return false;
    const auto* pData = static_cast<const CTriMeshData*>(pFirst);
    // Has to run before the position buffer is examined, because the update writes WorldXYZ.
    if (!bUseDataPositions && IsDynamic && !WorldXYZUpdated)
        UpdateWorldXYZ(false);
    const CBuffer<CVector3<float>>& kPositions = bUseDataPositions ? pData->XYZ : WorldXYZ;
    const uint64_t nCorners = 3 * static_cast<uint64_t>(pData->TriangleQuantity);
    // Tests the corners of all triangles on each cast, since the intersection routines receive
    // bare pointers and no position count.
    if (!kPositions.GetData() || !IndicesInRange(pData->XYZTriIndex, nCorners, kPositions.GetCount()))
        return false;
    kSetup.indices = pData->XYZTriIndex.GetData();
    kSetup.positions = kPositions.GetData();
    kSetup.count = pData->TriangleQuantity;
    // True only for a mesh that is not dynamic and whose WorldXYZ is not marked as updated.
    kSetup.local = !bUseDataPositions && !IsDynamic && !WorldXYZUpdated;
    if (kSetup.local) {
        kSetup.world = WorldMatrix;
        // A world matrix without an inverse, such as one with a zero scale, makes the cast report
        // no hit.
        if (!D3DXMatrixInverse(&kSetup.inverse, nullptr, &kSetup.world))
            return false;
    }
    return true;
}

// Appends its hits to kHits and leaves the entries already there alone. The result tells whether
// this call added any.
bool CTriMesh::IntersectRayAll(const Ray& kRay, bool bTwoSided, bool bUnused, const FaceRanges& kExcluded,
                               std::vector<RayHit>& kHits)
{
    static_cast<void>(bUnused);
    CastSetup kSetup;
    if (!PrepareCast(false, kSetup))
        return false;
    CVector3<float> kOrigin = kRay.Origin;
    CVector3<float> kDirection = kRay.Direction;
    if (kSetup.local) {
        kOrigin = kSetup.ToLocal(kRay.Origin);
        // Subtracting two transformed points cancels the translation and leaves rotation and
        // scale. Under a world scale of 2 the direction (1,0,0) becomes (0.5,0,0).
        const CVector3<float> kTip = kSetup.ToLocal(
            {kRay.Origin.x + kRay.Direction.x, kRay.Origin.y + kRay.Direction.y, kRay.Origin.z + kRay.Direction.z});
        kDirection = {kTip.x - kOrigin.x, kTip.y - kOrigin.y, kTip.z - kOrigin.z};
    }
    const size_t nBefore = kHits.size();
    IntersectTrianglesAll(kOrigin, kDirection, bTwoSided, kSetup.indices, kSetup.positions, kSetup.count, kExcluded,
                          kHits);
    // Starts at nBefore: earlier entries belong to the caller and must not be transformed again.
    if (kSetup.local)
        for (size_t i = nBefore; i < kHits.size(); ++i)
            kSetup.ToWorld(kHits[i].Point, kHits[i].Normal, kHits[i].Distance, kRay.Origin);
    return kHits.size() > nBefore;
}

// The ray is an in-out argument. On a local cast its TMax is updated only after a hit, and its
// origin and direction stay in world space.
bool CTriMesh::IntersectRayNearest(Ray& kRay, bool bTwoSided, bool bUseDataPositions, const FaceRanges& kExcluded,
                                   RayHit& kHit)
{
    CastSetup kSetup;
    if (!PrepareCast(bUseDataPositions, kSetup))
        return false;
    if (!kSetup.local)
        return IntersectTrianglesParallel(kRay, kSetup.indices, kSetup.positions, kSetup.count, bTwoSided, kExcluded,
                                          kHit);
    // The copy keeps the caller's other ray fields, such as TMax, while origin and direction are
    // replaced.
    Ray kLocal = kRay;
    kLocal.Origin = kSetup.ToLocal(kRay.Origin);
    const CVector3<float> kTip = kSetup.ToLocal(
        {kRay.Origin.x + kRay.Direction.x, kRay.Origin.y + kRay.Direction.y, kRay.Origin.z + kRay.Direction.z});
    // Not normalised on purpose of the range: under an affine matrix, origin + t * direction names
    // the same point for the same t in both spaces, so TMax goes over and back without rescaling.
    kLocal.Direction = {kTip.x - kLocal.Origin.x, kTip.y - kLocal.Origin.y, kTip.z - kLocal.Origin.z};
    if (!IntersectTrianglesParallel(kLocal, kSetup.indices, kSetup.positions, kSetup.count, bTwoSided, kExcluded, kHit))
        return false;
    kRay.TMax = kLocal.TMax;
    kSetup.ToWorld(kHit.Point, kHit.Normal, kHit.Distance, kRay.Origin);
    return true;
}

// Returns its hit through separate arguments and takes no excluded faces. The outputs are brought
// to world space only after a hit on a local cast.
bool CTriMesh::IntersectRayNearestSerial(const CVector3<float>& kOrigin, const CVector3<float>& kDirection,
                                         bool bTwoSided, uint32_t& nTriangle, float& fDistance, CVector3<float>& kPoint,
                                         CVector3<float>& kNormal, bool bUseDataPositions)
{
    CastSetup kSetup;
    if (!PrepareCast(bUseDataPositions, kSetup))
        return false;
    CVector3<float> kCastOrigin = kOrigin;
    CVector3<float> kCastDirection = kDirection;
    if (kSetup.local) {
        kCastOrigin = kSetup.ToLocal(kOrigin);
        const CVector3<float> kTip =
            kSetup.ToLocal({kOrigin.x + kDirection.x, kOrigin.y + kDirection.y, kOrigin.z + kDirection.z});
        kCastDirection = {kTip.x - kCastOrigin.x, kTip.y - kCastOrigin.y, kTip.z - kCastOrigin.z};
        // Here the local direction is normalised, so the distance found is in local units; ToWorld
        // replaces it with the world distance.
        kCastDirection.Normalize();
    }
    if (!IntersectTrianglesNearest(kCastOrigin, kCastDirection, bTwoSided, kSetup.indices, kSetup.positions,
                                   kSetup.count, nTriangle, fDistance, kPoint, kNormal))
        return false;
    if (kSetup.local)
        kSetup.ToWorld(kPoint, kNormal, fDistance, kOrigin);
    return true;
}

} // namespace KT
