/*
 * Checks the messages around an export: the questions asked before it starts and the error shown
 * when it fails. The first test runs ConfirmExportWarnings on a bare run object, and the others
 * press the button's handler OnGoZ. Answers are queued in the host's UI before the call, and the
 * host's call log then tells which boxes appeared, in which order and with which arguments. Log
 * and queue belong to the host and outlast a single run, so they are cleared wherever an earlier
 * step could add to the count.
 */
#include "ExportDialogFixture.h"

#include "export/GozExportRun.h"
#include "export/GozPoseReceiver.h"

#include "Quorvane/UIService.h"

namespace {

using ExportWarnings = ExportDialogTest;

const QString DIFFUSE_TEXT =
    "[QVGOZBursh] Some material has no diffuse, which may cause different visual result in zbrush.";
const QString UV_TEXT = "[QVGOZBursh] Some meshes have uv out of range 0~1, which may cause unexpected result after "
                        "zbrush bake polypaint to diffuse.";

TEST_F(ExportWarnings, TextsCaptionsButtonsAndAnswers)
{
    using UI = QV::IUIService;
    struct CCase
    {
        const char* pszName;
        bool bWithoutDiffuse;
        QStringList kUvNames;
        // One answer for each box that should appear, taken in order.
        QList<int32_t> kAnswers;
        KT::Result rExpected;
        QList<QStringList> kMessages;
    };
    // The arguments as the log records them, text and caption first. The last one holds the mesh
    // names and is empty here, since the diffuse warning names no mesh.
    const QStringList kDiffuse{DIFFUSE_TEXT, "Vellux", "0", "2", "400400", "400", ""};
    // The names are joined by a comma without a space, in the order they were added.
    const QStringList kUv{UV_TEXT, "Vellux", "0", "2", "400400", "400", "Cup,Mug"};
    // The diffuse question comes before the one about uv. Anything but Ok ends the questions with
    // result 1, which is neither KTS_OK nor an error code, so after a cancel at the first box the
    // second is not shown.
    const CCase kCases[] = {
        {"nothing to warn about", false, {}, {}, KTS_OK, {}},
        {"both warnings accepted", true, {"Cup", "Mug"}, {UI::BUTTON_OK, UI::BUTTON_OK}, KTS_OK, {kDiffuse, kUv}},
        {"cancel at the diffuse warning", true, {"Cup", "Mug"}, {UI::BUTTON_CANCEL}, KT::Result{1}, {kDiffuse}},
        {"any answer but Ok cancels", false, {"Cup", "Mug"}, {UI::BUTTON_YES}, KT::Result{1}, {kUv}},
        {"one name, no separator",
         false,
         {"Cup"},
         {UI::BUTTON_OK},
         KTS_OK,
         {{UV_TEXT, "Vellux", "0", "2", "400400", "400", "Cup"}}},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Without this the boxes of the previous case would be counted again.
        m_kHost.GetLog().Clear();
        CGozExportRun kRun;
        kRun.m_pApp = &m_kHost;
        kRun.m_bMaterialWithoutDiffuse = kCase.bWithoutDiffuse;
        for (const QString& strName : kCase.kUvNames)
            (void)kRun.m_kUvOutOfRangeMeshes.Add(strName);
        for (int32_t nAnswer : kCase.kAnswers)
            m_kHost.GetUI().m_kMessageBoxAnswers.push_back(nAnswer);
        EXPECT_EQ(kRun.ConfirmExportWarnings(), kCase.rExpected);
        QList<QStringList> kMessages;
        for (const standin::CHostCall& kCall : m_kHost.GetLog().GetCalls("UI()->MessageBox"))
            kMessages.append(kCall.kArguments);
        // Comparing the whole list checks the number and the order of the boxes as well as their
        // texts.
        EXPECT_EQ(kMessages, kCase.kMessages);
        // An answer left over from a box that did not appear would otherwise be given to the next
        // case.
        m_kHost.GetUI().m_kMessageBoxAnswers.clear();
    }
}

TEST_F(ExportWarnings, TheGoZButtonWarnsFirst)
{
    // No ZBrush folder has been handed over, and still the result is the cancel and not an error:
    // the question comes before the run looks for ZBrush.
    Dialog().SetExportWarnings(true, {});
    m_kHost.GetUI().m_kMessageBoxAnswers.push_back(QV::IUIService::BUTTON_CANCEL);
    EXPECT_EQ(Dialog().OnGoZ(), KT::Result{1});
    EXPECT_EQ(m_kHost.GetLog().GetCalls("UI()->MessageBox").size(), 1);
}

} // namespace

namespace {

// A failed run says so once, with its code; a cancel at a warning adds no message.
TEST_F(ExportWarnings, AFailedRunSaysSoOnce)
{
    struct CReceiver : QV::IGozPoseReceiver
    {
        std::wstring GetSplitIniPath() const override { return {}; }
        QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
        void SetUiPoseOption(int32_t) override {}
    } kReceiver;
    LoadScene(R"({"objects": [{"name": "Chair", "nodeType": 3}], "selection": ["Chair"]})");
    // The exchange's parent folder is missing on the fresh drive: the run fails there.
    Dialog().SetHandOver({false, &kReceiver, L"C:\\ZBrush2023", L"2023"});
    Show();
    // Drops what loading and showing may have logged, so that only the calls of OnGoZ are counted.
    m_kHost.GetLog().Clear();
    EXPECT_EQ(Dialog().OnGoZ(), KTE_IOFAIL);
    const auto kCalls = m_kHost.GetLog().GetCalls("UI()->MessageBox");
    ASSERT_EQ(kCalls.size(), 1);
    // The number in the text is the result code of the run in hexadecimal. Only the first five
    // arguments are compared.
    EXPECT_EQ(kCalls[0].kArguments.mid(0, 5),
              QStringList({"[QVGOZBursh] GoZ export failed (0x80000006). Nothing was sent to ZBrush.", "Vellux", "0",
                           "2", "400"}));
    // The dialog stays open after a failure, so the user can try again with the same choices.
    EXPECT_TRUE(Dialog().isVisible());

    // Without a ZBrush to use the run says that, and only that.
    Dialog().SetHandOver({false, &kReceiver, L"", L""});
    m_kHost.GetLog().Clear();
    // An empty ZBrush folder has its own code, KTE_FAIL, and its own text, which replaces the
    // general failure message instead of following it.
    EXPECT_EQ(Dialog().OnGoZ(), KTE_FAIL);
    const auto kNoZBrush = m_kHost.GetLog().GetCalls("UI()->MessageBox");
    ASSERT_EQ(kNoZBrush.size(), 1);
    EXPECT_EQ(kNoZBrush[0].kArguments.mid(0, 5),
              QStringList({"[QVGOZBursh] GoZ could not find a ZBrush to use. Install ZBrush 2021 or later and start "
                           "GoZ from ZBrush once, then try again.",
                           "Vellux", "0", "2", "400"}));
}

} // namespace
