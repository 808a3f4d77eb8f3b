#pragma once

#include "QVPluginQt/PluginInterface.h"

#include "foundation/Result.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QString>

class QAction;

namespace standin {

// The action of the plug-in's tool bars whose object name is strName, as the host's
// tool bar holds it; null when none has that name.
QAction* FindToolBarAction(QV::CPluginInterface& kPlugin, const QString& strName);

// Loads a plug-in from its folder the way the host does: the library file
// "QVGoZBrush.so" through QPluginLoader, its metadata checked for the plug-in
// interface id before any of its code runs.
class CPluginLibrary
{
public:
    CPluginLibrary();
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;
    // Destroys the plug-in object; the library stays loaded, as Qt keeps it.
    ~CPluginLibrary();

    // strPluginFolder ends in a separator. KTE_FILENOTFOUND without the library
    // file, KTE_BADCLASSID when its metadata names another interface, KTE_INVALIDDATA
    // when it does not load or gives no plug-in object of that interface.
    KT::Result Load(const QString& strPluginFolder);

    const QString& GetFileName() const { return m_strFileName; }
    // The loader's metadata: "IID", "className", "MetaData", ...
    QJsonObject GetMetaData() const;
    // The plug-in object, created on first use and after DestroyInstance; null
    // before a successful Load.
    QObject* GetInstance();
    QV::CPluginInterface* GetPlugin();
    // Deletes the plug-in object, so that the next GetInstance creates a new one.
    void DestroyInstance();

private:
    QPluginLoader m_kLoader;
    QString m_strFileName;
    bool m_bLoaded = false;
    QPointer<QObject> m_pInstance;
};

} // namespace standin
