/*
 * Checks the result codes, the list, map and set wrappers, the map lookup with a default, the
 * reference-holding pointer and the scope guard, mostly by comparing return codes and then the
 * contents left behind. Two helper types carry the harder cases: one writes its reference traffic
 * into a journal owned by the test, the other throws from its copy constructor while a static flag
 * is set. That flag is shared by all instances, so a small guard raises it for one block and
 * lowers it on exit. The journal is held by raw pointer and must outlive the objects that write to
 * it.
 */
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/ScopeExit.h"

#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reference-counted object that logs every AddRef and Release into a shared journal.
class CCountedObject : public KT::CHandle
{
public:
    CCountedObject(std::string strName, std::vector<std::string>* pJournal)
        : m_strName(std::move(strName)), m_pJournal(pJournal)
    {}
    int32_t AddRef() override
    {
        m_pJournal->push_back("AddRef " + m_strName);
        return ++m_nCount;
    }
    // Nothing is deleted when the count reaches 0, so instances can live on the stack and a test
    // can still read m_nCount after the last release.
    int32_t Release() override
    {
        m_pJournal->push_back("Release " + m_strName);
        return --m_nCount;
    }
    int32_t m_nCount = 0;

private:
    std::string m_strName;
    std::vector<std::string>* m_pJournal;
};

// Element whose copy throws once armed, to reach the containers' catch boundary.
struct CThrowingCopy
{
    // Static because the containers make the copies themselves, and a test cannot reach the
    // individual copy to arm it.
    static inline bool s_bArmed = false;
    int m_nValue = 0;
    CThrowingCopy() = default;
    explicit CThrowingCopy(int nValue) : m_nValue(nValue) {}
    // Declaring this constructor suppresses the implicit move constructor, so rvalues are copied
    // through here as well. The defaulted assignment does not look at the flag and never throws.
    CThrowingCopy(const CThrowingCopy& other) : m_nValue(other.m_nValue)
    {
        if (s_bArmed)
            throw std::runtime_error("copy failed");
    }
    CThrowingCopy& operator=(const CThrowingCopy&) = default;
    bool operator<(const CThrowingCopy& other) const { return m_nValue < other.m_nValue; }
};

// Scope guard for the flag. The destructor lowers it even when a fatal assertion returns from the
// middle of the block, so later tests can copy again.
struct ArmThrowingCopy
{
    ArmThrowingCopy() { CThrowingCopy::s_bArmed = true; }
    ~ArmThrowingCopy() { CThrowingCopy::s_bArmed = false; }
};

} // namespace

// The numbers are written out so that renumbering a code fails here even if its name is used
// consistently elsewhere. Failures in the table have the top bit set and successes do not, so
// KTS_FALSE with value 1 still passes KTOK.
TEST(ResultTest, CodesAndSuccessTest)
{
    struct Row
    {
        const char* name;
        KT::Result r;
        uint32_t value;
        bool ok;
    };
    const Row rows[] = {
        {"KTS_OK", KTS_OK, 0, true},
        {"KTS_FALSE", KTS_FALSE, 1, true},
        {"KTS_ABORTED", KTS_ABORTED, 2, true},
        {"KTE_FAIL", KTE_FAIL, 0x80000000u, false},
        {"KTE_NOTIMPL", KTE_NOTIMPL, 0x80000001u, false},
        {"KTE_OUTOFMEMORY", KTE_OUTOFMEMORY, 0x80000002u, false},
        {"KTE_INVALIDARG", KTE_INVALIDARG, 0x80000003u, false},
        {"KTE_OUTOFRANGE", KTE_OUTOFRANGE, 0x80000004u, false},
        {"KTE_INVALIDDATA", KTE_INVALIDDATA, 0x80000005u, false},
        {"KTE_IOFAIL", KTE_IOFAIL, 0x80000006u, false},
        {"KTE_FILENOTFOUND", KTE_FILENOTFOUND, 0x80000007u, false},
        {"KTE_NEWERVERSION", KTE_NEWERVERSION, 0x8000000Au, false},
        {"KTE_BADCLASSID", KTE_BADCLASSID, 0x8000000Cu, false},
        {"KTE_ACCESSDENIED", KTE_ACCESSDENIED, 0x80000011u, false},
        {"KTE_LODORDER", KTE_LODORDER, 0x80030002u, false},
    };
    static_assert(sizeof(KT::Result) == 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<uint32_t>(row.r.code), row.value);
        EXPECT_EQ(KTOK(row.r), row.ok);
    }
}

