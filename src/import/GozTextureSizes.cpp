/*
 * Reads a list of texture sizes from a profile file and measures the texture of a material
 * channel. ReadTextureSizes fetches its numbers through ReadProfileInt and keeps those in range;
 * GetMaxTextureSize is independent of both and asks the host's query service. Sizes go into the
 * caller's arguments, which are appended to or widened, not reset.
 */
#include "import/GozTextureSizes.h"

#include "Quorvane/QueryService.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"
#include "foundation/Profile.h"

#include <algorithm>

namespace {

const wchar_t kSection[] = L"GoZTextureSize";

} // namespace

void ReadProfileInt(int32_t& nFailed, KT::CProfile& kProfile, const std::wstring& strSection,
                    const std::wstring& strKey, uint64_t& nValue)
{
    nFailed = KTOK(kProfile.GetUInt64Value(nValue, strSection, strKey, 0)) ? 0 : 1;
}

KT::Result ReadTextureSizes(const std::wstring& strHostDataFolder, KT::CArrayList<int32_t>& kSizes)
{
    return KT::Guarded([&]() -> KT::Result {
        if (strHostDataFolder.empty())
            return KTS_OK;
        KT::CProfile kProfile;
        const KT::Result r = kProfile.Load(strHostDataFolder + L"QVGoZBrush\\GoZTextureSize.ini", true);
        if (r == KTE_FILENOTFOUND)
            return KTS_OK;
        if (!KTOK(r))
            return KTE_INVALIDDATA;
        int32_t nFailed = 0;
        uint64_t nCount = 0;
        ReadProfileInt(nFailed, kProfile, kSection, L"Count", nCount);
        // Bounds the loop whatever the file says: a Count of 1000 reads Size0 to Size63.
        nCount = std::min(nCount, kMaxTextureSizeCount);
        for (uint64_t i = 0; i < nCount; ++i) {
            uint64_t nSize = 0;
            ReadProfileInt(nFailed, kProfile, kSection, L"Size" + std::to_wstring(i), nSize);
            // A missing key reads as 0 and is skipped here. The upper bound also keeps the
            // narrowing to int32_t lossless.
            if (nSize >= 1 && nSize <= kMaxTextureSide)
                KT_RETURN_IF_FAILED(kSizes.Add(static_cast<int32_t>(nSize)));
        }
        return KTS_OK;
    });
}

KT::Result GetMaxTextureSize(QV::IQueryService& kQuery, const KT::CArrayList<KT::CHandle*>& kMaterials,
                             uint64_t& nWidth, uint64_t& nHeight, int32_t nChannel)
{
    if (kMaterials.IsEmpty())
        return KTS_OK;
    KT::CHandle* pTexture = nullptr;
    int32_t nValue = 0;
    const KT::Result r = kQuery.GetMaterialChannels(kMaterials[0], nChannel, pTexture, nValue, false);
    // Adopted before the result is checked, so a reference handed out by a failing call is
    // released too.
    const CRefPtr<KT::CHandle> pHeld = AdoptRef(pTexture);
    KT_RETURN_IF_FAILED(r);
    if (!pHeld)
        return KTS_OK;
    uint64_t nTextureWidth = 0, nTextureHeight = 0;
    KT_RETURN_IF_FAILED(kQuery.GetTextureSize(pHeld.Get(), nTextureWidth, nTextureHeight));
    // Each side grows by itself: 1024 x 4096 widened by a 2048 x 2048 texture gives 2048 x 4096.
    nWidth = std::max(nWidth, nTextureWidth);
    nHeight = std::max(nHeight, nTextureHeight);
    return KTS_OK;
}
