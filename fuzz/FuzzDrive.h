#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A drive root of the fuzz target's own: a fresh folder in the temporary folder
// (TMPDIR) holding drive C:, made on first use and removed when the process ends
// normally. Windows paths of the product map into it.
namespace fuzz {

// Makes the drive root (once) and points the platform layer at it.
void UseFuzzDrive();

// Writes the bytes to the file at the Windows path, creating its folders. The product
// under test reads it through the platform layer.
void WriteDriveFile(const std::wstring& strPath, const uint8_t* pData, size_t nSize);
void WriteDriveFile(const std::wstring& strPath, const std::string& strText);

// The file's bytes, empty when it cannot be read.
std::string ReadDriveFile(const std::wstring& strPath);

// The Windows path made absolute and normalised as the platform layer does it; empty
// when it cannot be.
std::wstring FullPath(const std::wstring& strPath);

} // namespace fuzz
