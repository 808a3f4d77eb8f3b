/*
 * Forwards to InstallGoZPackage, passing m_pVersionDlg along so that the version dialog made on
 * first use serves later exports too.
 */
#include "plugin/object/GoZBrushPlugin.h"

#include "plugin/GoZPackageInstall.h"

namespace QV {

KT::Result CGoZBrushPlugin::InstallGoZToZBrush(std::pair<std::wstring, std::wstring>& kChosen,
                                               std::wstring* pFailedFile)
{
    return InstallGoZPackage(CCoreBase::GetPluginFolder(), m_strHostArgument, m_pApp, m_pVersionDlg, kChosen,
                             pFailedFile);
}

} // namespace QV