// Equal sizes mean that the wrapper adds no data member or virtual table pointer to the vector.
// The checks run at compile time; bool is listed separately because std::vector<bool> is a packed
// specialisation with its own layout.
TEST(ArrayListTest, LayoutIsTheWrappedVector)
{
    static_assert(sizeof(KT::CArrayList<KT::CHandle*>) == sizeof(std::vector<KT::CHandle*>));
    static_assert(sizeof(KT::CArrayList<std::wstring>) == sizeof(std::vector<std::wstring>));
    static_assert(sizeof(KT::CArrayList<bool>) == sizeof(std::vector<bool>));
}

// A rejected index must leave the contents alone. The huge index is the largest size_t: a bounds
// test written as index + 1 <= count would wrap to 0 <= 3 and let it through.
TEST(ArrayListTest, RemoveAtTable)
{
    struct Row
    {
        const char* name;
        std::vector<int> start;
        size_t index;
        KT::Result result;
        std::vector<int> after;
    };
    const Row rows[] = {
        {"empty list", {}, 0, KTE_OUTOFRANGE, {}},
        {"index equal to count", {1, 2, 3}, 3, KTE_OUTOFRANGE, {1, 2, 3}},
        {"huge index", {1, 2, 3}, static_cast<size_t>(-1), KTE_OUTOFRANGE, {1, 2, 3}},
        {"first", {1, 2, 3}, 0, KTS_OK, {2, 3}},
        {"middle", {1, 2, 3}, 1, KTS_OK, {1, 3}},
        {"last", {1, 2, 3}, 2, KTS_OK, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KT::CArrayList<int> list;
        for (int v : row.start)
            ASSERT_EQ(list.Add(v), KTS_OK);
        EXPECT_EQ(list.RemoveAt(row.index), row.result);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), row.after);
    }
}

// RemoveAll gives the storage back, so the capacity falls to 0, whereas SetCount(0) drops the
// elements but keeps the block for reuse.
TEST(ArrayListTest, RemoveAllFreesAndSetCountKeepsCapacity)
{
    KT::CArrayList<unsigned> list;
    EXPECT_EQ(list.RemoveAll(), KTS_OK);
    EXPECT_EQ(list.GetCapacity(), 0u);

    ASSERT_EQ(list.SetCount(8), KTS_OK);
    for (size_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list[i], 0u);
    const size_t nCapacity = list.GetCapacity();
    ASSERT_EQ(list.SetCount(0), KTS_OK);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), nCapacity);

    // The block still has room for at least 8 elements, so going from 1 to 3 needs no new one.
    // Slots 1 and 2 must nevertheless be set to 0, and the 7 in slot 0 must survive.
    ASSERT_EQ(list.Add(7u), KTS_OK);
    ASSERT_EQ(list.SetCount(3), KTS_OK); // grows within the capacity
    EXPECT_EQ(list[0], 7u);
    EXPECT_EQ(list[1], 0u);
    EXPECT_EQ(list[2], 0u);
    EXPECT_EQ(list.GetCapacity(), nCapacity);

    EXPECT_EQ(list.RemoveAll(), KTS_OK);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), 0u);
}

// Growth default-constructs the new slots: an empty inner list in the nested case, and empty
// strings behind the existing "a" in the other.
TEST(ArrayListTest, SetCountGrowsWithEmptyElements)
{
    KT::CArrayList<KT::CArrayList<std::wstring>> lists;
    ASSERT_EQ(lists.SetCount(2), KTS_OK);
    EXPECT_EQ(lists[1].GetCount(), 0u);

    KT::CArrayList<std::wstring> names;
    ASSERT_EQ(names.Add(std::wstring(L"a")), KTS_OK);
    ASSERT_EQ(names.SetCount(3), KTS_OK);
    EXPECT_EQ(names[0], L"a");
    EXPECT_TRUE(names[2].empty());
}

