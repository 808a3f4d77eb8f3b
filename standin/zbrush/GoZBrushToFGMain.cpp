// GoZBrushToFG.exe: the host's GoZ program. ZBrush starts it when meshes come back; it
// tells the running stand-in host so over the local socket named by the environment
// setting QVGOZ_STANDIN_HOST_SOCKET (default "figmora-standin-goz") with the line
// "GoZDataUpdated". It records its run first and exits with 0, or 1 when no host
// listens.

#include "RunRecord.h"

#include <QCoreApplication>
#include <QLocalSocket>

int main(int argc, char** argv)
{
    RecordRun(argc, argv);
    QCoreApplication kApp(argc, argv);
    const QString strName = qEnvironmentVariable("QVGOZ_STANDIN_HOST_SOCKET", QStringLiteral("figmora-standin-goz"));
    QLocalSocket kSocket;
    kSocket.connectToServer(strName);
    if (!kSocket.waitForConnected(5000))
        return 1;
    kSocket.write("GoZDataUpdated\n");
    const bool bWritten = kSocket.waitForBytesWritten(5000);
    kSocket.disconnectFromServer();
    if (kSocket.state() != QLocalSocket::UnconnectedState)
        (void)kSocket.waitForDisconnected(5000);
    return bWritten ? 0 : 1;
}
