#pragma once

// The files of relinked GoZ names that an export run replaces in the GoZ project
// folder (the ".GoZ" mesh and the two motion files), kept aside in the same folder
// under their name + "~" (no GoZ file's name ends so) until their replacements exist,
// so that a failed run gives the user's ZBrush tool back.

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <string>

class CGozRelinkBackup
{
public:
    // Moves the file aside when it exists (an older copy aside is replaced); a path
    // moved aside before in this run is left alone. KTS_OK, also when there is no file;
    // the copy's code when it cannot be kept (the file then stays in place).
    KT::Result MoveAside(const std::wstring& strPath);
    // Puts every file moved aside back under its name, replacing what was written
    // there since. A file that cannot be put back stays aside.
    void Restore();
    // Deletes the copies aside: their replacements exist.
    void Discard();

private:
    static std::wstring AsidePath(const std::wstring& strPath) { return strPath + L"~"; }

    KT::CArrayList<std::wstring> m_kMoved;
};
