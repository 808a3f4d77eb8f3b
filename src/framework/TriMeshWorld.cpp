// The world positions and normals of a triangle mesh: refilled by the data update,
// brought to world space lazily, at most once per refill, under the node's two mutexes.

#include "framework/TriMesh.h"

#include "framework/ClassRecords.h"
#include "framework/VertexNormals.h"

#include <algorithm>
#include <cmath>

namespace KT {

namespace {

// The normal matrix of the upper 3x3 of m for row vectors: the cofactor matrix times the
// reciprocal of the determinant (single precision), so that n' = n * N is n times the
// inverse transpose. The zero matrix when the 3x3 part is singular relative to its scale
// (|det| below 1e-5 times the cube of its largest absolute row sum).
void MakeWorldNormalMatrix(const D3DXMATRIX& m, float (&n)[3][3])
{
    const float fDet = m(0, 0) * (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) +
                       m(0, 1) * (m(2, 0) * m(1, 2) - m(2, 2) * m(1, 0)) +
                       m(0, 2) * (m(2, 1) * m(1, 0) - m(1, 1) * m(2, 0));
    float fNorm = 0.0f;
    for (int r = 0; r < 3; ++r)
        fNorm = std::max(fNorm, std::fabs(m(r, 0)) + std::fabs(m(r, 1)) + std::fabs(m(r, 2)));
    const double fLimit = 1e-5 * static_cast<double>(fNorm) * fNorm * fNorm;
    if (!(std::fabs(static_cast<double>(fDet)) >= fLimit) || fDet == 0.0f) {
        for (auto& afRow : n)
            std::fill(std::begin(afRow), std::end(afRow), 0.0f);
        return;
    }
    const float fInverse = 1.0f / fDet;
    n[0][0] = (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * fInverse;
    n[0][1] = (m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * fInverse;
    n[0][2] = (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * fInverse;
    n[1][0] = (m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * fInverse;
    n[1][1] = (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * fInverse;
    n[1][2] = (m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * fInverse;
    n[2][0] = (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * fInverse;
    n[2][1] = (m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * fInverse;
    n[2][2] = (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * fInverse;
}

// kTarget = kSource's elements (kTarget resized only when the count differs); an empty
// source empties the target. KTE_OUTOFMEMORY.
Result Refill(CBuffer<CVector3<float>>& kTarget, const CBuffer<CVector3<float>>& kSource)
{
    if (kSource.IsEmpty()) {
        kTarget.Clear();
        return KTS_OK;
    }
    const Result r = kTarget.Set(kSource.GetCount(), kSource.GetData());
    return KTOK(r) ? KTS_OK : r;
}

} // namespace

Result CTriMesh::DoUpdateData(KTTime nTime)
{
    Updaters.clear();
    NormalUpdated = false;
    WorldXYZUpdated = false;
    UpdatersUpdated = false;
    const CGeometryData* pData = GetFirstData();
    if (!pData)
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(Refill(WorldXYZ, pData->XYZ));
    KT_RETURN_IF_FAILED(Refill(WorldNormal, pData->Normal));
    KT_RETURN_IF_FAILED(CGeometry::DoUpdateData(nTime));
    WorldDataFilled = !WorldXYZ.IsEmpty();
    return KTS_OK;
}

void CTriMesh::UpdateWorldXYZ(bool bUpdatersOnly)
{
    if (WorldXYZUpdated.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> kLock(WorldXYZMutex);
    if (WorldXYZUpdated.load(std::memory_order_acquire))
        return;
    if (!UpdatersUpdated.load(std::memory_order_acquire)) {
        for (const auto& fnUpdater : Updaters) {
            if (!fnUpdater)
                continue;
            try {
                fnUpdater();
            } catch (...) {
                // An updater's failure is its own; the positions are still brought up to date.
            }
        }
        UpdatersUpdated.store(true, std::memory_order_release);
    }
    if (bUpdatersOnly)
        return;
    for (uint64_t i = 0; i < WorldXYZ.GetCount(); ++i) {
        const D3DXVECTOR3 kIn{WorldXYZ[i].x, WorldXYZ[i].y, WorldXYZ[i].z};
        D3DXVECTOR3 kOut;
        D3DXVec3TransformCoord(&kOut, &kIn, &WorldMatrix);
        WorldXYZ[i] = {kOut.x, kOut.y, kOut.z};
    }
    WorldXYZUpdated.store(true, std::memory_order_release);
}

void CTriMesh::UpdateWorldNormal()
{
    if (!WorldNormal.GetData() || NormalUpdated.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> kLock(WorldNormalMutex);
    if (NormalUpdated.load(std::memory_order_acquire))
        return;
    UpdateWorldXYZ(false);
    bool bComputed = false;
    if (ReCalculateNormal) {
        const CGeometryData* pFirst = GetFirstData();
        if (IsKindOf(pFirst, g_kCTriMeshDataInfo)) {
            const auto* pData = static_cast<const CTriMeshData*>(pFirst);
            bComputed =
                KTOK(KT::ComputeVertexNormals(WorldXYZ, WorldNormal, pData->XYZTriIndex, pData->NormalTriIndex));
        }
        ReCalculateNormal = false;
    }
    if (!bComputed) {
        float n[3][3];
        MakeWorldNormalMatrix(WorldMatrix, n);
        for (uint64_t i = 0; i < WorldNormal.GetCount(); ++i) {
            const CVector3<float> v = WorldNormal[i];
            WorldNormal[i] = {v.x * n[0][0] + v.y * n[1][0] + v.z * n[2][0],
                              v.x * n[0][1] + v.y * n[1][1] + v.z * n[2][1],
                              v.x * n[0][2] + v.y * n[1][2] + v.z * n[2][2]};
        }
    }
    NormalUpdated.store(true, std::memory_order_release);
}

} // namespace KT
