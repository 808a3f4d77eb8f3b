#include "PluginFixture.h"

#include "QVPluginQt/EditBlendShapeEvent.h"

#include <QMenu>

#include <functional>

namespace {

using standin::CHostObject;
using standin::CHostScene;

// Starts each test with an initialised plug-in and a scene in which G3 is the only supported
// generation; the tables use G1 as the unsupported one.
class PluginUpdateUi : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_EQ(Initialize(), KTS_OK);
        m_kScene.m_kSupportedGenerations = {L"G3"};
    }

    // Takes plain numbers so that rows can use type values without naming enumerators, including
    // refused ones such as -1.
    CHostObject* Object(int32_t nObjectType, int32_t nNodeType, bool bGoZSupported)
    {
        CHostObject* pObject = m_kScene.CreateObject(L"object", nObjectType, QV::ENodeType(nNodeType));
        pObject->m_bGoZSupported = bGoZSupported;
        return pObject;
    }

    // Bound to the base fixture's host, which is constructed before this member.
    CHostScene& m_kScene = m_kHost.GetScene();
};

using Pick = std::vector<CHostObject*>;
using States = std::pair<bool, bool>;
// In these pairs the first value is the GoZ action and the second the expression action, the same
// order as ActionStates returns.
const States BOTH_OFF{false, false};
const States GOZ_ON{true, false};
const States EXPRESSION_ON{false, true};

TEST_F(PluginUpdateUi, DecisionTable)
{
    // Together the rows show the order of decisions. The object type gives a first verdict: 1, 2,
    // 3, 14 and 18 pass, while 0, 4, 5, 19 and -1 do not. An object that supports GoZ can still
    // pass through node type 1, 2 or 3, or through node type 4 with a supported generation. One
    // refused pick turns both actions off. If the picks pass, or nothing is picked, an editing
    // character enables the expression action instead of GoZ.
    struct Row
    {
        const char* pszName;
        // A function, not a ready list, so that objects and scene flags are set in the row's own
        // turn, after the loop's reset.
        std::function<Pick()> fnSetUp;
        States kExpected;
    };
    // Makes the character current but does not pick it, so rows can combine editing mode with an
    // unrelated selection or none.
    auto Editing = [this](const char* pszGeneration = "G3") {
        CHostObject* pCharacter = m_kScene.CreateCharacter(L"character", QString(pszGeneration).toStdWString());
        pCharacter->m_bEditingExpression = true;
        m_kScene.m_pCurrentAvatar = pCharacter;
        return pCharacter;
    };
    // clang-format off
    const Row kRows[] = {
        {"nothing picked, no character", [] { return Pick{}; }, BOTH_OFF},
        {"nothing picked, character in editing mode", [&] { Editing(); return Pick{}; }, EXPRESSION_ON},
        {"nothing picked, character not editing", [&] { m_kScene.m_pCurrentAvatar = m_kScene.CreateCharacter(L"c", L"G3"); return Pick{}; }, BOTH_OFF},
        {"usable prop while editing", [&] { Editing(); return Pick{Object(3, 3, true)}; }, EXPRESSION_ON},
        {"type 1 unsupported object", [&] { return Pick{Object(1, 7, false)}; }, GOZ_ON},
        {"type 2 unsupported object", [&] { return Pick{Object(2, 7, false)}; }, GOZ_ON},
        {"type 3 unsupported object", [&] { return Pick{Object(3, 7, false)}; }, GOZ_ON},
        {"type 14 unsupported object", [&] { return Pick{Object(14, 7, false)}; }, GOZ_ON},
        {"type 18 unsupported object", [&] { return Pick{Object(18, 7, false)}; }, GOZ_ON},
        {"type 0 refused", [&] { return Pick{Object(0, 7, false)}; }, BOTH_OFF},
        {"type 4 refused", [&] { return Pick{Object(4, 7, false)}; }, BOTH_OFF},
        {"type 19 refused", [&] { return Pick{Object(19, 7, false)}; }, BOTH_OFF},
        {"negative type refused", [&] { return Pick{Object(-1, 7, false)}; }, BOTH_OFF},
        {"second of two picks refused", [&] { return Pick{Object(3, 3, true), Object(5, 7, true)}; }, BOTH_OFF},
        {"type 5 supported with node type 1", [&] { return Pick{Object(5, 1, true)}; }, GOZ_ON},
        {"type 5 supported with node type 2", [&] { return Pick{Object(5, 2, true)}; }, GOZ_ON},
        {"type 5 supported with node type 3", [&] { return Pick{Object(5, 3, true)}; }, GOZ_ON},
        {"type 5 supported with node type 7 keeps the type's verdict", [&] { return Pick{Object(5, 7, true)}; }, BOTH_OFF},
        {"type 5 unsupported with node type 2", [&] { return Pick{Object(5, 2, false)}; }, BOTH_OFF},
        {"character of a supported generation", [&] { return Pick{m_kScene.CreateCharacter(L"c", L"G3")}; }, GOZ_ON},
        {"character of an unsupported generation", [&] { return Pick{m_kScene.CreateCharacter(L"c", L"G1")}; }, BOTH_OFF},
        {"unsupported generation refused even while editing", [&] { Editing(); return Pick{m_kScene.CreateCharacter(L"c", L"G1")}; }, BOTH_OFF},
        {"type 5 node type 4 of a supported generation", [&] {
             // Type 5 alone is refused, but node type 4 makes the generation count, and G3 is in
             // the supported list, so the object passes.
             CHostObject* p = Object(5, 4, true);
             p->m_strGeneration = L"G3";
             return Pick{p};
         }, GOZ_ON},
        {"unsupported node type 4 object keeps the type's verdict", [&] {
             // The same object without GoZ support: its generation no longer helps and the refusal
             // of type 5 stands.
             CHostObject* p = Object(5, 4, false);
             p->m_strGeneration = L"G3";
             return Pick{p};
         }, BOTH_OFF},
        {"usable prop while playing", [&] { m_kScene.m_bPlaying = true; return Pick{Object(3, 3, true)}; }, BOTH_OFF},
        {"editing while playing", [&] { m_kScene.m_bPlaying = true; Editing(); return Pick{}; }, BOTH_OFF},
    };
    // clang-format on
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        // Undoes what earlier rows set. Without it the editing character of "usable prop while
        // editing" would still be current in the next row, which would then report EXPRESSION_ON
        // instead of GOZ_ON.
        m_kScene.m_pCurrentAvatar = nullptr;
        m_kScene.m_bPlaying = false;
        // The set-up function runs as the argument, so the scene is complete before Select sends
        // the signal that refreshes the actions.
        m_kHost.Select(kRow.fnSetUp());
        EXPECT_EQ(ActionStates(), kRow.kExpected);
    }
}

