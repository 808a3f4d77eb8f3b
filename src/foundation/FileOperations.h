#pragma once

#include "foundation/FileAccess.h"
#include "foundation/Result.h"

#include <cstddef>
#include <string>

// File and folder operations over KT::CFileAccess, with its Win32 codes mapped to
// results. Paths are in Windows form; both separators are accepted. Running out of
// memory gives KTE_OUTOFMEMORY (false for the bool answers); nothing throws.

// True when the path names something: one trailing separator is ignored; "X:" tests
// that the drive exists; a path with wildcards is true when anything matches.
bool IsPathExist(std::wstring strPath);

// IsPathExist: files and folders alike.
bool IsFileExist(std::wstring strPath);

// Copies a file. KTS_OK; KTE_ACCESSDENIED when access is denied; KTE_IOFAIL for every
// other failure (the target exists and bOverwrite is false, the source is missing).
KT::Result CopyFile(std::wstring strSource, std::wstring strTarget, bool bOverwrite);

// Copies the source folder with everything below it into the destination as a
// sub-folder of the same name (KT::CFileAccess::CopyFolderRecursive). KTS_OK;
// KTS_FALSE when the sub-folder exists and bFailIfExists is set (nothing copied);
// KTE_IOFAIL otherwise, an existing sub-folder without bFailIfExists included.
KT::Result CopyFolder(std::wstring strSource, std::wstring strDestination, bool bFailIfExists);

// Copies each file directly inside the source folder (not its sub-folders) into the
// destination; a failed copy does not stop the others. KTS_OK when every copy
// succeeded (also when there was nothing to copy); KTE_IOFAIL when the source cannot
// be listed (nothing copied) or a copy failed.
KT::Result CopyFolderFiles(std::wstring strSource, std::wstring strDestination, bool bOverwrite);

// Creates one folder. KTS_OK; KTS_FALSE when the path exists; KTE_IOFAIL otherwise.
KT::Result CreateFolder(std::wstring strFolder);

// Creates every missing folder of the path: the path itself when it names a folder,
// its folder when it names a file (GetFolderPart), outermost first. KTS_OK (also when
// everything exists); KTE_IOFAIL when a folder cannot be created (partly created
// chains stay), a bare file name included; KTE_OUTOFMEMORY.
KT::Result CreateFolderPath(std::wstring strPath);

// Deletes a file: with bToRecycleBin moved to the recycle bin (the name taken
// literally, no wildcards), else removed. True when it is gone.
bool DeleteFile(const std::wstring& strPath, bool bToRecycleBin);

// Removes a folder: recursive as KT::CFileAccess::DeleteFolderRecursive, else only an
// empty one; eRemoval as there (Plain for folders every local user can write).
// KTS_OK or KTE_IOFAIL.
KT::Result RemoveFolder(std::wstring strFolder, bool bRecursive,
                        KT::CFileAccess::ERemoval eRemoval = KT::CFileAccess::ERemoval::TakeOver);

// Writes nBytes bytes of pBuffer to the file (created or truncated). pBuffer may be
// null only when nBytes is 0, which creates an empty file. KTS_OK when every byte was
// written and the file closed; KTE_IOFAIL when it cannot be opened, the write is
// short or the close (the final flush) fails; KTE_INVALIDARG for a null buffer.
KT::Result WriteBufferToFile(std::wstring strPath, const void* pBuffer, size_t nBytes);

// Reads the whole file into strBytes (replaced; unchanged on failure), byte for byte.
// KTS_OK; KTE_IOFAIL when the file cannot be opened or read; KTE_OUTOFMEMORY.
KT::Result ReadFileToString(std::wstring strPath, std::string& strBytes);
