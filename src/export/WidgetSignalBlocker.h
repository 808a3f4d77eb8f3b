#pragma once

#include "foundation/Containers.h"

class QObject;

// Blocks the signals of a group of objects for the length of a scope, so that
// programmatic changes do not run their slots. Destruction gives each object back the
// blocked state it had when it was added, the last added first. Objects must outlive
// the blocker.
class CWidgetSignalBlocker
{
public:
    CWidgetSignalBlocker() = default;
    CWidgetSignalBlocker(const CWidgetSignalBlocker&) = delete;
    CWidgetSignalBlocker& operator=(const CWidgetSignalBlocker&) = delete;
    ~CWidgetSignalBlocker();

    // Blocks pObject's signals and remembers its former state; null is ignored. When
    // the blocker cannot remember it, the object is left as it was and
    // KTE_OUTOFMEMORY is answered.
    KT::Result Add(QObject* pObject);

private:
    KT::CArrayList<QObject*> m_kObjects;
    KT::CArrayList<bool> m_kWasBlocked;
};
