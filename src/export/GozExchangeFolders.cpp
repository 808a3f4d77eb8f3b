#include "export/GozExchangeFolders.h"

#include "plugin/PublicFolder.h"

#include "foundation/FileAccess.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"

CGozExchangeFolders::CGozExchangeFolders(const std::wstring& strVersionTag)
{
    m_strRoot = PublicFolder() + L"\\Documents" + L"\\ZBrushData" + strVersionTag + L"\\Temp\\FGGoZ";
    m_strExport = m_strRoot + L"\\FGExport\\";
    m_strDiffuse = m_strRoot + L"\\Diffuse";
    m_strDisplacement = m_strRoot + L"\\Displacement";
    m_strSettingsFile = m_strRoot + L"\\GoZ.json";
    m_strBusyMarker = m_strRoot + L"\\FLAG";
}

KT::Result CGozExchangeFolders::Recreate() const
{
    return KT::Guarded([&]() -> KT::Result {
        KT_RETURN_IF_FAILED(CreateFolder(m_strRoot));
        for (const std::wstring* pFolder : {&m_strExport, &m_strDiffuse, &m_strDisplacement}) {
            // Removed whether or not it seems to exist: a failed existence check must not
            // leave an earlier export behind. A missing folder is no failure. The tree
            // lies where every local user can write: what refuses removal is never
            // taken over.
            const KT::Result rRemoved = RemoveFolder(*pFolder, true, KT::CFileAccess::ERemoval::Plain);
            KT_RETURN_IF_FAILED(CreateFolder(*pFolder));
            KT::CArrayList<std::wstring> kLeft;
            if (!KT::CFileAccess().ListFiles(kLeft, *pFolder, false) || !kLeft.IsEmpty())
                return KTOK(rRemoved) ? KTE_IOFAIL : rRemoved;
        }
        return KTS_OK;
    });
}
