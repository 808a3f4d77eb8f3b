#include "host/ShownDialogDriver.h"

#include "host/DialogLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace standin {

CShownDialogDriver::CShownDialogDriver(CHostCallLog& kLog) : m_kLog(kLog)
{
    qApp->installEventFilter(this);
}

CShownDialogDriver::~CShownDialogDriver()
{
    qApp->removeEventFilter(this);
}

QDialog* CShownDialogDriver::FindShownDialog(const QString& strClassName)
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pDialog = qobject_cast<QDialog*>(pWidget);
        if (pDialog && pDialog->isVisible() && pDialog->isModal() && strClassName == pDialog->metaObject()->className())
            return pDialog;
    }
    return nullptr;
}

bool CShownDialogDriver::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Show || !pWatched->isWidgetType())
        return false;
    auto* pDialog = qobject_cast<QDialog*>(pWatched);
    if (!pDialog || !pDialog->isModal())
        return false;
    QPointer<QDialog> pGuard(pDialog);
    const int nLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, pDialog, [this, pGuard, nLevel] {
        if (!pGuard || !pGuard->isVisible() || RunsItsOwnLoop(nLevel))
            return;
        m_kLog.Record("show", {pGuard->metaObject()->className()});
        if (m_fnOnShown)
            m_fnOnShown(*pGuard);
    });
    return false;
}

} // namespace standin
