/*
 * Exercises intrusive reference counting and the two-way link between objects and the watchers
 * told of their death. Link records the pair on both sides, Watch on the watcher's side alone, and
 * whichever linked party dies first is taken out of the other's set. Objects report their
 * destruction through a flag, and watchers append themselves to a journal, both owned by the test,
 * so the number and order of notices can be compared. Heap objects are deleted by their last
 * Release, so objects on the stack must not be released down to 0.
 */
#include "foundation/DestroyWatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Object that records its own destruction into a flag the test keeps.
class CTracked : public KT::CDestoryWatchableObject
{
public:
    explicit CTracked(bool* pbDestroyed = nullptr) : m_pbDestroyed(pbDestroyed) {}
    ~CTracked() override
    {
        if (m_pbDestroyed)
            *m_pbDestroyed = true;
    }

private:
    // Written from the destructor, so the flag must outlive the object; null means that the
    // destruction is not recorded.
    bool* m_pbDestroyed;
};

// Object whose destructor tells the watchers first, while its own field is intact.
class CNotifyingFirst : public KT::CDestoryWatchableObject
{
public:
    ~CNotifyingFirst() override
    {
        // Has to run in this destructor: once the base destructor is running, the object no longer
        // counts as a CNotifyingFirst, and the watcher's dynamic_cast would give null.
        NotifyDestroy();
        m_nPayload = 0;
    }
    int m_nPayload = 42;
};

// Watcher that journals what it is told, and what the object held at that moment.
class CJournalWatcher : public KT::CDestroyWatcher
{
public:
    explicit CJournalWatcher(std::vector<const void*>* pJournal) : m_pJournal(pJournal) {}
    void OnObjectDestroyed(KT::CDestoryWatchableObject* pObject) override
    {
        // Logs the watcher's own address, not the object's, so the journal shows who was told and
        // in which order. The object pointer kept next to it is only for counting, as the object
        // is about to vanish.
        m_pJournal->push_back(this);
        m_kToldAbout.push_back(pObject);
        if (auto* pNotifying = dynamic_cast<CNotifyingFirst*>(pObject))
            m_nPayloadSeen = pNotifying->m_nPayload;
    }
    std::vector<KT::CDestoryWatchableObject*> m_kToldAbout;
    // Stays -1 if no CNotifyingFirst was seen; 42 means the notice came in time, 0 that it came
    // after the payload was cleared.
    int m_nPayloadSeen = -1;

private:
    std::vector<const void*>* m_pJournal;
};

// A new object counts 0, so its creator has to take the first reference itself. After the Release
// that returns 0 only the flag may be read, not the object.
TEST(ReferenceCount, StartsAtZeroAndTheLastReleaseDeletes)
{
    bool bDestroyed = false;
    auto* pObject = new CTracked(&bDestroyed);
    EXPECT_EQ(0, pObject->GetRefCount());
    EXPECT_EQ(1, pObject->AddRef());
    EXPECT_EQ(2, pObject->AddRef());
    EXPECT_EQ(1, pObject->Release());
    EXPECT_FALSE(bDestroyed);
    EXPECT_EQ(1, pObject->GetRefCount());
    EXPECT_EQ(0, pObject->Release());
    EXPECT_TRUE(bDestroyed);
}

