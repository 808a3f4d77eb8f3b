/*
 * Keeps a list of paths whose files were copied aside and deleted. MoveAside fills the list;
 * Restore or Discard then ends the run by working through it and emptying it, after which the same
 * object can serve another run.
 */
#include "export/GozRelinkBackup.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"

#include <algorithm>

KT::Result CGozRelinkBackup::MoveAside(const std::wstring& strPath)
{
    return KT::Guarded([&]() -> KT::Result {
        if (std::find(m_kMoved.begin(), m_kMoved.end(), strPath) != m_kMoved.end() || !IsFileExist(strPath))
            return KTS_OK;
        // Listed before the copy, so a list that cannot grow fails the call while the file is
        // untouched.
        KT_RETURN_IF_FAILED(m_kMoved.Add(strPath));
        const KT::Result r = CopyFile(strPath, AsidePath(strPath), true);
        if (!KTOK(r)) {
            (void)m_kMoved.RemoveAt(m_kMoved.GetCount() - 1);
            return r;
        }
        (void)DeleteFile(strPath, false);
        return KTS_OK;
    });
}

void CGozRelinkBackup::Restore()
{
    for (const std::wstring& strPath : m_kMoved) {
        // The copy aside goes only once the copy back has worked.
        if (KTOK(CopyFile(AsidePath(strPath), strPath, true)))
            (void)DeleteFile(AsidePath(strPath), false);
    }
    (void)m_kMoved.RemoveAll();
}

void CGozRelinkBackup::Discard()
{
    for (const std::wstring& strPath : m_kMoved)
        (void)DeleteFile(AsidePath(strPath), false);
    (void)m_kMoved.RemoveAll();
}
