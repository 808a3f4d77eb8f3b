/*
 * Answers dialogs that are shown without a modal loop of their own, by watching the application's
 * events. The constructor puts the filter on qApp and the destructor takes it off, so the
 * application object must outlive the driver. Each event goes to AfterModalDialogShown with a
 * callback that logs the dialog before m_fnOnShown acts on it.
 */
#include "host/ShownDialogDriver.h"

#include "host/DialogLoop.h"

#include <QApplication>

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
    return AfterModalDialogShown(pWatched, pEvent, [this](QDialog& kDialog, bool bOwnLoop) {
        if (!kDialog.isVisible() || bOwnLoop)
            return;
        m_kLog.Record("show", {kDialog.metaObject()->className()});
        if (m_fnOnShown)
            m_fnOnShown(kDialog);
    });
}

} // namespace standin
