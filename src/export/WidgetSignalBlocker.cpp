/*
 * Keeps two lists in step, objects and their former states, which the destructor undoes from the
 * back.
 */
#include "export/WidgetSignalBlocker.h"

#include <QObject>

CWidgetSignalBlocker::~CWidgetSignalBlocker()
{
    // Backwards, so an object added twice (false, then true remembered) ends at false.
    for (size_t i = m_kObjects.GetCount(); i-- > 0;)
        m_kObjects[i]->blockSignals(m_kWasBlocked[i]);
}

KT::Result CWidgetSignalBlocker::Add(QObject* pObject)
{
    if (!pObject)
        return KTS_OK;
    KT::Result r = m_kObjects.Add(pObject);
    if (!KTOK(r))
        return r;
    r = m_kWasBlocked.Add(pObject->signalsBlocked());
    if (!KTOK(r)) {
        (void)m_kObjects.RemoveAt(m_kObjects.GetCount() - 1);
        return r;
    }
    pObject->blockSignals(true);
    return KTS_OK;
}
