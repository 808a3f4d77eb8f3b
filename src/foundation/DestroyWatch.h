#pragma once

// Reference-counted objects that tell their watchers when they die, and the watchers.
// An object and a watcher are linked when each holds the other in its set; the sets
// hold plain pointers ordered by address and own nothing. Only the reference count
// is thread-safe: linking, unlinking and destruction happen on one thread at a time.

#include "foundation/Guarded.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <set>

namespace KT {

class CDestroyWatcher;

// Base of every reference-counted object of the framework and of the settings objects.
// A new object has count 0: its creator takes the first reference with AddRef, and the
// Release that brings the count from 1 to 0 deletes it (so it must come from new).
// Static and stack objects are never released. A copy starts with count 0 and no
// watchers; assignment keeps both.
class CDestoryWatchableObject : public CHandle
{
public:
    CDestoryWatchableObject() = default;
    CDestoryWatchableObject(const CDestoryWatchableObject&) noexcept {}
    CDestoryWatchableObject& operator=(const CDestoryWatchableObject&) noexcept { return *this; }
    // Tells the watchers (NotifyDestroy) unless a derived destructor did so already.
    ~CDestoryWatchableObject() override;

    // Atomically adds one reference; returns the count after the change.
    int32_t AddRef() override;
    // Atomically drops one reference and deletes the object when none is left;
    // returns the count after the change. The count must be above 0.
    int32_t Release() override;

    // Sets the being-destroyed flag, calls OnObjectDestroyed of every watcher in
    // address order and drops this object from the watched set of each watcher that
    // is not being destroyed itself; the watcher set is empty afterwards. A most-derived
    // destructor calls it first, so that watchers see the object whole.
    // A watcher's OnObjectDestroyed must not destroy that watcher.
    void NotifyDestroy() noexcept;

    int32_t GetRefCount() const { return m_nRefCount.load(); }
    bool IsBeingDestroyed() const { return m_bBeingDestroyed; }
    const std::set<CDestroyWatcher*>& GetWatchers() const { return m_kWatchers; }

private:
    friend class CDestroyWatcher;

    std::atomic<int32_t> m_nRefCount{0};
    bool m_bBeingDestroyed = false;
    std::set<CDestroyWatcher*> m_kWatchers;
};

// The other side of the link: told when a watched object dies. Its destruction
// unhooks it from every object it watches. Not copyable.
class CDestroyWatcher
{
public:
    CDestroyWatcher() = default;
    CDestroyWatcher(const CDestroyWatcher&) = delete;
    CDestroyWatcher& operator=(const CDestroyWatcher&) = delete;
    virtual ~CDestroyWatcher();

    // Called from the dying object's NotifyDestroy, before the object leaves the
    // watched set.
    virtual void OnObjectDestroyed(CDestoryWatchableObject* pObject) = 0;

    // Adds the object to the watched set only (the object's own set is not touched).
    // KTS_FALSE while this watcher is being destroyed; KTE_OUTOFMEMORY.
    virtual Result Watch(CDestoryWatchableObject* pObject);
    // Removes the object from the watched set only. KTS_FALSE while this watcher is
    // being destroyed; KTE_INVALIDARG when the set does not hold it.
    virtual Result Unwatch(CDestoryWatchableObject* pObject);

    // Links both ways: unless the object is being destroyed this watcher joins the
    // object's watcher set, and when that succeeded and this watcher is not being
    // destroyed the object joins the watched set. KTS_FALSE when either is being
    // destroyed; KTE_OUTOFMEMORY (a half link is undone).
    Result Link(CDestoryWatchableObject* pObject);
    // Undoes Link: this watcher leaves the object's watcher set unless the object is
    // being destroyed, and the object leaves the watched set. KTE_INVALIDARG when the
    // watched set did not hold it.
    Result Unlink(CDestoryWatchableObject* pObject);

    // Inserts the pointer; KTS_OK whether inserted or already there, KTE_OUTOFMEMORY.
    template <typename T>
    static Result AddToSet(std::set<T*>& kSet, T* pItem) noexcept
    {
        return Guarded([&] {
            kSet.insert(pItem);
            return KTS_OK;
        });
    }

    // Erases the pointer; KTE_INVALIDARG when the set does not hold it.
    template <typename T>
    static Result RemoveFromSet(std::set<T*>& kSet, T* pItem) noexcept
    {
        return kSet.erase(pItem) != 0 ? KTS_OK : KTE_INVALIDARG;
    }

    bool IsBeingDestroyed() const { return m_bBeingDestroyed; }
    const std::set<CDestoryWatchableObject*>& GetWatched() const { return m_kWatched; }

private:
    friend class CDestoryWatchableObject;

    std::set<CDestoryWatchableObject*> m_kWatched;
    bool m_bBeingDestroyed = false;
};

} // namespace KT