TEST_F(PluginUpdateUi, AGenerationIsAskedForGoZUse)
{
    m_kHost.Select({m_kScene.CreateCharacter(L"Kaylee", L"G3")});
    const auto kCalls = m_kHost.GetLog().GetCalls("Avatar()->IsSupportedAvatar");
    // Exactly one query for one picked character. The log holds arguments as text, generation
    // first.
    ASSERT_EQ(kCalls.size(), 1);
    EXPECT_EQ(kCalls[0].kArguments, QStringList({"G3", "4"}));
}

TEST_F(PluginUpdateUi, AFailingQueryLeavesBothActionsAsTheyWere)
{
    struct Row
    {
        const char* pszName;
        std::function<CHostObject*()> fnFailing;
    };
    // clang-format off
    const Row kRows[] = {
        {"node type", [&] {
             // With a working query this object would turn both actions off, as the decision table
             // shows for type 5 with node type 7. The state can therefore stay GOZ_ON only if the
             // failure ends the refresh early.
             CHostObject* p = Object(5, 7, true);
             p->m_rNodeTypeResult = KTE_FAIL;
             return p;
         }},
        {"generation", [&] {
             // G1 is unsupported, so here too a completed refresh would have switched the GoZ
             // action off.
             CHostObject* p = m_kScene.CreateCharacter(L"c", L"G1");
             p->m_rGenerationResult = KTE_IOFAIL;
             return p;
         }},
    };
    // clang-format on
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        // Brings each row back to GOZ_ON first, so that "unchanged" cannot be confused with
        // "switched off".
        m_kHost.Select({Object(3, 3, true)});
        ASSERT_EQ(ActionStates(), GOZ_ON);
        m_kHost.Select({kRow.fnFailing()});
        EXPECT_EQ(ActionStates(), GOZ_ON);
    }
}

TEST_F(PluginUpdateUi, PlaybackDisablesBothUntilItStops)
{
    m_kHost.Select({Object(3, 3, true)});
    ASSERT_EQ(ActionStates(), GOZ_ON);
    m_kHost.Play();
    EXPECT_EQ(ActionStates(), BOTH_OFF);
    // A new selection during playback must not enable anything; Stop then refreshes from the
    // current selection without a further Select.
    m_kHost.Select({Object(3, 3, true)});
    EXPECT_EQ(ActionStates(), BOTH_OFF);
    m_kHost.Stop();
    EXPECT_EQ(ActionStates(), GOZ_ON);
}

