/*
 * Tests the version dialog apart from the installer. Initialize binds the form and stores the
 * host, SetVersionList fills the combo box, exec() runs the dialog and GetSelectedVersion then
 * gives the chosen text. The form comes from a resource file that has to be registered before
 * Initialize, and a driver created before exec() plays the user.
 */
#include "plugin/GoZZBrushVersionDlg.h"

#include "ModalDialogDriver.h"

#include "host/StandinHost.h"

#include <QComboBox>
#include <QResource>

#include <gtest/gtest.h>

namespace {

const QString kResourceFile = QStringLiteral(QVGOZ_PLUGIN_DIR "QVGoZBrush.rcc");

// Builds the dialog's input in the given order, which the tests expect to see unchanged in the
// combo box.
KT::CArrayList<std::wstring> List(std::initializer_list<std::wstring> kTexts)
{
    KT::CArrayList<std::wstring> kList;
    for (const std::wstring& strText : kTexts)
        EXPECT_EQ(kList.Add(strText), KTS_OK);
    return kList;
}

class GoZZBrushVersionDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QResource::registerResource(kResourceFile)); }
    void TearDown() override { QResource::unregisterResource(kResourceFile); }

    // Declared before the dialog so that it is destroyed after it; the dialog keeps a pointer to
    // this host.
    standin::CStandinHost m_kHost;
    QV::CGoZZBrushVersionDlg m_kDialog;
};

// An object name in the form that no longer matches its field would appear in the not-found list,
// which is printed when the check fails.
TEST_F(GoZZBrushVersionDlgTest, BindsEveryObjectOfItsForm)
{
    ASSERT_EQ(m_kDialog.Initialize(QStringLiteral("/plugin/"), QStringLiteral("host"), &m_kHost), KTS_OK);
    EXPECT_TRUE(m_kDialog.GetWidgetBuilder().GetNotFoundList().isEmpty())
        << m_kDialog.GetWidgetBuilder().GetNotFoundList().join(", ").toStdString();
    EXPECT_EQ(m_kDialog.GetWidgetBuilder().GetUiPath(), QStringLiteral(":/plugin/QVGoZBrush/GoZVersionDlg.ui"));
    EXPECT_EQ(m_kDialog.GetWidgetBuilder().GetLayoutIniPath(), QStringLiteral(":/plugin/QVGoZBrush/LayoutUI.ini"));
    EXPECT_EQ(m_kDialog.GetWidgetBuilder().GetHostArgument(), QStringLiteral("host"));
    EXPECT_EQ(m_kDialog.GetPluginFolder(), QStringLiteral("/plugin/"));
    EXPECT_EQ(m_kDialog.GetApp(), &m_kHost);
    EXPECT_EQ(m_kDialog.GetUi().GoZVersionDlg->objectName(), QStringLiteral("GoZVersionDlg"));
    // Comparing with a std::string compares the characters; two plain C strings would be compared
    // by address.
    EXPECT_EQ(m_kDialog.metaObject()->className(), std::string("QV::CGoZZBrushVersionDlg"));
    // The cast brings the expected pointer to the CCoreBase part of the dialog, which need not
    // start at the same address as the dialog itself.
    EXPECT_EQ(m_kDialog.qt_metacast("CCoreBase"), static_cast<QV::CCoreBase*>(&m_kDialog));
}

// exec() gives 1 for OK and 0 for Cancel. A second SetVersionList replaces the entries instead of
// adding to them, and "2025.1" before "2021.6" shows that they are not sorted.
TEST_F(GoZZBrushVersionDlgTest, ListSetTwiceOkAndCancel)
{
    ASSERT_EQ(m_kDialog.Initialize(QString(), QString(), &m_kHost), KTS_OK);

    m_kDialog.SetVersionList(List({L"2022.0.8", L"2023.1.2", L"2024.0 Beta"}));
    {
        CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"));
        EXPECT_EQ(m_kDialog.exec(), 1);
        EXPECT_TRUE(kDriver.Shown());
        EXPECT_EQ(kDriver.Items(), (QStringList{"2022.0.8", "2023.1.2", "2024.0 Beta"}));
    }
    std::wstring strSelected = L"stale";
    // The function returns the very string it was given, so callers can use the result directly.
    EXPECT_EQ(&m_kDialog.GetSelectedVersion(strSelected), &strSelected);
    EXPECT_EQ(strSelected, L"2022.0.8");

    m_kDialog.SetVersionList(List({L"2025.1", L"2021.6"}));
    {
        CModalDialogDriver kDriver(QStringLiteral("qtOKPushButton"), 1);
        EXPECT_EQ(m_kDialog.exec(), 1);
        EXPECT_EQ(kDriver.Items(), (QStringList{"2025.1", "2021.6"}));
    }
    EXPECT_EQ(m_kDialog.GetSelectedVersion(strSelected), L"2021.6");

    {
        CModalDialogDriver kDriver(QStringLiteral("qtCancelPushButton"));
        EXPECT_EQ(m_kDialog.exec(), 0);
        EXPECT_TRUE(kDriver.Shown());
    }
    {
        // Braces are required here: with parentheses this line would declare a function instead of
        // creating a driver.
        CModalDialogDriver kDriver{QString()};
        EXPECT_EQ(m_kDialog.exec(), 0);
        EXPECT_TRUE(kDriver.Shown());
    }
}

// The second, empty list must remove "2023.0", and the selection must overwrite "stale" instead of
// leaving it.
TEST_F(GoZZBrushVersionDlgTest, EmptyListGivesEmptySelection)
{
    ASSERT_EQ(m_kDialog.Initialize(QString(), QString(), &m_kHost), KTS_OK);
    m_kDialog.SetVersionList(List({L"2023.0"}));
    m_kDialog.SetVersionList(List({}));
    std::wstring strSelected = L"stale";
    EXPECT_EQ(m_kDialog.GetSelectedVersion(strSelected), L"");
}

// The null host is rejected before anything is stored, so the dialog still has no host and no form
// path afterwards.
TEST_F(GoZZBrushVersionDlgTest, NullHostIsRefused)
{
    EXPECT_EQ(m_kDialog.Initialize(QStringLiteral("/plugin/"), QString(), nullptr), KTE_INVALIDARG);
    EXPECT_EQ(m_kDialog.GetApp(), nullptr);
    EXPECT_TRUE(m_kDialog.GetWidgetBuilder().GetUiPath().isEmpty());
}

// After a failed load the combo box pointer is null. Filling the list then has no effect, and
// reading the selection gives an empty string instead of crashing.
TEST_F(GoZZBrushVersionDlgTest, FormThatDoesNotLoadLeavesNullFieldsThatAccessorsTolerate)
{
    QResource::unregisterResource(kResourceFile);
    EXPECT_FALSE(KTOK(m_kDialog.Initialize(QString(), QString(), &m_kHost)));
    EXPECT_EQ(m_kDialog.GetUi().qtZBrushVersionComboBox, nullptr);
    m_kDialog.SetVersionList(List({L"2023.0"}));
    std::wstring strSelected = L"stale";
    EXPECT_EQ(m_kDialog.GetSelectedVersion(strSelected), L"");
    // TearDown unregisters the resource again, so it has to be back by then.
    ASSERT_TRUE(QResource::registerResource(kResourceFile));
}

} // namespace
