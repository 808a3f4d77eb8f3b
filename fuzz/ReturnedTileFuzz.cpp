// The returned tile of a material from any UV point and tile index: the input's bytes
// are u, v (floats), the tile index (int32) and a flag byte (tile offset, single tile,
// no UV point). A point or index beyond kMaxTileCoordinate, or not finite, is refused
// with KTE_INVALIDDATA and an empty tile; any other is a decimal tile, 1001 plus the
// index (when offset) for a single tile.

#include "FuzzDrive.h"
#include "FuzzHost.h"

#include "import/GozReturnTile.h"

#include "host/HostMaterial.h"
#include "host/HostObject.h"
#include "host/StandinHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace {

const wchar_t kMaterial[] = L"Chair_Mat";

// Made once and kept to the end: Qt's own clean-up at exit runs before static
// destructors would.
standin::CStandinHost* g_pHost = nullptr;
standin::CHostObject* g_pObject = nullptr;

template <typename T>
T Take(const uint8_t*& pData, size_t& nSize)
{
    T value{};
    const size_t nTaken = std::min(sizeof(T), nSize);
    std::memcpy(&value, pData, nTaken);
    pData += nTaken;
    nSize -= nTaken;
    return value;
}

bool IsTileValue(float f)
{
    return std::isfinite(f) && std::fabs(f) <= kMaxTileCoordinate;
}

bool IsDecimal(const std::wstring& strText)
{
    const size_t nStart = !strText.empty() && strText[0] == L'-' ? 1 : 0;
    if (strText.size() == nStart)
        return false;
    for (size_t i = nStart; i < strText.size(); ++i)
        if (!std::iswdigit(strText[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pHost = fuzz::StartFuzzHost(pArgc, pArgv);
    g_pObject = g_pHost->GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    g_pObject->m_kMaterials.push_back(new standin::CHostMaterial(kMaterial));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const float fU = Take<float>(pData, nSize);
    const float fV = Take<float>(pData, nSize);
    const int32_t nIndex = Take<int32_t>(pData, nSize);
    const uint8_t nFlags = Take<uint8_t>(pData, nSize);
    const bool bTileOffset = nFlags & 1;
    const bool bSingle = nFlags & 2;
    const bool bNoPoint = nFlags & 4;

    standin::CHostMaterial* pMaterial = g_pObject->m_kMaterials[0].Get();
    pMaterial->m_kUvIslands.clear();
    if (!bNoPoint)
        pMaterial->m_kUvIslands = {{{fU, fV, 0.0f}}};
    pMaterial->m_nTileIndex = nIndex;

    std::wstring strTile = L"old";
    const KT::Result r = GetReturnedTile(*g_pHost->Query(), g_pObject, kMaterial, bTileOffset, bSingle, strTile);
    const bool bValid = IsTileValue(fU) && IsTileValue(fV) &&
                        (!bTileOffset || std::abs(static_cast<int64_t>(nIndex)) <= int64_t(kMaxTileCoordinate));
    const KT::Result rExpected = bNoPoint ? KTE_FAIL : bValid ? KTS_OK : KTE_INVALIDDATA;
    if (r != rExpected)
        std::abort();
    if (r != KTS_OK ? !strTile.empty() : !IsDecimal(strTile))
        std::abort();
    if (r == KTS_OK && bSingle && strTile != std::to_wstring(1001 + (bTileOffset ? nIndex : 0)))
        std::abort();
    g_pHost->GetLog().Clear();
    return 0;
}
