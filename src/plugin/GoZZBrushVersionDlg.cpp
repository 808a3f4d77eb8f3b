/*
 * Shows a list of version texts and hands back the chosen one. Initialize loads the form and wires
 * its buttons, SetVersionList then fills the combo box, and GetSelectedVersion reads the choice.
 * The form's widget pointers are null until the form has loaded, so they are tested before use.
 */
#include "plugin/GoZZBrushVersionDlg.h"

#include "ui/DialogForm.h"

#include "foundation/Guarded.h"

#include <QComboBox>
#include <QPushButton>

namespace QV {

CGoZZBrushVersionDlg::CGoZZBrushVersionDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

CGoZZBrushVersionDlg::~CGoZZBrushVersionDlg() = default;

KT::Result CGoZZBrushVersionDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                                            CQuorvaneInterface* pApp)
{
    if (pApp == nullptr)
        return KTE_INVALIDARG;
    return KT::Guarded([&] {
        m_pApp = pApp;
        m_strPluginFolder = strPluginFolder;
        m_strHostArgument = strHostArgument;
        // A failed load returns here, before the buttons are connected, but the members set above
        // keep their new values.
        KT_RETURN_IF_FAILED(LoadDialogForm(m_kWidgetBuilder, this, m_kUi,
                                           QStringLiteral(":/plugin/QVGoZBrush/GoZVersionDlg.ui"), strHostArgument,
                                           pApp));
        if (m_kUi.qtOKPushButton != nullptr)
            connect(m_kUi.qtOKPushButton, &QPushButton::clicked, this, &QDialog::accept);
        if (m_kUi.qtCancelPushButton != nullptr)
            connect(m_kUi.qtCancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
        return KTS_OK;
    });
}

void CGoZZBrushVersionDlg::SetVersionList(const KT::CArrayList<std::wstring>& kVersions)
{
    QComboBox* pComboBox = m_kUi.qtZBrushVersionComboBox;
    if (pComboBox == nullptr)
        return;
    // The dialog is reused, so entries of an earlier run must go before the new ones are added.
    if (pComboBox->count() > 0)
        pComboBox->clear();
    for (const std::wstring& strVersion : kVersions)
        pComboBox->addItem(QString::fromStdWString(strVersion));
}

std::wstring& CGoZZBrushVersionDlg::GetSelectedVersion(std::wstring& strVersion) const
{
    const QComboBox* pComboBox = m_kUi.qtZBrushVersionComboBox;
    // The text is returned instead of an index, so the caller can match it against the texts given
    // to SetVersionList.
    strVersion = pComboBox != nullptr ? pComboBox->currentText().toStdWString() : std::wstring();
    return strVersion;
}

} // namespace QV
