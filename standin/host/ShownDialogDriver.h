#pragma once

#include "host/HostCallLog.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;

namespace standin {

// Plays the user in front of the dialogs the plug-in makes modal and only shows
// (setModal(true), show()), which return at once and stay open: once the event loop
// the dialog was shown in runs again, the driver records it in the call log as "show"
// with the dialog's class name and lets m_fnOnShown look at it and act on it (press
// its buttons); the dialog stays as m_fnOnShown leaves it. Dialogs with a modal loop
// of their own belong to CModalDialogDriver. Needs a QApplication; watches every
// object of it while it lives.
class CShownDialogDriver : public QObject
{
    Q_OBJECT
public:
    explicit CShownDialogDriver(CHostCallLog& kLog);
    ~CShownDialogDriver() override;

    // The visible modal dialog of the class (its meta-object's class name); null when
    // none is shown.
    static QDialog* FindShownDialog(const QString& strClassName);

    std::function<void(QDialog&)> m_fnOnShown;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
