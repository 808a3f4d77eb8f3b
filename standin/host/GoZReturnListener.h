#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace QV {
class CEventSender;
}

namespace standin {

// The stand-in host's end of the GoZ return: a local socket server on which the GoZ
// program ("GoZBrushToFG.exe") reports that GoZ data came back. Each line
// "GoZDataUpdated" a client sends makes the host emit its GoZ-data-updated signal.
class CGoZReturnListener : public QObject
{
    Q_OBJECT
public:
    explicit CGoZReturnListener(QV::CEventSender& kEventSender);
    ~CGoZReturnListener() override;

    // Listens on the name (an earlier server of that name is removed first); false
    // when it cannot.
    bool Listen(const QString& strName);

private:
    void OnNewConnection();

    QV::CEventSender& m_kEventSender;
    QLocalServer m_kServer;
};

} // namespace standin
