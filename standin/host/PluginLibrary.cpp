/*
 * Finds a plug-in's library file, checks its interface id, loads it and creates the plug-in object
 * on demand. GetInstance asks the loader only once m_bLoaded is set, because
 * QPluginLoader::instance would otherwise load the library by itself, past the checks in Load.
 */
#include "host/PluginLibrary.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>

namespace standin {

CPluginLibrary::CPluginLibrary() = default;

CPluginLibrary::~CPluginLibrary()
{
    DestroyInstance();
}

KT::Result CPluginLibrary::Load(const QString& strPluginFolder)
{
    m_strFileName = QFileInfo(strPluginFolder + "QVGoZBrush.so").absoluteFilePath();
    if (!QFileInfo(m_strFileName).isFile())
        return KTE_FILENOTFOUND;
    m_kLoader.setFileName(m_strFileName);
    if (m_kLoader.metaData().value("IID").toString() != QV_PLUGIN_INTERFACE_IID)
        return KTE_BADCLASSID;
    if (!m_kLoader.load())
        return KTE_INVALIDDATA;
    m_bLoaded = true;
    return GetPlugin() ? KTS_OK : KTE_INVALIDDATA;
}

QJsonObject CPluginLibrary::GetMetaData() const
{
    return m_kLoader.metaData();
}

QObject* CPluginLibrary::GetInstance()
{
    // The QPointer turns null when the object is deleted, here or elsewhere, and instance then
    // creates a new one.
    if (!m_pInstance && m_bLoaded)
        m_pInstance = m_kLoader.instance();
    return m_pInstance;
}

QV::CPluginInterface* CPluginLibrary::GetPlugin()
{
    return qobject_cast<QV::CPluginInterface*>(GetInstance());
}

void CPluginLibrary::DestroyInstance()
{
    delete m_pInstance.data();
}

QAction* FindToolBarAction(QV::CPluginInterface& kPlugin, const QString& strName)
{
    QList<QToolBar*> kToolBars;
    (void)kPlugin.GetToolBarsList(kToolBars);
    // The first match in list order wins.
    for (QToolBar* pToolBar : kToolBars) {
        if (!pToolBar)
            continue;
        for (QAction* pAction : pToolBar->actions()) {
            if (pAction->objectName() == strName)
                return pAction;
        }
    }
    return nullptr;
}

} // namespace standin
