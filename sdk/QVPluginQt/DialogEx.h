#pragma once

#include <QDialog>

namespace QV {

// The host's dialog base: a QDialog that the host's styling and dialog modes apply to.
class CDialogEx : public QDialog
{
    Q_OBJECT
public:
    explicit CDialogEx(QWidget* pParent = nullptr, Qt::WindowFlags eFlags = Qt::WindowFlags());
    ~CDialogEx() override;
};

} // namespace QV
