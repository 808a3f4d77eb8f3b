#include "ExportDialogFixture.h"

#include "QVPluginQt/EventSender.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

#include <algorithm>

namespace {

using ExportDialogFrame = ExportDialogTest;

TEST_F(ExportDialogFrame, BindsEveryObjectOfTheForm)
{
    EXPECT_TRUE(Dialog().GetWidgetBuilder().GetNotFoundList().isEmpty())
        << Dialog().GetWidgetBuilder().GetNotFoundList().join(",").toStdString();
    EXPECT_EQ(Dialog().GetWidgetBuilder().GetPresetPath(), ":/plugin/QVGoZBrush/FGtoZBrushDlg.preset");
    EXPECT_EQ(Dialog().GetWidgetBuilder().GetLayoutIniPath(), ":/plugin/QVGoZBrush/LayoutUI.ini");
    EXPECT_TRUE(QFile::exists(Dialog().GetWidgetBuilder().GetPresetPath()));
    // A QSpacerItem is a layout item and no QObject, so it cannot be looked up by object name;
    // each bound pointer is checked instead.
    const QSpacerItem* const kSpacers[] = {Ui().horizontalLayout_spacer0, Ui().horizontalLayout_3_spacer3,
                                           Ui().gridLayout_3_spacer6,     Ui().gridLayout_2_spacer0,
                                           Ui().gridLayout_2_spacer2,     Ui().gridLayout_2_spacer6,
                                           Ui().gridLayout_5_spacer4,     Ui().gridLayout_5_spacer5,
                                           Ui().gridLayout_5_spacer6,     Ui().gridLayout_5_spacer7};
    for (size_t i = 0; i < std::size(kSpacers); ++i)
        EXPECT_NE(kSpacers[i], nullptr) << "spacer " << i;
    EXPECT_EQ(Ui().GetRootWidget()->objectName(), "FGtoZBrushDlg");
    EXPECT_EQ(Table().columnCount(), 8);
    // Read before the first show, so these are the widths that set-up leaves.
    EXPECT_EQ(Table().horizontalHeader()->sectionSize(0), 120);
    EXPECT_EQ(Table().horizontalHeader()->sectionSize(1), 120);
    EXPECT_EQ(Ui().qtSubdivComboBox->count(), 9);
    EXPECT_EQ(Ui().qtTemplateComboBox->count(), 3);
    // The variable's text is kept as it is and joined with forward slashes, hence the mixed
    // separators.
    EXPECT_EQ(Dialog().GetPixologicFolder(), "C:\\Users\\Public/Pixologic/");
    EXPECT_EQ(Dialog().GetInitializeResult(), KTS_OK);
}

TEST_F(ExportDialogFrame, InitializeFailuresConnectNothing)
{
    QV::FGToZBrushDlg kNoHost;
    // A null host is refused with an error that the dialog also keeps. The form's pointers are
    // still null then, so the result has to be checked before GetUi is used.
    EXPECT_EQ(kNoHost.Initialize("C:\\Plugin\\", QString(), nullptr), KTE_INVALIDARG);
    EXPECT_EQ(kNoHost.GetInitializeResult(), KTE_INVALIDARG);
    EXPECT_EQ(kNoHost.GetUi().qtGoZButton, nullptr);

    // Without a "public" variable the Pixologic folder lies under "C:\users\public".
    ::unsetenv("public");
    // Initialize settles the folder, so this takes a new dialog made after the variable is
    // removed; the fixture's dialog was set up while it was still set.
    QV::FGToZBrushDlg kDefault;
    ASSERT_EQ(kDefault.Initialize("C:\\Plugin\\", QString(), &m_kHost), KTS_OK);
    EXPECT_EQ(kDefault.GetPixologicFolder(), "C:\\users\\public/Pixologic/");
}

TEST_F(ExportDialogFrame, HostEventsAskForARebuildAtTheNextShow)
{
    LoadScene(R"({"objects": [{"name": "Chair", "nodeType": 3, "materials": [{"name": "Wood"}]}],
                  "selection": ["Chair"]})");
    struct CCase
    {
        const char* pszName;
        std::function<void(QV::CEventSender&)> fnEmit;
    };
    const CCase kCases[] = {
        {"file loaded", [](QV::CEventSender& k) { emit k.FileLoaded(QV::EFileType(0)); }},
        {"selection changed", [](QV::CEventSender& k) { emit k.ObjectSelectionChanged(); }},
        {"project data changed", [](QV::CEventSender& k) { emit k.ProjectDataChanged(QV::EProjectDataType(0)); }},
        {"undo or redo", [](QV::CEventSender& k) { emit k.UndoRedoDone(); }},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Showing again lowers the flag before each case. Without it, the flag raised by one
        // signal would let the next case pass unproved.
        Show();
        EXPECT_FALSE(Dialog().IsRebuildMeshInfo());
        kCase.fnEmit(*m_kHost.GetEventSender());
        EXPECT_TRUE(Dialog().IsRebuildMeshInfo());
    }
}

