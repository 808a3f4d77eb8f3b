#pragma once

#include "host/HostCallLog.h"

#include <QObject>

#include <functional>

class QDialog;

namespace standin {

// Plays the user in front of the dialogs the plug-in runs modally, so that nothing
// blocks: when a dialog is shown modally (QDialog::exec), the driver records it in
// the call log as "exec" with the dialog's class name, and once its event loop runs
// lets m_fnOnShown look at it (and press its buttons), then rejects it unless it was
// closed meanwhile. Dialogs shown without a modal loop are left alone. Needs a
// QApplication; watches every object of it while it lives.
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
