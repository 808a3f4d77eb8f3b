/*
 * Keeps two sets of plain pointers in step: the watchers of an object and the objects of a
 * watcher. Whichever side dies first raises its flag and takes itself out of the other's set,
 * skipping a partner whose own destruction has begun, so a finished link leaves no dangling
 * pointer.
 */
#include "foundation/DestroyWatch.h"

#include <cassert>
#include <utility>

namespace KT {

CDestoryWatchableObject::~CDestoryWatchableObject()
{
    NotifyDestroy();
}

int32_t CDestoryWatchableObject::AddRef()
{
    return m_nRefCount.fetch_add(1) + 1;
}

int32_t CDestoryWatchableObject::Release()
{
    // The count is kept in a local because the object no longer exists after the delete.
    const int32_t nCount = m_nRefCount.fetch_sub(1) - 1;
    assert(nCount >= 0 && "Release without a reference");
    if (nCount == 0)
        delete this;
    return nCount;
}

void CDestoryWatchableObject::NotifyDestroy() noexcept
{
    // Set before the walk, so that Unlink called from a callback leaves this object's set alone
    // and Link is refused.
    m_bBeingDestroyed = true;
    // Walk a set of our own, so that a watcher that unlinks from this object while it
    // is told cannot invalidate the walk.
    std::set<CDestroyWatcher*> kWatchers;
    kWatchers.swap(m_kWatchers);
    for (CDestroyWatcher* pWatcher : kWatchers) {
        pWatcher->OnObjectDestroyed(this);
        // The watcher may have unlinked itself in the callback, so a missing entry is no error
        // here.
        if (!pWatcher->IsBeingDestroyed())
            (void)CDestroyWatcher::RemoveFromSet(pWatcher->m_kWatched, this);
    }
}

CDestroyWatcher::~CDestroyWatcher()
{
    m_bBeingDestroyed = true;
    for (CDestoryWatchableObject* pObject : m_kWatched) {
        if (!pObject->IsBeingDestroyed())
            (void)RemoveFromSet(pObject->m_kWatchers, this);
    }
}

Result CDestroyWatcher::Watch(CDestoryWatchableObject* pObject)
{
    if (m_bBeingDestroyed)
        return KTS_FALSE;
    return AddToSet(m_kWatched, pObject);
}

Result CDestroyWatcher::Unwatch(CDestoryWatchableObject* pObject)
{
    if (m_bBeingDestroyed)
        return KTS_FALSE;
    return RemoveFromSet(m_kWatched, pObject);
}

Result CDestroyWatcher::Link(CDestoryWatchableObject* pObject)
{
    assert(pObject);
    if (pObject->IsBeingDestroyed() || m_bBeingDestroyed)
        return KTS_FALSE;
    Result r = AddToSet(pObject->m_kWatchers, this);
    if (!KTOK(r))
        return r;
    r = AddToSet(m_kWatched, pObject);
    if (!KTOK(r))
        (void)RemoveFromSet(pObject->m_kWatchers, this);
    return r;
}

Result CDestroyWatcher::Unlink(CDestoryWatchableObject* pObject)
{
    assert(pObject);
    if (!pObject->IsBeingDestroyed())
        (void)RemoveFromSet(pObject->m_kWatchers, this);
    return RemoveFromSet(m_kWatched, pObject);
}

} // namespace KT
