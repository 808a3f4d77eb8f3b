#pragma once

#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QComboBox>

#include <memory>

// Answers the next modal dialog that a call opens, from inside its event loop: picks
// a combo box entry, then presses a button of the dialog's form (or closes it).
// What the dialog showed is kept for the test. A driver that goes out of scope
// before a dialog opened does nothing.
class CModalDialogDriver
{
public:
    // strButton: object name of the push button to press; empty closes the window.
    explicit CModalDialogDriver(QString strButton, int nPick = -1) : m_pContext(std::make_unique<QObject>())
    {
        QTimer::singleShot(0, m_pContext.get(), [this, strButton, nPick] {
            QWidget* pDialog = QApplication::activeModalWidget();
            if (pDialog == nullptr)
                return;
            m_bShown = true;
            if (QComboBox* pComboBox = pDialog->findChild<QComboBox*>()) {
                for (int i = 0; i < pComboBox->count(); ++i)
                    m_kItems.append(pComboBox->itemText(i));
                if (nPick >= 0)
                    pComboBox->setCurrentIndex(nPick);
            }
            if (strButton.isEmpty())
                pDialog->close();
            else if (QPushButton* pButton = pDialog->findChild<QPushButton*>(strButton))
                pButton->click();
        });
    }

    bool Shown() const { return m_bShown; }
    const QStringList& Items() const { return m_kItems; }

private:
    std::unique_ptr<QObject> m_pContext;
    bool m_bShown = false;
    QStringList m_kItems;
};
