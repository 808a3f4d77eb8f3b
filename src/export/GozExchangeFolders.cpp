#include "export/GozExchangeFolders.h"

#include "foundation/FileOperations.h"

#include <QString>
#include <QtGlobal>

CGozExchangeFolders::CGozExchangeFolders(const std::wstring& strVersionTag)
{
    const std::wstring strPublic = qEnvironmentVariable("public", QStringLiteral("C:\\Users\\Public")).toStdWString();
    m_strRoot = strPublic + L"\\Documents" + L"\\ZBrushData" + strVersionTag + L"\\Temp\\FGGoZ";
    m_strExport = m_strRoot + L"\\FGExport\\";
    m_strDiffuse = m_strRoot + L"\\Diffuse";
    m_strDisplacement = m_strRoot + L"\\Displacement";
    m_strSettingsFile = m_strRoot + L"\\GoZ.json";
    m_strBusyMarker = m_strRoot + L"\\FLAG";
}

KT::Result CGozExchangeFolders::Recreate() const
try {
    if (!IsPathExist(m_strRoot)) {
        const KT::Result r = CreateFolder(m_strRoot);
        if (!KTOK(r))
            return r;
    }
    for (const std::wstring* pFolder : {&m_strExport, &m_strDiffuse, &m_strDisplacement}) {
        if (IsPathExist(*pFolder)) {
            // The tree lies where every local user can write: what refuses removal
            // stays, and is never taken over.
            const KT::Result r = RemoveFolder(*pFolder, true, KT::CFileAccess::ERemoval::Plain);
            if (!KTOK(r))
                return r;
        }
        const KT::Result r = CreateFolder(*pFolder);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
} catch (...) {
    return KTE_OUTOFMEMORY;
}