TEST_F(ExportDialogFrame, HostEventsAfterADialogIsGoneReachNothing)
{
    auto pGone = std::make_unique<QV::FGToZBrushDlg>(nullptr);
    ASSERT_EQ(pGone->Initialize("C:\\Plugin\\", QString(), &m_kHost), KTS_OK);
    // From here the sender outlives one of its two listeners. Nothing is asserted about the
    // destroyed dialog: the emits below only have to return without reaching it.
    pGone.reset();
    QV::CEventSender& kSender = *m_kHost.GetEventSender();
    emit kSender.FileLoaded(QV::EFileType(0));
    emit kSender.ObjectSelectionChanged();
    emit kSender.ProjectDataChanged(QV::EProjectDataType(0));
    emit kSender.UndoRedoDone();
    // The dialog that lives on still hears them.
    Dialog().SetRebuildMeshInfo(false);
    // The emits above have already raised the flag, so it was lowered first to make this signal
    // the one that raises it.
    emit kSender.UndoRedoDone();
    EXPECT_TRUE(Dialog().IsRebuildMeshInfo());
}

// At its default size the dialog gives the table room for eight rows, the option
// groups keep their natural height, and every column is at least as wide as its
// header and its cells.
TEST_F(ExportDialogFrame, TheTableTakesTheSpareHeight)
{
    LoadScene(R"({"objects": [{"name": "A_chair_with_a_long_name", "nodeType": 3, "faces": 12}],
                  "selection": ["A_chair_with_a_long_name"]})");
    Show();
    ASSERT_EQ(Table().rowCount(), 1);
    EXPECT_GE(Table().viewport()->height(), 8 * Table().verticalHeader()->defaultSectionSize());
    // The limit is the larger of the group's own hint and the split and pose groups stacked with
    // one spacing. With hints of 100, 60 and 50 and a spacing of 6, it is max(100, 60 + 50 + 6) =
    // 116.
    EXPECT_LE(Ui().qtUpdateSettingsGroupBox->height(),
              std::max(Ui().qtUpdateSettingsGroupBox->sizeHint().height(),
                       Ui().qtSplitBodyPartGroupBox->sizeHint().height() + Ui().qtPoseGroupBox->sizeHint().height() +
                           Ui().qtUpdateSettingsGroupBox->parentWidget()->layout()->spacing()));
    QHeaderView& kHeader = *Table().horizontalHeader();
    for (int nColumn = 0; nColumn < Table().columnCount(); ++nColumn) {
        SCOPED_TRACE(nColumn);
        EXPECT_GE(kHeader.sectionSize(nColumn), kHeader.sectionSizeHint(nColumn));
    }
    // The size hint above speaks for the header, so the cell's text is measured separately.
    EXPECT_GE(kHeader.sectionSize(0), Table().fontMetrics().horizontalAdvance("A_chair_with_a_long_name"));
}

TEST_F(ExportDialogFrame, ButtonsAndBoxesRunTheirSlots)
{
    LoadScene(R"({"objects": [{"name": "Chair", "nodeType": 3, "materials": [{"name": "Wood"}]}],
                  "selection": ["Chair"]})");
    Show();
    ASSERT_TRUE(Dialog().isVisible());
    // Cancel hides the dialog without destroying it, so the steps below can go on using its
    // widgets.
    Ui().qtCancelButton->click();
    EXPECT_FALSE(Dialog().isVisible());

    // A click on a disabled button does nothing in Qt, so the box is enabled first, whatever state
    // the scene left it in.
    Ui().qtCreateinNewLayerCheckBox->setEnabled(true);
    Ui().qtCreateinNewLayerCheckBox->click();
    EXPECT_TRUE(Dialog().IsCreateInNewLayer());
    Ui().qtRelinkDefaultPolygroupCheckBox->setEnabled(true);
    // Checked beforehand so that the click turns it off; with the box above, both directions of
    // the toggle are covered.
    Ui().qtRelinkDefaultPolygroupCheckBox->setChecked(true);
    Ui().qtRelinkDefaultPolygroupCheckBox->click();
    EXPECT_FALSE(Dialog().IsRelinkDefaultPolygroup());

    // The current pose enables the wrinkle box only for a picked plus character with
    // the capability while Vellux is on; the other poses clear it.
    Dialog().SetWrinkleDetailState(true, true);
    Ui().qtVelluxCheckBox->setChecked(true);
    // The click comes after the state and the Vellux box are set, because the pose slot is what is
    // being tested against them.
    Ui().qtCurrentPoseRadioButton->click();
    EXPECT_TRUE(Ui().qtConvertWrinkleDetailCheckBox->isEnabled());
    // Gives the T pose a check mark to clear; an untouched box would pass the later isChecked test
    // anyway.
    Ui().qtConvertWrinkleDetailCheckBox->setChecked(true);
    Ui().qtTPoseRadioButton->click();
    EXPECT_FALSE(Ui().qtConvertWrinkleDetailCheckBox->isEnabled());
    EXPECT_FALSE(Ui().qtConvertWrinkleDetailCheckBox->isChecked());
    // The state set by SetWrinkleDetailState still stands, so Vellux is the one condition that
    // differs from the first click on the current pose.
    Ui().qtVelluxCheckBox->setChecked(false);
    Ui().qtCurrentPoseRadioButton->click();
    EXPECT_FALSE(Ui().qtConvertWrinkleDetailCheckBox->isEnabled());
}

} // namespace
