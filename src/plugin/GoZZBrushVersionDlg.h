#pragma once

#include "plugin/GoZVersionDlgUiComponent.h"

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginDialog.h"

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <string>

namespace QV {

class CQuorvaneInterface;

// The small modal dialog in which the user picks, after the ZBrush-side package was
// installed, the registered ZBrush version the export is for: one combo box of
// registry Version texts, OK (exec answers 1) and Cancel or close (exec answers 0).
// Created once without a parent and reused; the list is refilled before every run.
class CGoZZBrushVersionDlg : public CPluginDialog, public CCoreBase
{
    Q_OBJECT
public:
    explicit CGoZZBrushVersionDlg(QWidget* pParent = nullptr);
    ~CGoZZBrushVersionDlg() override;

    // Loads ":/plugin/QVGoZBrush/GoZVersionDlg.ui" into the dialog, binds its
    // component and connects OK to accept and Cancel to reject. KTS_OK;
    // KTE_INVALIDARG for a null pApp (nothing else done); the widget builder's code
    // when the form does not load (the fields then stay null).
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

    // Replaces the combo box's items by the texts, in order; the first becomes
    // current. Does nothing when the form was not loaded.
    void SetVersionList(const KT::CArrayList<std::wstring>& kVersions);

    // strVersion = the combo box's current text (empty for an empty list or an
    // unloaded form); returns strVersion.
    std::wstring& GetSelectedVersion(std::wstring& strVersion) const;

    const CGoZVersionDlgUiComponent& GetUi() const { return m_kUi; }

private:
    CGoZVersionDlgUiComponent m_kUi;
};

} // namespace QV
