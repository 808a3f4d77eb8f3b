/*
 * Passes the parent and window flags straight to QDialog.
 */
#include "QVPluginQt/DialogEx.h"

namespace QV {

CDialogEx::CDialogEx(QWidget* pParent, Qt::WindowFlags eFlags) : QDialog(pParent, eFlags) {}

CDialogEx::~CDialogEx() = default;

} // namespace QV
