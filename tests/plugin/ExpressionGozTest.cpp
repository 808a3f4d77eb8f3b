/*
 * Checks what the plug-in asks of the host when an expression transfer starts, from the toolbar or
 * from the host. Each test sets up the host's scene, fires both triggers in turn and reads the
 * recorded host calls.
 */
#include "PluginFixture.h"

#include <functional>

namespace {

using standin::CHostObject;

class PluginExpressionGoz : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_EQ(Initialize(), KTS_OK);
        // Calls made during start-up would otherwise be counted along with those of the trigger.
        m_kHost.GetLog().Clear();
    }

    // The two ways the expression road starts.
    std::vector<std::pair<const char*, std::function<void()>>> Triggers()
    {
        return {{"expression GoZ action", [this] { ToolBarAction("qtExpressionGoZAction")->trigger(); }},
                {"host's expression GoZ request", [this] { m_kHost.RequestExpressionGoZ(); }}};
    }
};

TEST_F(PluginExpressionGoz, WithoutACurrentCharacterNothingHappens)
{
    for (const auto& kTrigger : Triggers()) {
        SCOPED_TRACE(kTrigger.first);
        m_kHost.GetLog().Clear();
        kTrigger.second();
        // The one query proves that the trigger arrived; without it the two empty checks would
        // also pass for a dead action.
        EXPECT_EQ(m_kHost.GetLog().GetCalls("Avatar()->GetCurrentAvatar").size(), 1);
        EXPECT_TRUE(m_kHost.GetLog().GetCalls("UI()->SelectObjects").isEmpty());
        EXPECT_TRUE(m_kHost.GetLog().GetCalls("UI()->MessageBox").isEmpty());
    }
}

TEST_F(PluginExpressionGoz, SelectsTheCharacterThenItsFacePartsByNodeType)
{
    standin::CHostScene& kScene = m_kHost.GetScene();
    CHostObject* pCharacter = kScene.CreateCharacter(L"Kaylee", L"G3");
    kScene.CreateObject(L"Teeth", 1, QV::ENodeType::Teeth37, pCharacter);
    kScene.CreateObject(L"LeftEye", 1, QV::ENodeType::Eye36, pCharacter);
    kScene.CreateObject(L"Occlusion", 1, QV::ENodeType::EyeElement50, pCharacter);
    CHostObject* pHair = kScene.CreateObject(L"Hair", 2, QV::ENodeType(7), pCharacter);
    // This eye hangs below the hair, not directly below the character, so finding it takes a
    // search through all levels.
    kScene.CreateObject(L"RightEye", 1, QV::ENodeType::Eye36, pHair);
    kScene.CreateObject(L"Tearline", 1, QV::ENodeType::EyeElement51, pCharacter);
    kScene.m_pCurrentAvatar = pCharacter;
    kScene.m_kSelection = {pHair};

    for (const auto& kTrigger : Triggers()) {
        SCOPED_TRACE(kTrigger.first);
        m_kHost.GetLog().Clear();
        kTrigger.second();
        QStringList kQueries;
        for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("Query()->GetChildrenByNodeType"))
            kQueries.append(kCall.kArguments.join(' '));
        // The parts are queried in the order 50, 51, 36, 37, which differs from the order of
        // creation, and the selection below follows the query order.
        EXPECT_EQ(kQueries, QStringList({"Kaylee 50 true", "Kaylee 51 true", "Kaylee 36 true", "Kaylee 37 true"}));
        const auto kSelects = m_kHost.GetLog().GetCalls("UI()->SelectObjects");
        ASSERT_EQ(kSelects.size(), 1);
        EXPECT_EQ(kSelects[0].kArguments,
                  QStringList({"Kaylee", "Occlusion", "Tearline", "LeftEye", "RightEye", "Teeth", "0", "true"}));
        // The character and five parts make six. The hair selected before is gone, so the
        // selection is replaced, not extended.
        EXPECT_EQ(kScene.m_kSelection.size(), 6u);
    }
}

} // namespace
