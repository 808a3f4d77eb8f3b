/*
 * Tests the run-time type records of events, by which IsKindOf and IsSameType compare classes.
 * Each class returns a static record holding its name and a pointer to its parent's record, and a
 * kind check follows these parents up to the base. The local event classes supply records with
 * equal, derived and nearly equal names. The last test covers Create, which makes a fresh event
 * from a prototype.
 */
#include "QVPluginQt/EditBlendShapeEvent.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An event class of another module that happens to carry the blend-shape record name.
class CForeignBlendShapeEvent : public QV::CBaseEvent
{
public:
    const QV::CEventType& GetType() const override
    {
        // This record has its own address but the same name as the real one, so a comparison of
        // addresses would tell the two classes apart while one of names does not.
        static const QV::CEventType s_kType{"CEditBlendShapeEvent", &QV::CBaseEvent::StaticType()};
        return s_kType;
    }
};

// An event class derived from the blend-shape edit event.
class CDerivedBlendShapeEvent : public QV::CEditBlendShapeEvent
{
public:
    const QV::CEventType& GetType() const override
    {
        static const QV::CEventType s_kType{"CDerivedBlendShapeEvent", &QV::CEditBlendShapeEvent::StaticType()};
        return s_kType;
    }
};

// A class whose record has the base's name length but other characters.
class CLookAlikeEvent : public QV::CBaseEvent
{
public:
    const QV::CEventType& GetType() const override
    {
        // Both names have 20 characters and differ only in the last, T against t, so comparing
        // lengths or ignoring case would give a false match. The null parent ends the chain here.
        static const QV::CEventType s_kType{"CEditBlendShapeEvenT", nullptr};
        return s_kType;
    }
};

TEST(BaseEvent, KindAndSameTypeAreJudgedByRecordNames)
{
    const QV::CBaseEvent kBase;
    const QV::CEditBlendShapeEvent kEdit;
    const QV::CEditBlendShapeEvent kOtherEdit;
    const CForeignBlendShapeEvent kForeign;
    const CDerivedBlendShapeEvent kDerived;
    const CLookAlikeEvent kLookAlike;
    struct Row
    {
        const char* pszName;
        const QV::CBaseEvent& kThis;
        const QV::CBaseEvent& kOther;
        // The question runs one way, whether kThis is a kind of kOther: an edit event is a base
        // event, but a base event is no edit event.
        bool bKindOf;
        bool bSameType;
    };
    const Row kRows[] = {
        {"base of base", kBase, kBase, true, true},
        {"base is no blend-shape edit", kBase, kEdit, false, false},
        {"blend-shape edit is a base", kEdit, kBase, true, false},
        {"two blend-shape edits", kEdit, kOtherEdit, true, true},
        {"foreign class with the record name", kForeign, kEdit, true, true},
        {"blend-shape edit of the foreign class", kEdit, kForeign, true, true},
        {"derived class is a blend-shape edit", kDerived, kEdit, true, false},
        {"blend-shape edit is not the derived class", kEdit, kDerived, false, false},
        {"derived class is a base", kDerived, kBase, true, false},
        {"one character differs", kLookAlike, kEdit, false, false},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        EXPECT_EQ(kRow.kThis.IsKindOf(kRow.kOther), kRow.bKindOf);
        EXPECT_EQ(kRow.kThis.IsSameType(kRow.kOther), kRow.bSameType);
    }
}

TEST(BaseEvent, RecordsAreCreatedOnceWithTheirParents)
{
    const QV::CEditBlendShapeEvent kEdit;
    EXPECT_STREQ(kEdit.GetType().pszName, "CEditBlendShapeEvent");
    EXPECT_EQ(kEdit.GetType().pParent, &QV::CBaseEvent::StaticType());
    EXPECT_STREQ(QV::CBaseEvent::StaticType().pszName, "CBaseEvent");
    EXPECT_EQ(QV::CBaseEvent::StaticType().pParent, nullptr);
    // The addresses are compared, so two objects of one class must share a single record.
    EXPECT_EQ(&QV::CEditBlendShapeEvent().GetType(), &kEdit.GetType());
}

TEST(BaseEvent, CreateMakesANewEventOfTheSameClassWithTheOnlyReference)
{
    const QV::CBaseEvent kBase;
    const QV::CEditBlendShapeEvent kEdit;
    // The casts give both list entries one pointer type, which the compiler needs to deduce the
    // type of the list.
    for (const QV::CBaseEvent* pPrototype :
         {static_cast<const QV::CBaseEvent*>(&kBase), static_cast<const QV::CBaseEvent*>(&kEdit)}) {
        SCOPED_TRACE(pPrototype->GetType().pszName);
        CRefPtr<QV::CBaseEvent> pCreated = pPrototype->Create();
        ASSERT_TRUE(pCreated);
        EXPECT_NE(pCreated.Get(), pPrototype);
        EXPECT_TRUE(pCreated->IsSameType(*pPrototype));
        // A new event starts with these default values.
        EXPECT_EQ(pCreated->m_kObjects.GetCount(), 0u);
        EXPECT_EQ(pCreated->m_nParam1, 0);
        EXPECT_EQ(pCreated->m_nParam2, 4);
        EXPECT_TRUE(pCreated->m_bFlag);
        // One reference besides the pointer's: AddRef gives 2, Release back to 1.
        EXPECT_EQ(pCreated->AddRef(), 2);
        EXPECT_EQ(pCreated->Release(), 1);
    }
}

} // namespace
