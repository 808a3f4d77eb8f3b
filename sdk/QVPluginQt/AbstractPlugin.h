#pragma once

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginInterface.h"

#include "foundation/Containers.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace QV {

// Base of a plug-in object: the plug-in interface plus the core members, the
// plug-in's registered resource file and the tool bars, menus and context actions
// it hands to the host. The pointers are guarded: an object destroyed meanwhile
// shows up as null.
class CAbstractPlugin : public CPluginInterface, public CCoreBase
{
public:
    CAbstractPlugin();
    ~CAbstractPlugin() override;

    // Registers strPluginFolder + strResourceFile as a Qt resource file and keeps
    // the folder, the host text and the host interface. A file registered before by
    // this object is unregistered first. KTE_FILENOTFOUND when the file does not
    // exist, KTE_INVALIDDATA when Qt does not accept it as a resource file.
    KT::Result InitResource(const QString& strPluginFolder, const QString& strResourceFile,
                            const QString& strHostArgument, CQuorvaneInterface* pApp);

    ECompatibleApp GetCurrentApp() override;
    void SetCurrentApp(ECompatibleApp eApp) override;
    // The stand-in SDK keeps no saved layouts: nothing to restore, KTS_FALSE.
    KT::Result RestoreLayout() override;

protected:
    KT::CArrayList<QPointer<QToolBar>> m_kToolBars;
    KT::CArrayList<QPointer<QMenu>> m_kMenus;
    KT::CArrayList<QPointer<QAction>> m_kContextActions;

private:
    QString m_strRegisteredResource;
    ECompatibleApp m_eCurrentApp = COMPATIBLE_APP_NONE;
};

} // namespace QV
