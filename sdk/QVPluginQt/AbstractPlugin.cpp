/*
 * Holds at most one registered Qt resource file per plug-in object and gives it up on renewed
 * initialisation or destruction. The stored path doubles as the mark that a registration is held.
 */
#include "QVPluginQt/AbstractPlugin.h"

#include <QFileInfo>
#include <QResource>

namespace QV {

CAbstractPlugin::CAbstractPlugin() = default;

CAbstractPlugin::~CAbstractPlugin()
{
    if (!m_strRegisteredResource.isEmpty())
        QResource::unregisterResource(m_strRegisteredResource);
}

KT::Result CAbstractPlugin::InitResource(const QString& strPluginFolder, const QString& strResourceFile,
                                         const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    if (!m_strRegisteredResource.isEmpty()) {
        QResource::unregisterResource(m_strRegisteredResource);
        // Cleared at once, so that a failure below leaves no stale path for the destructor to
        // unregister again.
        m_strRegisteredResource.clear();
    }
    // Plain concatenation adds no separator: "p/" and "a.rcc" give "p/a.rcc".
    const QString strPath = strPluginFolder + strResourceFile;
    if (!QFileInfo(strPath).isFile())
        return KTE_FILENOTFOUND;
    if (!QResource::registerResource(strPath))
        return KTE_INVALIDDATA;
    // Stored only after registration succeeded; a failed call keeps the earlier folder, host text
    // and interface, though the earlier resource is already unregistered.
    m_strRegisteredResource = strPath;
    m_strPluginFolder = strPluginFolder;
    m_strHostArgument = strHostArgument;
    m_pApp = pApp;
    return KTS_OK;
}

ECompatibleApp CAbstractPlugin::GetCurrentApp()
{
    return m_eCurrentApp;
}

void CAbstractPlugin::SetCurrentApp(ECompatibleApp eApp)
{
    m_eCurrentApp = eApp;
}

KT::Result CAbstractPlugin::RestoreLayout()
{
    return KTS_FALSE;
}

} // namespace QV
