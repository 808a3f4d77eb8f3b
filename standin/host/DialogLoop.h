#pragma once

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace standin {

// Whether a dialog shown at event-loop level nLevelAtShow now runs its own modal loop
// (QDialog::exec): asked from the first event after its show, which an exec'd dialog
// handles one loop level deeper. A dialog made modal and only shown (setModal, show)
// handles it at the level it was shown at.
inline bool RunsItsOwnLoop(int nLevelAtShow)
{
    return QThread::currentThread()->loopLevel() > nLevelAtShow;
}

// For an event filter of the dialog drivers: when pEvent shows a modal dialog, calls
// fnAfter(dialog, whether it runs its own modal loop) from the first event after the
// show, while the dialog still lives. Never consumes the event: answers false.
template <typename Fn>
bool AfterModalDialogShown(QObject* pWatched, QEvent* pEvent, Fn fnAfter)
{
    if (pEvent->type() != QEvent::Show || !pWatched->isWidgetType())
        return false;
    auto* pDialog = qobject_cast<QDialog*>(pWatched);
    if (!pDialog || !pDialog->isModal())
        return false;
    QPointer<QDialog> pGuard(pDialog);
    const int nLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, pDialog, [pGuard, nLevel, fnAfter] {
        if (pGuard)
            fnAfter(*pGuard, RunsItsOwnLoop(nLevel));
    });
    return false;
}

} // namespace standin
