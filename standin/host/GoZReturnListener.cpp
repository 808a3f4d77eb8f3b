/*
 * Turns lines received on a local socket into the host's GoZ signal; clients are served by Qt's
 * event loop, so it must be running.
 */
#include "host/GoZReturnListener.h"

#include "QVPluginQt/EventSender.h"

#include <QLocalSocket>

namespace standin {

CGoZReturnListener::CGoZReturnListener(QV::CEventSender& kEventSender) : m_kEventSender(kEventSender)
{
    connect(&m_kServer, &QLocalServer::newConnection, this, &CGoZReturnListener::OnNewConnection);
}

CGoZReturnListener::~CGoZReturnListener() = default;

bool CGoZReturnListener::Listen(const QString& strName)
{
    m_kServer.close();
    // A socket file left by a crashed process would make listen fail on Unix.
    QLocalServer::removeServer(strName);
    return m_kServer.listen(strName);
}

void CGoZReturnListener::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_kServer.nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] {
            // Data may arrive in pieces; an unfinished line stays buffered until its end comes.
            while (pSocket->canReadLine()) {
                if (pSocket->readLine().trimmed() == "GoZDataUpdated")
                    emit m_kEventSender.GoZDataUpdated();
            }
        });
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
    }
}

} // namespace standin
