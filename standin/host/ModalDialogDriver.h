#pragma once

#include "host/HostCallLog.h"

#include <QObject>

#include <functional>

class QDialog;

namespace standin {

// Plays the user in front of the dialogs the plug-in runs modally, so that nothing
// blocks: once a dialog's own modal loop (QDialog::exec) runs, the driver records it
// in the call log as "exec" with the dialog's class name, lets m_fnOnShown look at it
// (and press its buttons), then rejects it unless it was closed meanwhile. Dialogs
// shown without a loop of their own, modal or not, are left alone (CShownDialogDriver
// plays those). Needs a QApplication; watches every object of it while it lives.
class CModalDialogDriver : public QObject
{
    Q_OBJECT
public:
    explicit CModalDialogDriver(CHostCallLog& kLog);
    ~CModalDialogDriver() override;

    std::function<void(QDialog&)> m_fnOnShown;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
