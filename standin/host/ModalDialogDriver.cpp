/*
 * Filters the events of the whole application and passes them to AfterModalDialogShown, whose
 * callback logs a dialog, lets m_fnOnShown act on it and then closes it.
 */
#include "host/ModalDialogDriver.h"

#include "host/DialogLoop.h"

#include <QApplication>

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
    return AfterModalDialogShown(pWatched, pEvent, [this](QDialog& kDialog, bool bOwnLoop) {
        // Dialogs only shown modal are the shown-dialog driver's.
        if (!bOwnLoop)
            return;
        // m_fnOnShown may delete the dialog; the guard is then null and keeps reject from touching
        // it.
        QPointer<QDialog> pGuard(&kDialog);
        m_kLog.Record("exec", {kDialog.metaObject()->className()});
        if (m_fnOnShown)
            m_fnOnShown(kDialog);
        if (pGuard && pGuard->isVisible())
            pGuard->reject();
    });
}

} // namespace standin
