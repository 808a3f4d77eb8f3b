#pragma once

// The UDIM tile text under which ZBrush returns a material's images.

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <string>

namespace QV {
class IQueryService;
}

// Largest magnitude of a UV coordinate or tile index the tile formula takes, so
// that the tile number stays far inside 32 bits.
inline constexpr float kMaxTileCoordinate = 1.0e8f;

// The tile of material strMaterial of pMesh as decimal text (a "-" before a negative
// tile) in strTile, which is emptied first: the tile of the first UV point of the
// material's first UV list (ComputeTileNumber), with bTileOffset shifted by the
// material's tile index, with bSingle fixed at 1001 (plus the index). The query's
// codes; KTE_FAIL when the material has no UV point; KTE_INVALIDDATA when the point is
// NaN, infinite or larger in magnitude than kMaxTileCoordinate, or the index is.
KT::Result GetReturnedTile(QV::IQueryService& kQuery, KT::CHandle* pMesh, const std::wstring& strMaterial,
                           bool bTileOffset, bool bSingle, std::wstring& strTile);
