// ReadGoZVersionJson over any bytes as the package's "version.json".

#include "FuzzDrive.h"

#include "plugin/GoZVersionInfo.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::wstring strPath = L"C:\\Package\\version.json";
    fuzz::WriteDriveFile(strPath, pData, nSize);
    GoZVersionInfo kInfo;
    // A package cannot be newer than itself, so whatever versions the file held, comparing the
    // parsed info with itself must give false; a failed read skips the comparison.
    if (KTOK(ReadGoZVersionJson(strPath, kInfo)) && IsNewerGoZPackage(kInfo, kInfo))
        std::abort();
    return 0;
}
