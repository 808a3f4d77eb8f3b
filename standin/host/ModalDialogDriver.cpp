#include "host/ModalDialogDriver.h"

#include "host/DialogLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace standin {

CModalDialogDriver::CModalDialogDriver(CHostCallLog& kLog) : m_kLog(kLog)
{
    qApp->installEventFilter(this);
}

CModalDialogDriver::~CModalDialogDriver()
{
    qApp->removeEventFilter(this);
}

bool CModalDialogDriver::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Show || !pWatched->isWidgetType())
        return false;
    auto* pDialog = qobject_cast<QDialog*>(pWatched);
    if (!pDialog || !pDialog->isModal())
        return false;
    QPointer<QDialog> pGuard(pDialog);
    const int nLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, pDialog, [this, pGuard, nLevel] {
        // Dialogs only shown modal are the shown-dialog driver's.
        if (!pGuard || !RunsItsOwnLoop(nLevel))
            return;
        m_kLog.Record("exec", {pGuard->metaObject()->className()});
        if (m_fnOnShown)
            m_fnOnShown(*pGuard);
        if (pGuard && pGuard->isVisible())
            pGuard->reject();
    });
    return false;
}

} // namespace standin
