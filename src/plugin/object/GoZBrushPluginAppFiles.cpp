/*
 * Hands both deployments of the GoZ application files to their free functions, from the plug-in
 * folder into the stored Pixologic folder.
 */
#include "plugin/object/GoZBrushPlugin.h"

#include "plugin/GoZApplicationFiles.h"

namespace QV {

KT::Result CGoZBrushPlugin::ForceCopyRequiredFilesForFirstTime()
{
    return DeployGoZApplicationFilesFirstTime(m_strPluginFolder, m_strPixologicFolder);
}

KT::Result CGoZBrushPlugin::CopyRequiredFilesBeforeSave()
{
    return DeployGoZApplicationFiles(m_strPluginFolder, m_strPixologicFolder, false, m_pApp);
}

} // namespace QV
