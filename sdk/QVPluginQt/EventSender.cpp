/*
 * Hands the parent to QObject, which deletes the sender along with that parent.
 */
#include "QVPluginQt/EventSender.h"

namespace QV {

CEventSender::CEventSender(QObject* pParent) : QObject(pParent) {}

CEventSender::~CEventSender() = default;

} // namespace QV
