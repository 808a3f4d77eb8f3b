// Merging props by their order values, and the re-conform after a body update.
#include "export/ExportFixture.h"

#include "import/GozMergeAndConform.h"

namespace {

class MergeAndConformTest : public ExportHostTest
{
protected:
    standin::CHostObject* Prop(const wchar_t* pszName, uint32_t nOrder)
    {
        standin::CHostObject* pProp = m_kHost.GetScene().CreateObject(pszName, 2, QV::ENodeType::NONE);
        pProp->m_kRun.m_nOrder = nOrder;
        return pProp;
    }
    static KT::CArrayList<KT::CHandle*> List(std::initializer_list<standin::CHostObject*> kObjects)
    {
        KT::CArrayList<KT::CHandle*> kList;
        for (standin::CHostObject* pObject : kObjects)
            EXPECT_EQ(kList.Add(pObject), KTS_OK);
        return kList;
    }
    // The merge calls in order, each as "operation: arguments".
    QStringList MergeCalls()
    {
        QStringList kCalls;
        for (const standin::CHostCall& kCall : Log().GetCalls()) {
            // Cutting 8 characters removes "Edit()->", which leaves "MergeObjects" or
            // "MergeObjectsPrepare".
            if (kCall.strOperation.startsWith("Edit()->Merge"))
                kCalls << kCall.strOperation.mid(8) + ": " + kCall.kArguments.join(" ");
        }
        return kCalls;
    }
};

TEST_F(MergeAndConformTest, PropsMergeIntoTheSmallestOrderValueUnsignedWithUnreadableValuesLast)
{
    struct CCase
    {
        const char* pszName;
        std::vector<uint32_t> kOrders;
        // Runs parallel to kOrders and is read with the same index, so both need the same length.
        std::vector<bool> kUnreadable;
        QStringList kExpected;
    };
    // With 7, 3, 5 the sorted order is P1, P2, P0: P1 is the target and the others merge into it
    // in that order. As a signed number 0x80000000 would be negative and sort before 2, so that
    // case proves the unsigned comparison. In the third case P0 goes last although its stored 1 is
    // the smallest.
    const CCase kCases[] = {
        {"three values",
         {7, 3, 5},
         {false, false, false},
         {"MergeObjectsPrepare: P1 P2,P0 0,11111 false false false true", "MergeObjects: P2 P1 false true",
          "MergeObjects: P0 P1 false true"}},
        {"above 0x7FFFFFFF sorts after",
         {0x80000000u, 2},
         {false, false},
         {"MergeObjectsPrepare: P1 P0 0,11111 false false false true", "MergeObjects: P0 P1 false true"}},
        {"unreadable go last",
         {1, 9, 4},
         {true, false, false},
         {"MergeObjectsPrepare: P2 P1,P0 0,11111 false false false true", "MergeObjects: P1 P2 false true",
          "MergeObjects: P0 P2 false true"}},
        {"one prop merges nothing", {4}, {false}, {}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        Log().Clear();
        KT::CArrayList<KT::CHandle*> kProps;
        for (size_t i = 0; i < kCase.kOrders.size(); ++i) {
            standin::CHostObject* pProp = Prop((L"P" + std::to_wstring(i)).c_str(), kCase.kOrders[i]);
            if (kCase.kUnreadable[i])
                pProp->m_kExport.m_kFailures["GetObjectOrder"] = KTE_FAIL;
            ASSERT_EQ(kProps.Add(pProp), KTS_OK);
        }
        EXPECT_EQ(MergeProps(m_kHost, kProps), KTS_OK);
        EXPECT_EQ(MergeCalls(), kCase.kExpected);
        // Each value is read once.
        EXPECT_EQ(CountOf("Query()->GetObjectOrder"), kCase.kOrders.size() < 2 ? 0 : int(kCase.kOrders.size()));
    }
}

TEST_F(MergeAndConformTest, AnEmptyListAsksNothingAndAFailingMergeStopsWithItsCode)
{
    EXPECT_EQ(MergeProps(m_kHost, {}), KTS_OK);
    EXPECT_TRUE(Log().GetCalls().isEmpty());

    standin::CHostObject* pFirst = Prop(L"A", 1);
    standin::CHostObject* pSecond = Prop(L"B", 2);
    standin::CHostObject* pThird = Prop(L"C", 3);
    pSecond->m_kExport.m_kFailures["MergeObjects"] = KTE_IOFAIL;
    // Passed in reverse, yet A with value 1 is the target. B is merged first and fails, so C is
    // never tried.
    EXPECT_EQ(MergeProps(m_kHost, List({pThird, pSecond, pFirst})), KTE_IOFAIL);
    EXPECT_EQ(CountOf("Edit()->MergeObjects"), 1);
    EXPECT_EQ(pThird->m_kRun.m_pMergedInto, nullptr);

    pFirst->m_kExport.m_kFailures["MergeObjectsPrepare"] = KTE_FAIL;
    Log().Clear();
    // B is left out because its own failure is still set. The failing prepare ends the call before
    // a merge is made.
    EXPECT_EQ(MergeProps(m_kHost, List({pThird, pFirst})), KTE_FAIL);
    EXPECT_EQ(CountOf("Edit()->MergeObjects"), 0);
}

TEST_F(MergeAndConformTest, ReConformRebuildsTheCharacterThenEachFittedObjectOfNodeType52To54)
{
    standin::CHostScene& kScene = m_kHost.GetScene();
    standin::CHostObject* pAvatar = kScene.CreateCharacter(L"Char", L"G3Plus");
    KT::CArrayList<KT::CHandle*> kObjects;
    // 51 and 55 lie just outside the range on either side.
    for (int nNodeType : {51, 52, 53, 54, 55}) {
        standin::CHostObject* pObject =
            kScene.CreateObject(L"N" + std::to_wstring(nNodeType), 3, QV::ENodeType(nNodeType));
        ASSERT_EQ(kObjects.Add(pObject), KTS_OK);
    }
    // An object whose node type cannot be read is skipped without failing the call, so only N52
    // and N54 are rebuilt below.
    kScene.FindObject(L"N53")->m_rNodeTypeResult = KTE_FAIL;
    EXPECT_EQ(RebuildConform(m_kHost, pAvatar, kObjects), KTS_OK);
    EXPECT_EQ(CallsOf("Character()->RebuildConform"), QList<QStringList>({{"Char", "0", "N51,N52,N53,N54,N55"}}));
    EXPECT_EQ(CallsOf("IConformTask::Rebuild"), QList<QStringList>({{"N52", "0"}, {"N54", "0"}}));

    Log().Clear();
    // The character is rebuilt even when there are no objects to fit.
    EXPECT_EQ(RebuildConform(m_kHost, pAvatar, {}), KTS_OK);
    EXPECT_EQ(CountOf("Character()->RebuildConform"), 1);

    pAvatar->m_kExport.m_kFailures["RebuildConform"] = KTE_IOFAIL;
    Log().Clear();
    EXPECT_EQ(RebuildConform(m_kHost, pAvatar, kObjects), KTE_IOFAIL);
    // The character comes first, and its failure keeps the objects from being re-conformed.
    EXPECT_EQ(CountOf("UI()->Conform()->ReConform"), 0);
}

} // namespace
