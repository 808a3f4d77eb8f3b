/*
 * Tests for the marker folder of one ZBrush version and deletes it, so that a later run does not
 * find it again.
 */
#include "import/GozVelluxMarker.h"

#include "export/GozExchangeFolders.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"

std::wstring CGozVelluxMarker::GetFolder() const
{
    return CGozExchangeFolders(m_strVersionTag).m_strRoot + L"\\VelluxUpdate\\";
}

KT::Result CGozVelluxMarker::Validate() const
{
    return m_strVersionTag.empty() ? KTE_INVALIDARG : KTS_OK;
}

KT::Result CGozVelluxMarker::Run()
{
    m_bFound = false;
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        const std::wstring strFolder = GetFolder();
        if (!IsFileExist(strFolder))
            return KTS_OK;
        // Set before the removal, so a failed removal still reports the marker along with its
        // error code.
        m_bFound = true;
        return RemoveFolder(strFolder, true, KT::CFileAccess::ERemoval::Plain);
    });
}
