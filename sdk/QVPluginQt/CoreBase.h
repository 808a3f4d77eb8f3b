#pragma once

#include "QVPluginQt/WidgetBuilder.h"

#include <QString>

namespace QV {

class CQuorvaneInterface;

// What every plug-in window and the plug-in object keep: the plug-in folder, the
// host's text handed to Initialize, the host interface (not owned) and the widget
// builder of its form.
class CCoreBase
{
public:
    CCoreBase();
    CCoreBase(const CCoreBase&) = delete;
    CCoreBase& operator=(const CCoreBase&) = delete;
    virtual ~CCoreBase();

    const QString& GetPluginFolder() const { return m_strPluginFolder; }
    const QString& GetHostArgument() const { return m_strHostArgument; }
    CQuorvaneInterface* GetApp() const { return m_pApp; }
    CWidgetBuilder& GetWidgetBuilder() { return m_kWidgetBuilder; }

protected:
    QString m_strPluginFolder;
    QString m_strHostArgument;
    CQuorvaneInterface* m_pApp = nullptr;
    CWidgetBuilder m_kWidgetBuilder;
};

} // namespace QV
