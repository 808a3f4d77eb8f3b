#pragma once

// The texture sizes offered for returned images: "GoZTextureSize.ini" in the host's
// data folder Q, Q + "QVGoZBrush\GoZTextureSize.ini", section "GoZTextureSize", key
// "Count" and keys "Size0", "Size1", ... (decimal). The plug-in never writes the file.

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace KT {
class CProfile;
}
namespace QV {
class IQueryService;
}

// At most this many sizes are read, and sizes outside 1..kMaxTextureSide are skipped.
inline constexpr uint64_t kMaxTextureSizeCount = 64;
inline constexpr uint64_t kMaxTextureSide = 16384;

// The key's value as an unsigned number in nValue (0 when the key is missing or does
// not start with a number); nFailed is 1 when the read failed, else 0.
void ReadProfileInt(int32_t& nFailed, KT::CProfile& kProfile, const std::wstring& strSection,
                    const std::wstring& strKey, uint64_t& nValue);

// Appends the sizes of the file below strHostDataFolder (ending in a separator), in
// key order. A missing file, or an empty folder, gives no sizes and KTS_OK.
// KTE_INVALIDDATA when the file is there but cannot be read; KTE_OUTOFMEMORY.
KT::Result ReadTextureSizes(const std::wstring& strHostDataFolder, KT::CArrayList<int32_t>& kSizes);

// Widens nWidth and nHeight to the size of the texture of channel nChannel of the
// first material of kMaterials (none: unchanged); the texture's reference is released.
// The query's codes.
KT::Result GetMaxTextureSize(QV::IQueryService& kQuery, const KT::CArrayList<KT::CHandle*>& kMaterials,
                             uint64_t& nWidth, uint64_t& nHeight, int32_t nChannel);
