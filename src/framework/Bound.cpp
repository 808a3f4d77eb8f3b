/*
 * Builds axis-aligned boxes from points and derives their centre and radius. Transform sends the
 * eight moved corners back through FromPoints, which ends in UpdateCenterRadius, so the derived
 * fields follow Min and Max. Code that writes Min or Max directly must call UpdateCenterRadius
 * itself.
 */
#include "framework/Bound.h"

#include "d3dx/D3DXMath.h"

#include <cmath>

namespace KT {

void CBound::FromPoints(uint64_t nCount, const CVector3<float>* pPoints)
{
    if (nCount == 0) {
        *this = CBound();
        return;
    }
    // Seeding from the first point, not from zero, keeps the origin out of boxes that do not
    // contain it.
    Min = pPoints[0];
    Max = pPoints[0];
    for (uint64_t i = 1; i < nCount; ++i) {
        const CVector3<float>& p = pPoints[i];
        if (Min.x > p.x)
            Min.x = p.x;
        if (Min.y > p.y)
            Min.y = p.y;
        if (Min.z > p.z)
            Min.z = p.z;
        if (Max.x < p.x)
            Max.x = p.x;
        if (Max.y < p.y)
            Max.y = p.y;
        if (Max.z < p.z)
            Max.z = p.z;
    }
    UpdateCenterRadius();
}

CBound CBound::Transform(const D3DXMATRIX& kMatrix) const
{
    CVector3<float> kCorners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose Max for x, y and z: i = 5 gives (Max.x, Min.y, Max.z).
        const D3DXVECTOR3 kCorner{(i & 1) ? Max.x : Min.x, (i & 2) ? Max.y : Min.y, (i & 4) ? Max.z : Min.z};
        D3DXVECTOR3 kMoved;
        D3DXVec3TransformCoord(&kMoved, &kCorner, &kMatrix);
        kCorners[i] = {kMoved.x, kMoved.y, kMoved.z};
    }
    CBound kResult;
    kResult.FromPoints(8, kCorners);
    return kResult;
}

void CBound::UpdateCenterRadius()
{
    Center = {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f, (Min.z + Max.z) * 0.5f};
    const float dx = Min.x - Center.x;
    const float dy = Min.y - Center.y;
    const float dz = Min.z - Center.z;
    const float fSum = dx * dx + dy * dy + dz * dz;
    Radius = static_cast<float>(std::sqrt(static_cast<double>(fSum)));
}

} // namespace KT
