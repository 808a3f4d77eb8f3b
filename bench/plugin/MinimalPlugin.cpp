/*
 * Answers each call of the plug-in interface with a fixed value, reading no argument and keeping
 * no state, so the order of calls does not matter.
 */
#include "MinimalPlugin.h"

KT::Result CMinimalPlugin::Initialize(const QString&, const QString&, QV::CQuorvaneInterface*)
{
    return KTS_OK;
}

KT::Result CMinimalPlugin::Finalize()
{
    return KTS_OK;
}

// The list stays as the caller passed it; success here means there was nothing to add.
KT::Result CMinimalPlugin::GetDockWidgetList(QList<QDockWidget*>&)
{
    return KTS_OK;
}

KT::Result CMinimalPlugin::GetSectionList(QList<QV::CSectionInterface*>&)
{
    return KTS_OK;
}

KT::Result CMinimalPlugin::GetContextList(QList<QAction*>&)
{
    return KTS_OK;
}

KT::Result CMinimalPlugin::GetMenusList(QList<QMenu*>&)
{
    return KTS_OK;
}

KT::Result CMinimalPlugin::GetToolBarsList(QList<QToolBar*>&)
{
    return KTS_OK;
}

bool CMinimalPlugin::IsValid(QV::CQuorvaneInterface*)
{
    return false;
}

QV::ECompatibleApp CMinimalPlugin::GetCompatibleApps()
{
    return QV::COMPATIBLE_APP_NONE;
}

QV::ECompatibleApp CMinimalPlugin::GetCurrentApp()
{
    return QV::COMPATIBLE_APP_NONE;
}

// The value is dropped, so GetCurrentApp still answers COMPATIBLE_APP_NONE afterwards.
void CMinimalPlugin::SetCurrentApp(QV::ECompatibleApp) {}

KT::Result CMinimalPlugin::RestoreLayout()
{
    return KTS_OK;
}
