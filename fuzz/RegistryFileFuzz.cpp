// The registry text file over any bytes, then ZBrush discovery over the registry it
// gave. A registry the file gave and that saves must load again from what it saved
// and save the same text.

#include "FuzzDrive.h"

#include "plugin/ZBrushDiscovery.h"

#include "win32/PathMapper.h"
#include "win32/RegistryStore.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string g_strInput;
std::string g_strSaved;

std::string ReadNative(const std::string& strPath)
{
    std::ifstream kFile(strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    fuzz::WriteDriveFile(L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZ_Config.txt",
                         std::string("PATH = \"C:\\Program Files\\Maxon ZBrush 2024\\ZBrush.exe\"\n"));
    g_strInput = win32::MapPath(L"C:\\Registry\\input.ini");
    g_strSaved = win32::MapPath(L"C:\\Registry\\saved.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::WriteDriveFile(L"C:\\Registry\\input.ini", pData, nSize);
    win32::ClearRegistry();
    if (!win32::LoadRegistryFile(g_strInput))
        return 0;

    KT::CArrayList<std::wstring> kLocations;
    KT::CArrayList<std::wstring> kVersions;
    (void)EnumerateZBrushInstallations(kLocations, kVersions);
    std::wstring strLocation;
    std::wstring strTag;
    (void)GetNewestZBrush(strLocation, strTag);
    (void)GetGoZConfiguredZBrush(strLocation, strTag);
    for (const std::wstring& strVersion : kVersions)
        (void)VersionTagYear(NormalizeZBrushVersion(strVersion));

    if (!win32::SaveRegistryFile(g_strSaved))
        return 0;
    const std::string strSaved = ReadNative(g_strSaved);
    if (!win32::LoadRegistryFile(g_strSaved) || !win32::SaveRegistryFile(g_strSaved) ||
        ReadNative(g_strSaved) != strSaved)
        std::abort();
    return 0;
}