TEST(ArrayListTest, ReserveTable)
{
    KT::CArrayList<std::wstring> list;
    ASSERT_EQ(list.Reserve(10), KTS_OK);
    EXPECT_EQ(list.GetCapacity(), 10u);
    EXPECT_EQ(list.Reserve(4), KTS_OK); // below the current capacity: nothing
    EXPECT_EQ(list.GetCapacity(), 10u);
    // No block of this size can be had, so the failure has to come back as a result code, not as
    // an exception, with the capacity still 10.
    EXPECT_EQ(list.Reserve(static_cast<size_t>(-1)), KTE_OUTOFMEMORY);
    EXPECT_EQ(list.GetCapacity(), 10u);
    // Remembers where the first element lies after the first Add. If one of the nine later adds
    // moved the block, the comparison after the loop would fail.
    const std::wstring* pFirst = nullptr;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(list.Add(L"x"), KTS_OK);
        if (i == 0)
            pFirst = &list[0];
    }
    EXPECT_EQ(&list[0], pFirst); // adding within the capacity does not reallocate
}

TEST(ArrayListTest, AddCopiesOrMovesStrings)
{
    KT::CArrayList<std::wstring> list;
    std::wstring strCopied = L"copied";
    // The text is longer than the buffer that common string implementations keep inside the
    // object, so a move hands over the heap block and empties the source. The standard itself
    // promises only a valid state for a moved-from string.
    std::wstring strMoved = L"a name long enough to live on the heap";
    ASSERT_EQ(list.Add(strCopied), KTS_OK);
    ASSERT_EQ(list.Add(std::move(strMoved)), KTS_OK);
    EXPECT_EQ(strCopied, L"copied");
    EXPECT_TRUE(strMoved.empty());
    EXPECT_EQ(list[1], L"a name long enough to live on the heap");
}

// Append turns a, d into a, d, e, f; b and c then go in before index 1, giving a to f, and
// removing index 4 drops the e. Each position is taken from a fresh begin(), since an insertion
// may reallocate and invalidate older iterators.
TEST(ArrayListTest, AppendInsertRangeAndRemove)
{
    KT::CArrayList<std::wstring> list;
    KT::CArrayList<std::wstring> other;
    ASSERT_EQ(list.Add(L"a"), KTS_OK);
    ASSERT_EQ(list.Add(L"d"), KTS_OK);
    ASSERT_EQ(other.Add(L"e"), KTS_OK);
    ASSERT_EQ(other.Add(L"f"), KTS_OK);
    ASSERT_EQ(list.Append(other), KTS_OK);
    const std::wstring middle[] = {L"b", L"c"};
    ASSERT_EQ(list.InsertRange(list.begin() + 1, std::begin(middle), std::end(middle)), KTS_OK);
    EXPECT_EQ(std::vector<std::wstring>(list.begin(), list.end()),
              (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e", L"f"}));
    ASSERT_EQ(list.Remove(list.begin() + 4), KTS_OK);
    EXPECT_EQ(std::vector<std::wstring>(list.begin(), list.end()),
              (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"f"}));
    EXPECT_EQ(other.GetCount(), 2u);
}

TEST(ArrayListTest, PackedBoolsAndQStrings)
{
    // Indexing a std::vector<bool> yields a proxy or a plain value instead of a reference to bool,
    // so the wrapper's index operator has to cope with this element type too.
    KT::CArrayList<bool> flags;
    ASSERT_EQ(flags.Add(true), KTS_OK);
    ASSERT_EQ(flags.Add(false), KTS_OK);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);

    KT::CArrayList<QString> texts;
    ASSERT_EQ(texts.Add(QStringLiteral("x")), KTS_OK);
    EXPECT_EQ(texts[0], QStringLiteral("x"));
}

