#pragma once

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <string>

namespace KT {
class CProgress;
}

// Searching and collecting files below a folder (paths in Windows form). Neither walk
// enters a symbolic link or junction. The lists are appended to, never cleared.

// Appends every entry of the folder matching the Windows wildcard pattern (folders
// included; without regard to case), as its name or, with bFullPaths, as folder +
// name, with backslashes. With bRecursive the same is done for each sub-folder
// ("." and ".." excepted), in listing order, after the folder's own matches (depth
// first). KTS_OK (also when nothing matches); KTE_FILENOTFOUND when a folder to search
// recursively cannot be listed; KTE_OUTOFMEMORY.
KT::Result FindFilesRecursive(std::wstring strFolder, std::wstring strPattern, bool bRecursive,
                              KT::CArrayList<std::wstring>& kList, bool bFullPaths);

// Appends the path (folder + name) of every file of the folder, and with bRecursive of
// every folder below it, breadth first: the files of one folder in listing order,
// then the next folder in the order found. "." and ".." are passed over by name (a
// drive's root folder lists neither). A folder that cannot be listed adds nothing.
// After each folder, with a progress object (may be null): SetValue((1 - GetValue())
// / (folders waiting + 1)), Step(true), then IsCancelled, which stops the walk.
// KTS_OK; KTS_ABORTED when cancelled (the list keeps what was collected);
// KTE_OUTOFMEMORY.
KT::Result CollectFiles(std::wstring strFolder, bool bRecursive, KT::CArrayList<std::wstring>& kList,
                        KT::CProgress* pProgress);
