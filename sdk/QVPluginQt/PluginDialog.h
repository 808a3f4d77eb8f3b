#pragma once

#include "QVPluginQt/DialogEx.h"

namespace QV {

// Base of every plug-in dialog. A dialog that handles its own show event lets this
// base handle it first.
class CPluginDialog : public CDialogEx
{
    Q_OBJECT
public:
    explicit CPluginDialog(QWidget* pParent = nullptr, Qt::WindowFlags eFlags = Qt::WindowFlags());
    ~CPluginDialog() override;
};

} // namespace QV
