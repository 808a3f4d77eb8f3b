/*
 * Works out the tile number that appears in the names of a material's returned images, using one
 * UV point and, on request, the material's tile index. Each value is range-checked before it
 * enters the integer arithmetic.
 */
#include "import/GozReturnTile.h"

#include "export/GozTextureExport.h"

#include "Quorvane/QueryService.h"

#include "foundation/Guarded.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsTileCoordinate(float f)
{
    return std::isfinite(f) && std::fabs(f) <= kMaxTileCoordinate;
}

} // namespace

KT::Result GetReturnedTile(QV::IQueryService& kQuery, KT::CHandle* pMesh, const std::wstring& strMaterial,
                           bool bTileOffset, bool bSingle, std::wstring& strTile)
{
    return KT::Guarded([&]() -> KT::Result {
        strTile.clear();
        KT::CHandle* pMaterial = nullptr;
        KT_RETURN_IF_FAILED(kQuery.GetMaterialTexture(pMesh, strMaterial, pMaterial));
        KT::CArrayList<KT::CArrayList<KT::CVector3<float>>> kUvs;
        KT_RETURN_IF_FAILED(kQuery.GetMeshUvRange(pMesh, pMaterial, kUvs));
        if (kUvs.IsEmpty() || kUvs[0].IsEmpty())
            return KTE_FAIL;
        const float fU = kUvs[0][0].x;
        const float fV = kUvs[0][0].y;
        if (!IsTileCoordinate(fU) || !IsTileCoordinate(fV))
            return KTE_INVALIDDATA;
        // Stays 0 unless bTileOffset asks for the index. With bSingle and an index of 2 the result
        // is 1001 + 2, written as "1003".
        int32_t nIndex = 0;
        if (bTileOffset) {
            KT_RETURN_IF_FAILED(kQuery.GetMeshUvData(pMesh, strMaterial, nIndex));
            // Widened to 64 bits first, because the magnitude of the smallest 32-bit integer does
            // not fit in 32 bits.
            if (std::abs(static_cast<int64_t>(nIndex)) > static_cast<int64_t>(kMaxTileCoordinate))
                return KTE_INVALIDDATA;
        }
        // The tile of the point without the index, then the index added.
        strTile = std::to_wstring(ComputeTileNumber(fU, fV, 0, bSingle) + nIndex);
        return KTS_OK;
    });
}
