/*
 * Tests the base object in memory: reference counting, copying, marks, searching, cloning, the
 * chain of custom data and what it reports about itself. Most tests start from Tree, in which the
 * root holds a first custom-data object and that one links to a second. The base object follows
 * the link to the first, or head, and leaves the rest of the chain to the head, which explains
 * many of the expected counts. Calls written with KT::CBase:: bypass overrides in the test
 * classes, so that the base version itself is tested.
 */
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/RecordingReferenceCallback.h"
#include "framework/fixtures/TestObjects.h"

#include "KTFramework/TalpinID.h"
#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace KTTest;

namespace {

// An exact comparison, passed to the search functions as their name test.
bool SameName(const std::wstring& strName, const std::wstring& strWanted)
{
    return strName == strWanted;
}

// A CBase without a Clone of its own, which logs OnModified.
class CPlainBase : public KT::CBase
{
public:
    // Records the value of each call, so a test can see whether the hook ran at all.
    void OnModified(bool bModified) override { m_kOnModified.push_back(bModified); }
    std::vector<bool> m_kOnModified;
};

TEST(Base, LivesFromFirstReferenceToLastRelease)
{
    auto* pObject = new CTestBase(L"a");
    // The id is kept in a variable because it is still needed after the object is gone.
    const uint64_t nId = pObject->GetUniqueId();
    EXPECT_NE(nId, 0u);
    EXPECT_EQ(pObject->GetRefCount(), 0);
    EXPECT_TRUE(IsUniqueIDLive(nId));
    // The difference between this count and the later one shows that the id is given back exactly
    // once.
    const uint64_t nReleasesBefore = GetUniqueIDReleaseCount();
    pObject->AddRef();
    // A new object starts at zero references, so this release drops the first and last one. The
    // object must not be used after it.
    EXPECT_EQ(pObject->Release(), 0);
    EXPECT_FALSE(IsUniqueIDLive(nId));
    EXPECT_EQ(GetUniqueIDReleaseCount(), nReleasesBefore + 1);
}

TEST(Base, CopyTakesOnlyTheName)
{
    CTestBase kSource(L"source");
    // Has to come before BlockModify is set, since a blocked object ignores SetModified and the
    // copy would then have no modified state to leave behind.
    kSource.SetModified(true);
    kSource.Marked = true;
    kSource.BlockModify = true;
    CRefPtr<KT::CBase> spData = new CTestCustomData(L"data");
    ASSERT_EQ(kSource.AddCustomData(spData.Get(), false), KTS_OK);

    CTestBase kCopy(kSource);
    EXPECT_EQ(kCopy.Name, L"source");
    EXPECT_NE(kCopy.GetUniqueId(), kSource.GetUniqueId());
    EXPECT_EQ(kCopy.GetCustomData(), nullptr);
    EXPECT_FALSE(kCopy.IsModified());
    EXPECT_FALSE(kCopy.Marked);
    EXPECT_FALSE(kCopy.BlockModify);
    EXPECT_EQ(kCopy.BaseState, 0u);
}

TEST(Base, SetModifiedFollowsBlockModify)
{
    struct Case
    {
        const char* label;
        bool block;
        uint32_t stateBefore;
        bool value;
        // Bit 0 is the modified flag and the rest must be kept: 6 with the flag set becomes 7.
        uint32_t stateAfter;
        bool hookCalled;
    };
    const Case kCases[] = {
        {"set", false, 0, true, 1, true},
        {"clear", false, 1, false, 0, true},
        {"other bits stay", false, 6, true, 7, true},
        {"blocked set changes nothing", true, 0, true, 0, false},
        {"blocked clear changes nothing", true, 1, false, 1, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        CPlainBase kObject;
        kObject.BlockModify = kCase.block;
        // Written directly, so that setting up the state neither calls the hook nor is stopped by
        // BlockModify.
        kObject.BaseState = kCase.stateBefore;
        kObject.SetModified(kCase.value);
        EXPECT_EQ(kObject.BaseState, kCase.stateAfter);
        EXPECT_EQ(kObject.m_kOnModified.size(), kCase.hookCalled ? 1u : 0u);
        EXPECT_EQ(kObject.IsModified(), (kCase.stateAfter & 1u) != 0);
    }
}

// An object with a chain of two custom-data objects, the second with an owner.
struct Tree
{
    CRefPtr<CTestNerith> spRoot = new CTestNerith(L"root");
    CRefPtr<CTestCustomData> spData = new CTestCustomData(L"data");
    CRefPtr<CTestCustomDataHP> spDataHP = new CTestCustomDataHP();
    Tree()
    {
        spDataHP->Name = L"dataHP";
        // The order decides the chain: the first object added becomes the head, and the second is
        // linked behind it. Non-fatal checks are used because the fatal ones of GoogleTest return
        // from the function, which a constructor does not allow.
        EXPECT_EQ(spRoot->AddCustomData(spData.Get(), false), KTS_OK);
        EXPECT_EQ(spRoot->AddCustomData(spDataHP.Get(), true), KTS_OK);
    }
};

TEST(Base, FindObjectAppliesMarkClassAndNameFilters)
{
    Tree kTree;
    // A null name or record switches that filter off. The search tries the object before its
    // custom data, so with no filter at all the root is returned.
    struct Case
    {
        const char* label;
        const wchar_t* name;
        const KT::ClassInfo* record;
        bool includeDerived;
        bool markedOnly;
        bool markRoot;
        KT::CBase* expected;
    };
    KT::CBase* pRoot = kTree.spRoot.Get();
    KT::CBase* pData = kTree.spData.Get();
    const Case kCases[] = {
        {"no filter finds the object", nullptr, nullptr, false, false, false, pRoot},
        {"marked only skips an unmarked tree", nullptr, nullptr, false, true, false, nullptr},
        {"marked only finds a marked object", nullptr, nullptr, false, true, true, pRoot},
        {"name of the object", L"root", nullptr, false, false, false, pRoot},
        {"name of the custom-data head", L"data", nullptr, false, false, false, pData},
        {"unknown name", L"none", nullptr, false, false, false, nullptr},
        {"exact class of the object", nullptr, &KT::g_kCNerithInfo, false, false, false, pRoot},
        {"base class, exact test", nullptr, &KT::g_kCBaseInfo, false, false, false, nullptr},
        {"base class, kind-of test", nullptr, &KT::g_kCBaseInfo, true, false, false, pRoot},
        {"class of the head", nullptr, &KT::GetCCustomDataInfo(), false, false, false, pData},
        {"name and class must both match", L"root", &KT::GetCCustomDataInfo(), true, false, false, nullptr},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        // Set or cleared anew for each case, as the cases share one tree. The custom data is never
        // marked here.
        kTree.spRoot->Marked = kCase.markRoot;
        EXPECT_EQ(kTree.spRoot->FindObject(kCase.name, SameName, kCase.record, kCase.includeDerived, kCase.markedOnly),
                  kCase.expected);
    }
}

TEST(Base, FindObjectsCollectsEveryMatchInWalkOrder)
{
    Tree kTree;
    kTree.spData->AddRef();
    KT::CArrayList<KT::CBase*> kFound;
    // The head's own walk does not follow the chain (that is the custom data's business).
    kTree.spRoot->FindObjects(kFound, nullptr, SameName, &KT::g_kCBaseInfo, true, false);
    // The root and the head both derive from the base class. The second custom-data object does
    // too, but the walk does not reach it.
    ASSERT_EQ(kFound.GetCount(), 2u);
    EXPECT_EQ(kFound[0], kTree.spRoot.Get());
    EXPECT_EQ(kFound[1], kTree.spData.Get());
    kTree.spData->Release();
}

TEST(Base, MarkByUniqueIdMarksListedObjectsAndTheirOwners)
{
    struct Case
    {
        const char* label;
        bool listRoot;
        bool listData;
        bool rootMarked;
        bool dataMarked;
    };
    // Marks pass upwards only: a listed head marks the root, while a listed root leaves the head
    // unmarked.
    const Case kCases[] = {
        {"empty set clears every mark", false, false, false, false},
        {"listed object only", true, false, true, false},
        {"listed head marks its owner", false, true, true, true},
        {"both listed", true, true, true, true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        Tree kTree;
        // Both objects start out marked, so a case that expects no mark also shows that old marks
        // are removed.
        kTree.spRoot->Marked = true;
        kTree.spData->Marked = true;
        std::set<uint64_t> kIds;
        if (kCase.listRoot)
            kIds.insert(kTree.spRoot->GetUniqueId());
        if (kCase.listData)
            kIds.insert(kTree.spData->GetUniqueId());
        EXPECT_EQ(kTree.spRoot->MarkByUniqueId(kIds), kCase.rootMarked);
        EXPECT_EQ(kTree.spRoot->Marked, kCase.rootMarked);
        EXPECT_EQ(kTree.spData->Marked, kCase.dataMarked);
        kTree.spRoot->ClearMark();
        EXPECT_FALSE(kTree.spRoot->Marked);
        EXPECT_FALSE(kTree.spData->Marked);
    }
}

TEST(Base, AddCustomDataBuildsTheChain)
{
    Tree kTree;
    EXPECT_EQ(kTree.spRoot->GetCustomData(), kTree.spData.Get());
    EXPECT_EQ(kTree.spData->GetNext(), kTree.spDataHP.Get());
    EXPECT_TRUE(kTree.spData->IsModified()) << "the last object of the chain is marked when linked to";
    EXPECT_EQ(kTree.spDataHP->m_nSetOwnerCalls, 1);
    EXPECT_EQ(kTree.spDataHP->GetOwner(), kTree.spRoot.Get());
    // One reference is held by the tree's own pointer and one by the root's link.
    EXPECT_EQ(kTree.spData->GetRefCount(), 2);

    struct Case
    {
        const char* label;
        KT::CBase* object;
        bool bindOwner;
        KT::Result expected;
        // Whether the root counts as modified afterwards. Null and objects of the wrong class are
        // refused before the flag is set, duplicates only after it.
        bool modified;
    };
    CRefPtr<CTestCustomDataHP> spUnbound = new CTestCustomDataHP();
    CRefPtr<CTestNerith> spNotCustomData = new CTestNerith(L"other");
    const Case kCases[] = {
        {"null object", nullptr, false, KTE_INVALIDARG, false},
        {"an object that is not custom data", spNotCustomData.Get(), false, KTE_INVALIDARG, false},
        {"the head again, still marks modified", kTree.spData.Get(), false, KTE_INVALIDARG, true},
        {"the last object again", kTree.spDataHP.Get(), true, KTE_INVALIDARG, true},
        {"owner not bound without the flag", spUnbound.Get(), false, KTS_OK, true},
    };
    // The cases work on the same tree one after another, so the object added in the last one ends
    // up behind those already linked.
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        kTree.spRoot->SetModified(false);
        EXPECT_EQ(kTree.spRoot->AddCustomData(kCase.object, kCase.bindOwner), kCase.expected);
        EXPECT_EQ(kTree.spRoot->IsModified(), kCase.modified);
    }
    // One call comes from building the tree. The other comes from the case that adds the last
    // object again with binding, although that addition is refused.
    EXPECT_EQ(kTree.spDataHP->m_nSetOwnerCalls, 2) << "binding happens before the duplicate check";
    EXPECT_EQ(spUnbound->m_nSetOwnerCalls, 0);
    EXPECT_EQ(kTree.spDataHP->GetNext(), spUnbound.Get());
    EXPECT_EQ(spUnbound->GetNext(), nullptr);
}

TEST(Base, CloneWithMapClonesEachObjectOnce)
{
    Tree kTree;
    // Links each original to its clone. An object found in the map is not cloned again, so shared
    // objects stay shared among the clones.
    KT::CloneMap kMap;
    CRefPtr<KT::CBase> spClone;
    ASSERT_EQ(kTree.spRoot->CloneWithMap(spClone, kMap, nullptr), KTS_OK);
    ASSERT_TRUE(spClone);
    EXPECT_NE(spClone.Get(), kTree.spRoot.Get());
    EXPECT_EQ(spClone->Name, L"root");
    EXPECT_EQ(kMap.size(), 2u) << "the object and the head; the head's successor is the host's to clone";
    EXPECT_EQ(kMap.at(kTree.spRoot.Get()), spClone.Get());
    KT::CBase* pClonedHead = spClone->GetCustomData();
    ASSERT_NE(pClonedHead, nullptr);
    EXPECT_EQ(kMap.at(kTree.spData.Get()), pClonedHead);
    EXPECT_EQ(pClonedHead->Name, L"data");

    // Holds another object at first, to show that the output is replaced by the clone from the
    // map. KTS_FALSE tells the caller that nothing new was made.
    CRefPtr<KT::CBase> spAgain = new CTestBase(L"held before");
    EXPECT_EQ(kTree.spRoot->CloneWithMap(spAgain, kMap, nullptr), KTS_FALSE);
    EXPECT_EQ(spAgain.Get(), spClone.Get());
}

TEST(Base, CloneFailuresArePassedUp)
{
    CRefPtr<KT::CBase> spOut = new CTestBase(L"stale");
    KT::CloneMap kMap;
    CRefPtr<CPlainBase> spPlain = new CPlainBase();
    // The base class cannot create an object of an unknown derived class, so its Clone reports an
    // error, and CloneWithMap passes it on without adding a map entry.
    EXPECT_EQ(spPlain->Clone(spOut), KTE_INVALIDARG);
    EXPECT_EQ(spPlain->CloneWithMap(spOut, kMap, nullptr), KTE_INVALIDARG);
    EXPECT_TRUE(kMap.empty());

    // Custom data without a Clone of its own fails the clone of its owner.
    CRefPtr<CTestBase> spOwner = new CTestBase(L"owner");
    // The owner can be cloned, but its head cannot, and the error has to come through from there.
    ASSERT_EQ(spOwner->AddCustomData(new KT::CCustomData(), false), KTS_OK);
    EXPECT_EQ(spOwner->CloneWithMap(spOut, kMap, nullptr), KTE_INVALIDARG);
}

TEST(Base, CopyToSharesTheCustomDataAndKeepsWhatTheTargetLoses)
{
    Tree kSource;
    CRefPtr<CTestBase> spTarget = new CTestBase(L"target");
    CRefPtr<KT::CBase> spOldHead = new CTestCustomData(L"old");
    ASSERT_EQ(spTarget->AddCustomData(spOldHead.Get(), false), KTS_OK);
    spTarget->Marked = true;
    // Taken after the custom data was added, because adding it marks the target as modified. The
    // copy must leave this state as it is.
    const uint32_t nState = spTarget->BaseState;
    const uint64_t nId = spTarget->GetUniqueId();

    // Receives the objects that the target gives up. They stay alive in this list instead of being
    // released in the middle of the copy.
    KT::ReplacedList kReplaced;
    EXPECT_EQ(kSource.spRoot->KT::CBase::CopyTo(spTarget.Get(), kReplaced, nullptr), KTS_OK);
    EXPECT_EQ(spTarget->Name, L"root");
    // The target links to the same custom data as the source, not to a clone of it.
    EXPECT_EQ(spTarget->GetCustomData(), kSource.spData.Get());
    ASSERT_EQ(kReplaced.GetCount(), 1u);
    EXPECT_EQ(kReplaced[0].Get(), spOldHead.Get());
    EXPECT_TRUE(spTarget->Marked);
    EXPECT_EQ(spTarget->BaseState, nState);
    EXPECT_EQ(spTarget->GetUniqueId(), nId);

    KT::ReplacedList kSelf;
    // Copying an object onto itself still hands the old head to the list, once, and keeps the
    // name.
    EXPECT_EQ(kSource.spRoot->CopyTo(kSource.spRoot.Get(), kSelf, nullptr), KTS_OK);
    EXPECT_EQ(kSource.spRoot->Name, L"root");
    ASSERT_EQ(kSelf.GetCount(), 1u);
    EXPECT_EQ(kSelf[0].Get(), kSource.spData.Get());

    EXPECT_EQ(kSource.spRoot->CopyTo(nullptr, kSelf, nullptr), KTE_INVALIDARG);
}

TEST(Base, DescribesItsMembersInOrder)
{
    CTestBase kObject(L"n");
    CRecordingMemberVisitor kVisitor;
    kObject.DescribeMembers(&kVisitor);
    // The expected text has to contain the address of this very object, so it is built at run
    // time.
    std::wostringstream kAddress;
    kAddress << L"AddText Address 0x" << std::hex << reinterpret_cast<uintptr_t>(&kObject);
    const std::vector<std::wstring> kExpected = {
        L"BeginGroup CBase Member",
        L"Enter",
        L"AddBool Marked ro",
        L"AddName Name rw",
        L"AddFlags BaseState ro None ModifiedForUndoRedo ChangedForClipLoop",
        L"AddUniqueId TalpinID " + std::to_wstring(kObject.GetUniqueId()),
        L"AddBool BlockModify ro",
        L"Leave",
        L"BeginGroup Debug",
        L"Enter",
        kAddress.str(),
        L"Leave",
    };
    EXPECT_EQ(kVisitor.GetLines(), kExpected);
    // The visitor must receive pointers to the object's own fields and not to copies, or an edit
    // made through it would be lost.
    EXPECT_EQ(kVisitor.FieldOf(L"AddBool Marked"), &kObject.Marked);
    EXPECT_EQ(kVisitor.FieldOf(L"AddName Name"), &kObject.Name);
    EXPECT_EQ(kVisitor.FieldOf(L"AddFlags BaseState"), &kObject.BaseState);
    EXPECT_EQ(kVisitor.FieldOf(L"AddBool BlockModify"), &kObject.BlockModify);
}

TEST(Base, ReportsItsReferencesAndSizes)
{
    CTestBase kEmpty;
    CRecordingReferenceCallback kNone;
    kEmpty.ForEachReference(&kNone);
    // The callback is called once even without custom data, with a null object. HasReferences
    // still answers false.
    ASSERT_EQ(kNone.GetCalls().size(), 1u);
    EXPECT_EQ(kNone.GetCalls()[0].first, nullptr);
    EXPECT_TRUE(kNone.GetCalls()[0].second);
    EXPECT_FALSE(kEmpty.HasReferences());

    Tree kTree;
    CRecordingReferenceCallback kOne;
    kTree.spRoot->KT::CBase::ForEachReference(&kOne);
    // The second custom-data object is not reported, since it is linked from the head and not from
    // the root.
    ASSERT_EQ(kOne.GetCalls().size(), 1u);
    EXPECT_EQ(kOne.GetCalls()[0].first, kTree.spData.Get());
    EXPECT_TRUE(kTree.spRoot->KT::CBase::HasReferences());

    CTestBase kNamed(L"ab");
    // An empty object takes 32 bytes: 8 for the class id, 4 for the size, 8 for the id, 4 for the
    // name length and 8 for the custom-data id. Each UTF-16 unit of the name adds 2.
    EXPECT_EQ(kNamed.GetSaveSize(), 36u);
    EXPECT_EQ(kEmpty.GetSaveSize(), 32u);
    EXPECT_EQ(kNamed.GetMemorySize(), kEmpty.GetMemorySize() + 4);
    EXPECT_EQ(kNamed.GetName(), L"ab");
    EXPECT_EQ(kNamed.GetClassVersion(), 202);
    EXPECT_EQ(kNamed.ReservedLoadHook(nullptr), KTS_FALSE);
    EXPECT_EQ(kNamed.ReservedSaveHook(nullptr), KTS_OK);
}

TEST(Base, PropagateContextHandsTheContextToTheCustomData)
{
    Tree kTree;
    // Only the address is passed along and compared. The value is never used.
    int nContext = 0;
    EXPECT_EQ(kTree.spRoot->KT::CBase::PropagateContext(&nContext), KTS_OK);
    EXPECT_EQ(kTree.spData->m_pContext, &nContext);
    // Makes the head answer with an error, which the root has to return to its caller.
    kTree.spData->m_rPropagate = KTE_INVALIDDATA;
    EXPECT_EQ(kTree.spRoot->KT::CBase::PropagateContext(&nContext), KTE_INVALIDDATA);
}

} // namespace