// The menu's "File > Export to" twins start disabled, follow every refresh as the
// tool-bar actions do and run the same handlers.
TEST_F(PluginUpdateUi, TheMenuTwinsFollowTheToolBarActions)
{
    // Searches in two passes. The first finds an action by QObject parentage below a menu; the
    // second covers actions that a submenu shows but that have another parent, and it looks one
    // submenu deep. Returns null when neither pass finds the name.
    const auto fnMenuAction = [this](const QString& strName) -> QAction* {
        QList<QMenu*> kMenus;
        (void)m_pPlugin->GetMenusList(kMenus);
        for (QMenu* pMenu : kMenus)
            if (QAction* pAction = pMenu->findChild<QAction*>(strName))
                return pAction;
        for (QMenu* pMenu : kMenus)
            for (QAction* pAction : pMenu->actions())
                if (pAction->menu())
                    for (QAction* pInner : pAction->menu()->actions())
                        if (pInner->objectName() == strName)
                            return pInner;
        return nullptr;
    };
    QAction* pGoZ = fnMenuAction("qtGoZAction_2");
    QAction* pExpression = fnMenuAction("qtExpressionGoZAction_2");
    ASSERT_NE(pGoZ, nullptr);
    ASSERT_NE(pExpression, nullptr);
    // Reads both twins afresh at each call, in the same order as ActionStates, so the two results
    // compare directly.
    const auto fnTwins = [&] { return States{pGoZ->isEnabled(), pExpression->isEnabled()}; };
    EXPECT_EQ(fnTwins(), BOTH_OFF);

    m_kHost.Select({Object(3, 3, true)});
    EXPECT_EQ(fnTwins(), GOZ_ON);
    m_kHost.Play();
    EXPECT_EQ(fnTwins(), BOTH_OFF);
    m_kHost.Stop();
    EXPECT_EQ(fnTwins(), GOZ_ON);
    CHostObject* pCharacter = m_kScene.CreateCharacter(L"character", L"G3");
    pCharacter->m_bEditingExpression = true;
    m_kScene.m_pCurrentAvatar = pCharacter;
    // Making the character current refreshes nothing, so an empty selection sends the signal. No
    // pick is needed for the expression action.
    m_kHost.Select({});
    EXPECT_EQ(fnTwins(), ActionStates());
    EXPECT_EQ(fnTwins(), EXPRESSION_ON);

    // Without a current character and without ZBrush both roads end early.
    m_kScene.m_pCurrentAvatar = nullptr;
    for (QAction* pTwin : {pGoZ, pExpression}) {
        SCOPED_TRACE(pTwin->objectName().toStdString());
        m_kHost.GetLog().Clear();
        // The last refresh left the GoZ twin disabled, so the test enables each twin itself before
        // triggering it.
        pTwin->setEnabled(true);
        pTwin->trigger();
        // A different host call marks each handler, so finding it in the freshly cleared log shows
        // which handler the twin ran.
        const char* pszFirstCall = pTwin == pGoZ ? "UI()->CanRunCommand" : "Avatar()->GetCurrentAvatar";
        EXPECT_FALSE(m_kHost.GetLog().GetCalls(pszFirstCall).isEmpty());
    }
}

// An event class of the host's own build, with the blend-shape record name.
class CHostBlendShapeEvent : public QV::CBaseEvent
{
public:
    const QV::CEventType& GetType() const override
    {
        // This type object has its own address but the same name as the plug-in's, so the event is
        // recognised only if types are compared by name. Being static, it remains valid for the
        // reference returned.
        static const QV::CEventType s_kType{"CEditBlendShapeEvent", &QV::CBaseEvent::StaticType()};
        return s_kType;
    }
};

TEST_F(PluginUpdateUi, OnlyBlendShapeEditEventsRefreshTheActions)
{
    QV::CBaseEvent kBase;
    QV::CEditBlendShapeEvent kEdit;
    CHostBlendShapeEvent kHostEdit;
    struct Row
    {
        const char* pszName;
        QV::CBaseEvent* pEvent;
        bool bRefreshes;
    };
    // clang-format off
    const Row kRows[] = {
        {"other event", &kBase, false},
        {"no event", nullptr, false},
        {"blend-shape edit", &kEdit, true},
        {"blend-shape edit of another build", &kHostEdit, true},
    };
    // clang-format on
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.pszName);
        m_kHost.GetLog().Clear();
        m_kHost.ChangeObjectData(kRow.pEvent);
        // The query for picked objects serves as the sign of a refresh: it is logged once per
        // refresh even when the action states do not change. A null event must be ignored without
        // a query.
        EXPECT_EQ(m_kHost.GetLog().GetCalls("Query()->GetPickedObjects").size(), kRow.bRefreshes ? 1 : 0);
    }
}

TEST_F(PluginUpdateUi, AfterThePluginIsGoneHostSignalsReachNothing)
{
    m_kLibrary.DestroyInstance();
    m_kHost.GetLog().Clear();
    // An edit event, because it is the kind that would cause a refresh if the connection were
    // still alive.
    QV::CEditBlendShapeEvent kEdit;
    m_kHost.Select({});
    m_kHost.ChangeObjectData(&kEdit);
    m_kHost.Play();
    m_kHost.Stop();
    m_kHost.RequestExpressionGoZ();
    emit m_kHost.GetEventSender()->RunAutoTestForPlugins(QV::CAutoTestRequest(), QString());
    QStringList kCalls;
    for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls())
        kCalls.append(kCall.strOperation);
    // The one entry is the test's own GetEventSender call in the emit above; a surviving
    // connection would add more.
    EXPECT_EQ(kCalls, QStringList({"GetEventSender"}));
}

} // namespace
