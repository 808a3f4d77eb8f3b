#pragma once

#include "host/PluginLibrary.h"
#include "host/StandinHost.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

#include <utility>

// A stand-in host with the built plug-in loaded (not yet initialised). The library is
// declared after the host, so the plug-in object goes first, as in a real host.
class PluginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_kLibrary.Load(QVGOZ_PLUGIN_DIR), KTS_OK);
        m_pPlugin = m_kLibrary.GetPlugin();
        ASSERT_NE(m_pPlugin, nullptr);
    }

    KT::Result Initialize() { return m_pPlugin->Initialize(QVGOZ_PLUGIN_DIR, "host text", &m_kHost); }

    // The plug-in's tool-bar action of that object name, null when there is none.
    QAction* ToolBarAction(const QString& strName) { return standin::FindToolBarAction(*m_pPlugin, strName); }

    // Enabled states of the GoZ and expression GoZ actions.
    std::pair<bool, bool> ActionStates()
    {
        QAction* pGoZ = ToolBarAction("qtGoZAction");
        QAction* pExpression = ToolBarAction("qtExpressionGoZAction");
        EXPECT_NE(pGoZ, nullptr);
        EXPECT_NE(pExpression, nullptr);
        return {pGoZ && pGoZ->isEnabled(), pExpression && pExpression->isEnabled()};
    }

    standin::CStandinHost m_kHost;
    standin::CPluginLibrary m_kLibrary;
    QV::CPluginInterface* m_pPlugin = nullptr;
};
