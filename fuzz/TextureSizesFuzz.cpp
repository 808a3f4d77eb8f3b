// "GoZTextureSize.ini" over any bytes: the sizes read are at most kMaxTextureSizeCount,
// each within 1..kMaxTextureSide, and a file that is there never reads as a failure
// other than KTE_INVALIDDATA.

#include "FuzzDrive.h"

#include "import/GozTextureSizes.h"

#include <cstdlib>

namespace {

const wchar_t kHostDataFolder[] = L"C:\\Users\\Public\\Documents\\Figmora\\";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::WriteDriveFile(std::wstring(kHostDataFolder) + L"QVGoZBrush\\GoZTextureSize.ini", pData, nSize);
    KT::CArrayList<int32_t> kSizes;
    const KT::Result r = ReadTextureSizes(kHostDataFolder, kSizes);
    if (r != KTS_OK && r != KTE_INVALIDDATA)
        std::abort();
    if (kSizes.GetCount() > kMaxTextureSizeCount)
        std::abort();
    for (const int32_t nSize : kSizes)
        if (nSize < 1 || static_cast<uint64_t>(nSize) > kMaxTextureSide)
            std::abort();
    return 0;
}
