#include "export/GozExchangeFolders.h"

#include "plugin/PublicFolder.h"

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
        if (!IsPathExist(m_strRoot)) {
            const KT::Result r = CreateFolder(m_strRoot);
            if (!KTOK(r))
                return r;
        }
        for (const std::wstring* pFolder : {&m_strExport, &m_strDiffuse, &m_strDisplacement}) {
            if (IsPathExist(*pFolder)) {
                const KT::Result r = RemoveFolder(*pFolder, true);
                if (!KTOK(r))
                    return r;
            }
            const KT::Result r = CreateFolder(*pFolder);
            if (!KTOK(r))
                return r;
        }
        return KTS_OK;
    });
}