TEST(ArrayListTest, ThrowingCopyIsCaughtAndLeavesListUnchanged)
{
    KT::CArrayList<CThrowingCopy> list;
    ASSERT_EQ(list.Add(CThrowingCopy(1)), KTS_OK);
    const CThrowingCopy kElement(2);
    {
        ArmThrowingCopy arm;
        // The const argument forces a copy. What it throws is a std::runtime_error, not
        // std::bad_alloc, yet the caller still sees KTE_OUTOFMEMORY, and the element added earlier
        // stays as it was.
        EXPECT_EQ(list.Add(kElement), KTE_OUTOFMEMORY);
    }
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0].m_nValue, 1);
}

TEST(ArrayListTest, RefPtrElementsHoldAndReleaseReferences)
{
    std::vector<std::string> journal;
    CCountedObject a("a", &journal);
    CCountedObject b("b", &journal);
    {
        KT::CArrayList<CRefPtr<CCountedObject>> list;
        ASSERT_EQ(list.Add(CRefPtr<CCountedObject>(&a)), KTS_OK);
        CRefPtr<CCountedObject> pB(&b);
        ASSERT_EQ(list.Add(pB), KTS_OK);
        // The temporary pointer to a is gone, so only the list holds it; b is held by the list and
        // by pB.
        EXPECT_EQ(a.m_nCount, 1);
        EXPECT_EQ(b.m_nCount, 2);

        KT::CArrayList<KT::CArrayList<CRefPtr<CCountedObject>>> nested;
        // Copying the list copies its pointers, so a rises to 2. SetCount(0) on the outer list
        // destroys the inner copy and brings a back to 1.
        ASSERT_EQ(nested.Add(list), KTS_OK);
        EXPECT_EQ(a.m_nCount, 2);
        ASSERT_EQ(nested.SetCount(0), KTS_OK);
        EXPECT_EQ(a.m_nCount, 1);

        ASSERT_EQ(list.RemoveAll(), KTS_OK);
        EXPECT_EQ(a.m_nCount, 0);
        EXPECT_EQ(b.m_nCount, 1);
    }
    EXPECT_EQ(b.m_nCount, 0);
}

