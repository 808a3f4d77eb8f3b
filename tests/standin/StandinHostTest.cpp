#include "host/StandinHost.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using standin::CHostObject;

TEST(StandinHost, MessageBoxesRecordTheirArgumentsAndAnswerAsScripted)
{
    standin::CStandinHost kHost;
    // Answers are used up in call order. The third call below finds none left and gets BUTTON_OK.
    kHost.GetUI().m_kMessageBoxAnswers = {QV::IUIService::BUTTON_YES, QV::IUIService::BUTTON_CANCEL};
    QV::IUIService* pUI = kHost.UI();
    EXPECT_EQ(pUI->MessageBox("first", "title", 0, 2, 0x4000 | 0x10000, 0x4000, "detail"), QV::IUIService::BUTTON_YES);
    EXPECT_EQ(pUI->MessageBox("second", "", 0, 2, 0x400, 0, ""), QV::IUIService::BUTTON_CANCEL);
    EXPECT_EQ(pUI->MessageBox("third", "", 0, 2, 0x400, 0, ""), QV::IUIService::BUTTON_OK);
    const auto kCalls = kHost.GetLog().GetCalls("UI()->MessageBox");
    ASSERT_EQ(kCalls.size(), 3);
    // The two flag arguments are logged in hexadecimal without a prefix: 0x4000 | 0x10000 becomes
    // "14000".
    EXPECT_EQ(kCalls[0].kArguments, QStringList({"first", "title", "0", "2", "14000", "4000", "detail"}));
    EXPECT_EQ(kCalls[2].kArguments[0], "third");
}

// A1 lies under A, which makes the order visible: depth first gives A, A1, C, while going level by
// level would give A, C, A1. B has another node type and must not appear.
TEST(StandinHost, ChildrenByNodeTypeAreAppendedDepthFirst)
{
    standin::CStandinHost kHost;
    standin::CHostScene& kScene = kHost.GetScene();
    CHostObject* pRoot = kScene.CreateCharacter(L"Root", L"G3");
    CHostObject* pA = kScene.CreateObject(L"A", 1, QV::ENodeType::Eye36, pRoot);
    kScene.CreateObject(L"A1", 1, QV::ENodeType::Eye36, pA);
    kScene.CreateObject(L"B", 1, QV::ENodeType::Teeth37, pRoot);
    kScene.CreateObject(L"C", 1, QV::ENodeType::Eye36, pRoot);
    struct Row
    {
        const char* pszName;
        bool bRecursive;
        QStringList kExpected;
    };
    const Row kRows[] = {
        {"all levels", true, {"keep", "A", "A1", "C"}},
        {"direct children", false, {"keep", "A", "C"}},
    };
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        KT::CArrayList<KT::CHandle*> kFound;
        // An entry placed in the list beforehand shows that the query appends to the caller's list
        // and doesn't clear it.
        ASSERT_EQ(kFound.Add(kScene.CreateObject(L"keep", 1, QV::ENodeType::NONE)), KTS_OK);
        EXPECT_EQ(kHost.Query()->GetChildrenByNodeType(pRoot, QV::ENodeType::Eye36, kRow.bRecursive, kFound), KTS_OK);
        QStringList kNames;
        for (KT::CHandle* pObject : kFound)
            kNames.append(standin::DescribeObject(pObject));
        EXPECT_EQ(kNames, kRow.kExpected);
    }
}

TEST(StandinHost, SelectingReplacesTheSelectionAndNotifiesWhenAsked)
{
    standin::CStandinHost kHost;
    standin::CHostScene& kScene = kHost.GetScene();
    CHostObject* pA = kScene.CreateObject(L"A", 1, QV::ENodeType::NONE);
    CHostObject* pB = kScene.CreateObject(L"B", 1, QV::ENodeType::NONE);
    // The spy counts only signals sent after it is connected, so it has to exist before the first
    // selection.
    QSignalSpy kSpy(kHost.GetEventSender(), &QV::CEventSender::ObjectSelectionChanged);
    KT::CArrayList<KT::CHandle*> kObjects;
    ASSERT_EQ(kObjects.Add(pB), KTS_OK);
    // B goes in before A, the reverse of creation order, so the check below also proves that the
    // selection keeps the order of the list.
    ASSERT_EQ(kObjects.Add(pA), KTS_OK);
    EXPECT_EQ(kHost.UI()->SelectObjects(kObjects, 0, false), KTS_OK);
    EXPECT_EQ(kScene.m_kSelection, (std::vector<CHostObject*>{pB, pA}));
    EXPECT_EQ(kSpy.count(), 0);
    EXPECT_EQ(kHost.UI()->SelectObjects(kObjects, 0, true), KTS_OK);
    EXPECT_EQ(kSpy.count(), 1);

    // One null entry refuses the whole call: the list now holds B, A and null, yet the selection
    // and the signal count stay as they were.
    ASSERT_EQ(kObjects.Add(nullptr), KTS_OK);
    EXPECT_EQ(kHost.UI()->SelectObjects(kObjects, 0, true), KTE_INVALIDARG);
    EXPECT_EQ(kScene.m_kSelection, (std::vector<CHostObject*>{pB, pA}));
    EXPECT_EQ(kSpy.count(), 1);
    // A refused call is logged too, with the null entry written as "null" and the objects
    // flattened into the argument list ahead of the other two arguments.
    EXPECT_EQ(kHost.GetLog().GetCalls("UI()->SelectObjects").back().kArguments,
              QStringList({"B", "A", "null", "0", "true"}));
}

TEST(StandinHost, QueriesAnswerFromTheSceneAndTheirScriptedResults)
{
    standin::CStandinHost kHost;
    CHostObject* pCharacter = kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
    QV::ENodeType eType = QV::ENodeType::NONE;
    EXPECT_EQ(kHost.Query()->GetNodeType(pCharacter, eType), KTS_OK);
    EXPECT_EQ(eType, QV::ENodeType::CHARACTER_STANDARD_SERIES);
    std::wstring strGeneration;
    EXPECT_EQ(kHost.Content()->GetCharacterGeneration(pCharacter, strGeneration), KTS_OK);
    EXPECT_EQ(strGeneration, L"G3");

    // Results are scripted per object, and the two queries fail independently with different
    // codes.
    pCharacter->m_rNodeTypeResult = KTE_IOFAIL;
    pCharacter->m_rGenerationResult = KTE_FAIL;
    // Both outputs are reset first, since values left from the successful calls would hide whether
    // a failing query writes to them.
    eType = QV::ENodeType::NONE;
    strGeneration.clear();
    EXPECT_EQ(kHost.Query()->GetNodeType(pCharacter, eType), KTE_IOFAIL);
    EXPECT_EQ(eType, QV::ENodeType::NONE);
    EXPECT_EQ(kHost.Content()->GetCharacterGeneration(pCharacter, strGeneration), KTE_FAIL);
    EXPECT_TRUE(strGeneration.empty());
    EXPECT_EQ(kHost.Query()->GetNodeType(nullptr, eType), KTE_INVALIDARG);
}

} // namespace
