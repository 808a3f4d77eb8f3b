/*
 * Anchors a signal-only QObject here; a parent, when given, deletes it.
 */
#include "QVPluginQt/FigmoraEventSender.h"

namespace QV {

CFigmoraEventSender::CFigmoraEventSender(QObject* pParent) : QObject(pParent) {}

CFigmoraEventSender::~CFigmoraEventSender() = default;

} // namespace QV