TEST(ReferenceCount, IsAtomicAcrossThreads)
{
    bool bDestroyed = false;
    auto* pObject = new CTracked(&bDestroyed);
    // This reference keeps the count at 1 or more while the threads run, so no Release in the
    // loops can delete the object under another thread.
    pObject->AddRef();
    std::vector<std::thread> kThreads;
    for (int t = 0; t < 4; ++t) {
        kThreads.emplace_back([pObject] {
            for (int i = 0; i < 20000; ++i) {
                pObject->AddRef();
                pObject->Release();
            }
        });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(1, pObject->GetRefCount());
    EXPECT_FALSE(bDestroyed);
    pObject->Release();
    EXPECT_TRUE(bDestroyed);
}

// The original has one reference and one watcher, yet copy construction and assignment both leave
// the copy with none. Otherwise it would count references nobody holds and notify watchers that
// never linked to it.
TEST(ReferenceCount, CopiesStartAfresh)
{
    std::vector<const void*> kJournal;
    CJournalWatcher kWatcher(&kJournal);
    CTracked kOriginal;
    kOriginal.AddRef();
    ASSERT_EQ(KTS_OK, kWatcher.Link(&kOriginal));
    CTracked kCopy(kOriginal);
    EXPECT_EQ(0, kCopy.GetRefCount());
    EXPECT_TRUE(kCopy.GetWatchers().empty());
    kCopy = kOriginal;
    EXPECT_EQ(0, kCopy.GetRefCount());
    EXPECT_TRUE(kCopy.GetWatchers().empty());
}

// Adding is idempotent, so a single removal undoes both adds; removing something not held is an
// error.
TEST(WatcherSets, AddAndRemoveResults)
{
    std::set<int*> kSet;
    int a = 0;
    EXPECT_EQ(KTE_INVALIDARG, KT::CDestroyWatcher::RemoveFromSet(kSet, &a)) << "empty set";
    EXPECT_EQ(KTS_OK, KT::CDestroyWatcher::AddToSet(kSet, &a));
    EXPECT_EQ(KTS_OK, KT::CDestroyWatcher::AddToSet(kSet, &a)) << "already there";
    EXPECT_EQ(1u, kSet.size());
    int b = 0;
    EXPECT_EQ(KTE_INVALIDARG, KT::CDestroyWatcher::RemoveFromSet(kSet, &b)) << "not held";
    EXPECT_EQ(KTS_OK, KT::CDestroyWatcher::RemoveFromSet(kSet, &a));
    EXPECT_TRUE(kSet.empty());
}

// After Watch alone the object does not know the watcher and cannot tell it when it dies, so the
// entry has to be taken out by Unwatch.
TEST(DestroyWatcher, WatchAndUnwatchTouchOnlyTheWatcherSide)
{
    std::vector<const void*> kJournal;
    CJournalWatcher kWatcher(&kJournal);
    CTracked kObject;
    EXPECT_EQ(KTS_OK, kWatcher.Watch(&kObject));
    EXPECT_EQ(1u, kWatcher.GetWatched().count(&kObject));
    EXPECT_TRUE(kObject.GetWatchers().empty());
    EXPECT_EQ(KTS_OK, kWatcher.Unwatch(&kObject));
    EXPECT_EQ(KTE_INVALIDARG, kWatcher.Unwatch(&kObject));
}

TEST(DestroyWatcher, DyingObjectTellsEveryWatcherInAddressOrderAndLeavesTheirSets)
{
    std::vector<const void*> kJournal;
    // Array elements stand in increasing address order.
    CJournalWatcher kWatchers[3] = {CJournalWatcher(&kJournal), CJournalWatcher(&kJournal), CJournalWatcher(&kJournal)};
    bool bDestroyed = false;
    auto* pObject = new CTracked(&bDestroyed);
    pObject->AddRef();
    // Linked in reverse address order; told in address order.
    for (int i = 2; i >= 0; --i)
        ASSERT_EQ(KTS_OK, kWatchers[i].Link(pObject));
    EXPECT_EQ(3u, pObject->GetWatchers().size());

    pObject->Release();
    ASSERT_TRUE(bDestroyed);
    ASSERT_EQ(3u, kJournal.size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(&kWatchers[i], kJournal[i]);
        EXPECT_EQ(1u, kWatchers[i].m_kToldAbout.size());
        // An entry left here would be a dangling pointer once the object is gone.
        EXPECT_TRUE(kWatchers[i].GetWatched().empty());
    }
}

TEST(DestroyWatcher, NotifyDestroyFromTheDerivedDestructorSeesTheObjectWhole)
{
    std::vector<const void*> kJournal;
    CJournalWatcher kWatcher(&kJournal);
    {
        CNotifyingFirst kObject;
        ASSERT_EQ(KTS_OK, kWatcher.Link(&kObject));
    }
    EXPECT_EQ(1u, kJournal.size()) << "told once, not again by the base destructor";
    EXPECT_EQ(42, kWatcher.m_nPayloadSeen);
    EXPECT_TRUE(kWatcher.GetWatched().empty());
}

TEST(DestroyWatcher, DyingWatcherUnhooksFromItsObjects)
{
    std::vector<const void*> kJournal;
    CTracked kFirst, kSecond;
    auto pWatcher = std::make_unique<CJournalWatcher>(&kJournal);
    CJournalWatcher kOther(&kJournal);
    ASSERT_EQ(KTS_OK, pWatcher->Link(&kFirst));
    ASSERT_EQ(KTS_OK, pWatcher->Link(&kSecond));
    ASSERT_EQ(KTS_OK, kOther.Link(&kSecond));
    pWatcher.reset();
    EXPECT_TRUE(kFirst.GetWatchers().empty());
    // Only the dying watcher may leave the set; kOther still has to hear of kSecond's end.
    EXPECT_EQ(std::set<KT::CDestroyWatcher*>{&kOther}, kSecond.GetWatchers());
    EXPECT_TRUE(kJournal.empty()) << "nobody died";
}

TEST(DestroyWatcher, UnlinkUndoesLink)
{
    std::vector<const void*> kJournal;
    CJournalWatcher kWatcher(&kJournal);
    CTracked kObject;
    ASSERT_EQ(KTS_OK, kWatcher.Link(&kObject));
    EXPECT_EQ(KTS_OK, kWatcher.Unlink(&kObject));
    EXPECT_TRUE(kObject.GetWatchers().empty());
    EXPECT_TRUE(kWatcher.GetWatched().empty());
    EXPECT_EQ(KTE_INVALIDARG, kWatcher.Unlink(&kObject));
}

} // namespace
