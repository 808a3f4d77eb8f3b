/*
 * Hands parent and window flags to CDialogEx, adding no state.
 */
#include "QVPluginQt/PluginDialog.h"

namespace QV {

CPluginDialog::CPluginDialog(QWidget* pParent, Qt::WindowFlags eFlags) : CDialogEx(pParent, eFlags) {}

CPluginDialog::~CPluginDialog() = default;

} // namespace QV