// Key 5 is optionally stored with 1 first, then 9 is offered. KTS_FALSE passes KTOK, so a caller
// who needs to know whether its value was stored has to compare the exact code.
TEST(MapTest, InsertTable)
{
    struct Row
    {
        const char* name;
        bool existing;
        bool replace;
        KT::Result result;
        int value;
    };
    const Row rows[] = {
        {"missing key, no replace", false, false, KTS_OK, 9},
        {"missing key, replace", false, true, KTS_OK, 9},
        {"existing key, no replace keeps the old value", true, false, KTS_FALSE, 1},
        {"existing key, replace stores the new value", true, true, KTS_OK, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KT::CMap<uint32_t, int> map;
        if (row.existing) {
            ASSERT_EQ(map.Insert(5u, 1, false), KTS_OK);
        }
        EXPECT_EQ(map.Insert(5u, 9, row.replace), row.result);
        ASSERT_NE(map.Find(5u), nullptr);
        EXPECT_EQ(*map.Find(5u), row.value);
        EXPECT_EQ(map.GetCount(), 1u);
    }
    KT::CMap<const void*, bool> flags;
    ASSERT_EQ(flags.Insert(&flags, true, false), KTS_OK);
    EXPECT_EQ(flags.RemoveAll(), KTS_OK);
    EXPECT_TRUE(flags.IsEmpty());
}

// The copy fails inside Insert, and key 1 must not stay behind without its value.
TEST(MapTest, ThrowingValueCopyLeavesMapUnchanged)
{
    KT::CMap<int, CThrowingCopy> map;
    const CThrowingCopy kValue(3);
    {
        ArmThrowingCopy arm;
        EXPECT_EQ(map.Insert(1, kValue, false), KTE_OUTOFMEMORY);
    }
    EXPECT_TRUE(map.IsEmpty());
}

TEST(SetTest, AddKeepsOneCopyAndOrdersByKeyType)
{
    KT::CSet<std::wstring> names;
    EXPECT_EQ(names.Add(L"b"), KTS_OK);
    // A duplicate answers KTS_OK here, unlike CMap::Insert without replace, which answers
    // KTS_FALSE; the count is what shows that nothing was added.
    EXPECT_EQ(names.Add(L"b"), KTS_OK);
    EXPECT_EQ(names.GetCount(), 1u);

    KT::CSet<int32_t> signedKeys;
    KT::CSet<uint32_t> unsignedKeys;
    // As uint32_t, -1 becomes 0xFFFFFFFF, so the same key sorts first in the signed set and last
    // in the unsigned one.
    for (int32_t v : {3, -1, 0}) {
        ASSERT_EQ(signedKeys.Add(v), KTS_OK);
        ASSERT_EQ(unsignedKeys.Add(static_cast<uint32_t>(v)), KTS_OK);
    }
    EXPECT_EQ(std::vector<int32_t>(signedKeys.begin(), signedKeys.end()), (std::vector<int32_t>{-1, 0, 3}));
    EXPECT_EQ(std::vector<uint32_t>(unsignedKeys.begin(), unsignedKeys.end()),
              (std::vector<uint32_t>{0u, 3u, 0xFFFFFFFFu}));
}

TEST(GetMapValueOrDefaultTest, HitsAndSharedDefaults)
{
    const std::map<std::wstring, float> floats{{L"a", 2.5f}};
    const std::map<std::wstring, std::wstring> texts{{L"a", L"x"}};
    const std::map<std::wstring, KT::CArrayList<std::wstring>> lists;
    const std::map<uint32_t, std::wstring> bits{{4u, L"Head"}};

    EXPECT_EQ(GetMapValueOrDefault(floats, std::wstring(L"a")), 2.5f);
    EXPECT_EQ(GetMapValueOrDefault(floats, std::wstring(L"missing")), 0.0f);
    EXPECT_EQ(GetMapValueOrDefault(texts, std::wstring(L"a")), L"x");
    EXPECT_EQ(GetMapValueOrDefault(texts, std::wstring(L"b")), L"");
    EXPECT_EQ(GetMapValueOrDefault(lists, std::wstring(L"b")).GetCount(), 0u);
    EXPECT_EQ(GetMapValueOrDefault(bits, 4u), L"Head");
    // Two misses with different keys yield the same address, so the default is one shared object
    // returned by reference, not a temporary made for each call.
    EXPECT_EQ(&GetMapValueOrDefault(texts, std::wstring(L"b")), &GetMapValueOrDefault(texts, std::wstring(L"c")));
}

// The order matters when the old object holds the last reference to the new one: releasing first
// could destroy the new object before it is retained.
TEST(RefPtrTest, AssignmentTakesTheNewReferenceBeforeReleasingTheOld)
{
    std::vector<std::string> journal;
    CCountedObject a("a", &journal);
    CCountedObject b("b", &journal);
    {
        CRefPtr<CCountedObject> p(&a);
        CRefPtr<CCountedObject> q(&b);
        p = p; // the same pointer: nothing happens
        // Constructing pSame logs an AddRef, but assigning it to p logs nothing, because both
        // already hold the same raw pointer.
        CRefPtr<CCountedObject> pSame(&a);
        p = pSame;
        p = q;
        CRefPtr<CCountedObject> empty;
        q = empty;
        EXPECT_FALSE(q);
        EXPECT_EQ(p.Get(), &b);
    }
    // Locals are destroyed in reverse order of construction, so pSame releases a before p releases
    // b.
    const std::vector<std::string> expected = {
        "AddRef a",  "AddRef b",  "AddRef a", // p, q, pSame
        "AddRef b",  "Release a",             // p = q
        "Release b",                          // q = empty
        "Release a", "Release b",             // pSame, p leave scope (q is empty)
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(a.m_nCount, 0);
    EXPECT_EQ(b.m_nCount, 0);
}

TEST(ScopeExitTest, RunsOnceAndEmptyCallableDoesNothing)
{
    int nCalls = 0;
    {
        CScopeExit kExit([&] { ++nCalls; });
        EXPECT_EQ(nCalls, 0);
    }
    EXPECT_EQ(nCalls, 1);
    {
        // Invoking an empty std::function throws std::bad_function_call, and an exception leaving
        // a destructor normally ends the program, so the guard must not call it.
        CScopeExit kEmpty{std::function<void()>()};
    }
    EXPECT_EQ(nCalls, 1);
}
