#pragma once

#include "foundation/Containers.h"

#include "win32/WinTypes.h"

#include <cstdint>
#include <string>

namespace KT {

// File and folder operations answering Win32 error codes (0 for success). It holds no
// state; each operation works on its arguments only. Paths are in Windows form, both
// separators accepted. Recursive walks never descend into a symbolic link or junction
// (an entry with FILE_ATTRIBUTE_REPARSE_POINT). No exception leaves an operation:
// running out of memory answers ERROR_NOT_ENOUGH_MEMORY (8), false or 0.
class CFileAccess
{
public:
    virtual ~CFileAccess();

    // IsPathExist of the path: files and folders alike.
    bool IsExist(std::wstring strPath);

    // CopyFileW with fail-if-exists = !bOverwrite: 0 or the last error (80 when the
    // target exists and bOverwrite is false, 5 when access is denied, 2 or 3 when
    // the source or the target's folder is missing).
    uint32_t CopyFile(std::wstring strSource, std::wstring strTarget, bool bOverwrite);

    // Copies the file into the folder under its own name (GetFileName of the source);
    // codes as CopyFile.
    uint32_t CopyFileToFolder(std::wstring strSource, std::wstring strFolder, bool bOverwrite);

    // Copies the source folder into the destination as a sub-folder of the same name,
    // with everything below it. Links to folders inside the source are not copied;
    // links to files are copied as files. Files copied stay when a later step fails.
    // Returns 1 success; 0 failure (the last error tells why: 80 when the target
    // sub-folder exists and bFailIfExists is false); -1 source or destination missing,
    // or the source not listable; -2 the source is a bare separator, or the target
    // would lie inside the source's own tree (normalised full paths compared without
    // regard to case); -3 the target sub-folder exists and bFailIfExists is set.
    int CopyFolderRecursive(std::wstring strSource, std::wstring strDestination, bool bFailIfExists);

    // CopyFolderRecursive with its result mapped: 1 to 0, -1 to 3, -2 to 2, -3 to 183,
    // 0 to the last error (never 0).
    uint32_t CopyFolder(std::wstring strSource, std::wstring strDestination, bool bFailIfExists);

    // 183 when the path exists; otherwise CreateDirectoryW: 0 or the last error.
    uint32_t CreateFolder(std::wstring strFolder);

    // How a removal meets an entry that refuses it with access denied: TakeOver takes
    // ownership, adds an access entry and tries once more; Plain leaves the entry (for
    // folders that other users can write, where taking over what they planted would
    // be wrong).
    enum class ERemoval
    {
        TakeOver,
        Plain,
    };

    // Recursive: DeleteFolderRecursive, 0 when it removed the folder, else 0xFFFFFFFF.
    // Otherwise RemoveDirectoryW: 0 or the last error.
    uint32_t RemoveFolder(std::wstring strFolder, bool bRecursive, ERemoval eRemoval = ERemoval::TakeOver);

    // Removes the folder with everything below it; 1 when the folder itself is gone,
    // else 0. Each entry is first deleted plainly (a read-only attribute cleared
    // first); only when that is refused with access denied does it take ownership
    // of the entry, add an access entry for the current user (the entries there stay)
    // and try once more (only with ERemoval::TakeOver). A link is removed itself,
    // never followed; a link given as the folder is removed as well. The token's
    // privileges are as before afterwards. Entries that cannot be removed stay; the
    // walk goes on past them.
    int DeleteFolderRecursive(std::wstring strFolder, ERemoval eRemoval = ERemoval::TakeOver);

    // Empties the list, then fills it with folder + name for every entry of the folder
    // (listing order, "." and ".." excepted). With bRecursive, sub-folders are not
    // added but listed in their place, recursively; links to folders are added as
    // entries and not entered. A folder that cannot be listed adds nothing; when
    // memory runs out the list keeps what it has. True when the folder (and, with
    // bRecursive, every sub-folder) was listed whole.
    bool ListFiles(CArrayList<std::wstring>& kList, const std::wstring& strFolder, bool bRecursive);

    // Makes the current user the owner of the path, with SeTakeOwnershipPrivilege
    // enabled for the change only (its previous state is restored). False when any
    // step fails or the privilege is not held.
    bool TakeOwnership(std::wstring strPath);

    // Adds an entry allowing the account the access mask to the path's access list;
    // the entries already there stay (the account's own entry gains the rights).
    // False when the account is unknown or the list cannot be read or written.
    bool GrantAccess(std::wstring strPath, std::wstring strAccount, uint32_t nAccessMask);

    // Sets one privilege of the token to the attributes (SE_PRIVILEGE_ENABLED or 0), or,
    // with bDisableAll, disables every privilege of the token. True when the system
    // reports no error afterwards; false when the name is empty or unknown, or the
    // privilege is not held.
    bool EnablePrivilege(HANDLE hToken, std::wstring strName, bool bDisableAll, uint32_t nAttributes);
};

} // namespace KT
