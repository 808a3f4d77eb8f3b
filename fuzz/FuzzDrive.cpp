/*
 * Sets up a temporary folder as the root of the Windows drives and moves file contents in and out
 * of it by mapped paths. UseFuzzDrive comes before the other functions, since it tells the
 * platform layer where that root is.
 */
#include "FuzzDrive.h"

#include "win32/FileApi.h"
#include "win32/PathMapper.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzz {

namespace {

// Empty until the root has been made, which is how a repeated UseFuzzDrive knows to return early.
std::string g_strRoot;

void RemoveRoot()
{
    // With an error code, a failed removal does not throw out of the exit handler.
    std::error_code kError;
    std::filesystem::remove_all(g_strRoot, kError);
}

} // namespace

void UseFuzzDrive()
{
    if (!g_strRoot.empty())
        return;
    // mkdtemp overwrites the six X characters in place, so it needs a writable string.
    std::string strTemplate = (std::filesystem::temp_directory_path() / "qvgoz-fuzz-XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()))
        std::abort();
    g_strRoot = strTemplate;
    std::filesystem::create_directory(g_strRoot + "/C");
    ::setenv(win32::kDriveRootSetting, g_strRoot.c_str(), 1);
    std::atexit(&RemoveRoot);
}

void WriteDriveFile(const std::wstring& strPath, const uint8_t* pData, size_t nSize)
{
    const std::filesystem::path kNative = win32::MapPath(strPath);
    std::error_code kError;
    std::filesystem::create_directories(kNative.parent_path(), kError);
    // Truncating keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream kFile(kNative, std::ios::binary | std::ios::trunc);
    kFile.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
}

void WriteDriveFile(const std::wstring& strPath, const std::string& strText)
{
    WriteDriveFile(strPath, reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

std::string ReadDriveFile(const std::wstring& strPath)
{
    std::ifstream kFile(win32::MapPath(strPath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
}

std::wstring FullPath(const std::wstring& strPath)
{
    std::vector<wchar_t> kBuffer(strPath.size() + MAX_PATH);
    const DWORD nLength =
        GetFullPathNameW(strPath.c_str(), static_cast<DWORD>(kBuffer.size()), kBuffer.data(), nullptr);
    // When the buffer is too small, the call returns the size it needs, so a length not below the
    // buffer's size counts as failure, like 0.
    return nLength > 0 && nLength < kBuffer.size() ? std::wstring(kBuffer.data(), nLength) : std::wstring();
}

} // namespace fuzz
