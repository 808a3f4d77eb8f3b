/*
 * Checks the export record of a mesh and the text tables shown for its actions. A record holds
 * pairs of action and info with an index to the active pair: SetActiveAction adds or updates a
 * pair, SelectAction moves the index, and GetActiveAction, GetActiveInfo and IsCheckable answer
 * for the pair it points to. The sequence test replays rows of such steps on a fresh record and
 * compares the end state. The text tables are globals, so the test that fills them empties them
 * before and after.
 */
#include "export/FGToZBrushDlg.h"
#include "export/GozActionTexts.h"
#include "export/GozExportMeshInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = EGozExportAction;
using Info = EGozExportActionInfo;

TEST(GozExportMeshInfo, NewRecordHoldsTheDefaults)
{
    const CGozExportMeshInfo kRecord;
    EXPECT_EQ(kRecord.m_pObject, nullptr);
    EXPECT_EQ(kRecord.m_eNodeType, QV::ENodeType::NONE);
    EXPECT_EQ(kRecord.m_eOwnerNodeType, QV::ENodeType::NONE);
    EXPECT_TRUE(kRecord.m_kObjectList.IsEmpty());
    EXPECT_TRUE(kRecord.m_kActionMap.IsEmpty());
    // The index is 0 even while the map is empty, so the index alone does not tell whether an
    // active pair exists.
    EXPECT_EQ(kRecord.GetActionMapIndex(), 0);
    EXPECT_TRUE(kRecord.m_bExportDiffuse);
    EXPECT_TRUE(kRecord.m_bExportDisplacement);
    EXPECT_EQ(kRecord.m_nSubdivLevel, 0);
    EXPECT_TRUE(kRecord.m_bSmooth);
    EXPECT_FALSE(kRecord.m_bNoDiffuse || kRecord.m_bNoNormal || kRecord.m_bSubdivLocked || kRecord.m_bUdim ||
                 kRecord.m_bTeethMesh);
    EXPECT_TRUE(kRecord.m_bSubdivSupported);
    EXPECT_TRUE(kRecord.GetDisplacementStrengths().IsEmpty());
}

// A record goes through steps of SetActiveAction (action, info) and SelectAction
// (action), then shows its pairs, active index and whether it is checkable.
struct CActionStep
{
    // Chooses the call: true runs SelectAction and leaves eInfo unread, false runs SetActiveAction
    // with both values.
    bool bSelect;
    Action eAction;
    Info eInfo;
};

struct CActionCase
{
    const char* pszName;
    std::vector<CActionStep> kSteps;
    // Counts different actions, not steps: setting Create twice leaves one pair that carries the
    // later info.
    size_t nPairs;
    int nActiveIndex;
    Action eActive;
    Info eActiveInfo;
    // Depends on the active pair as a whole. Create is checkable with AutoRename but not with
    // None, SameNameMesh or InvalidName, while Relink is checkable with None.
    bool bCheckable;
};

CActionStep Set(Action eAction, Info eInfo)
{
    return {false, eAction, eInfo};
}

// Info::None only fills the field here, because the replay loop does not pass it on for a select
// step.
CActionStep Select(Action eAction)
{
    return {true, eAction, Info::None};
}

TEST(GozExportMeshInfo, ActionSequences)
{
    // clang-format off
    const CActionCase kCases[] = {
        {"create none is not checkable", {Set(Action::Create, Info::None), Select(Action::Create)}, 1, 0,
         Action::Create, Info::None, false},
        {"auto rename replaces the info of the create pair",
         {Set(Action::Create, Info::None), Select(Action::Create), Set(Action::Create, Info::AutoRename)}, 1, 0,
         Action::Create, Info::AutoRename, true},
        {"same name mesh is not checkable",
         {Set(Action::Create, Info::AutoRename), Set(Action::Create, Info::SameNameMesh)}, 1, 0, Action::Create,
         Info::SameNameMesh, false},
        {"invalid name is not checkable", {Set(Action::Create, Info::InvalidName)}, 1, 0, Action::Create,
         Info::InvalidName, false},
        {"relink is appended, the active pair stays",
         {Set(Action::Create, Info::None), Set(Action::Relink, Info::None)}, 2, 0, Action::Create, Info::None, false},
        {"relink made active is checkable",
         {Set(Action::Create, Info::None), Set(Action::Relink, Info::None), Select(Action::Relink)}, 2, 1,
         Action::Relink, Info::None, true},
        {"selecting a missing action changes nothing",
         {Set(Action::Create, Info::AutoRename), Select(Action::Relink)}, 1, 0, Action::Create, Info::AutoRename,
         true},
        {"skip is checkable",
         {Set(Action::Create, Info::None), Set(Action::Skip, Info::PolygonOverFourSides), Select(Action::Skip)}, 2, 1,
         Action::Skip, Info::PolygonOverFourSides, true},
    };
    // clang-format on
    for (const CActionCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CGozExportMeshInfo kRecord;
        for (const CActionStep& kStep : kCase.kSteps) {
            // SelectAction gives no result to test. A selection that finds nothing shows only in
            // the checks after the loop, where index and active pair must be as before.
            if (kStep.bSelect)
                kRecord.SelectAction(static_cast<int>(kStep.eAction));
            else
                EXPECT_EQ(kRecord.SetActiveAction(kStep.eAction, kStep.eInfo), KTS_OK);
        }
        EXPECT_EQ(kRecord.m_kActionMap.GetCount(), kCase.nPairs);
        EXPECT_EQ(kRecord.GetActionMapIndex(), kCase.nActiveIndex);
        EXPECT_EQ(kRecord.GetActiveAction(), kCase.eActive);
        EXPECT_EQ(kRecord.GetActiveInfo(), kCase.eActiveInfo);
        EXPECT_EQ(kRecord.IsCheckable(), kCase.bCheckable);
    }
}

TEST(GozExportMeshInfo, SelectActionTakesTheLastMatchAndComparesSigned)
{
    // The pairs go straight into the map because SetActiveAction keeps one pair per action and
    // could not build two pairs of action 1. They sit at indexes 0 and 2, so SelectAction(1) must
    // end on 2.
    CGozExportMeshInfo kRecord;
    (void)kRecord.m_kActionMap.Add({1, 0});
    (void)kRecord.m_kActionMap.Add({0, 0});
    (void)kRecord.m_kActionMap.Add({1, 2});
    kRecord.SelectAction(1);
    EXPECT_EQ(kRecord.GetActionMapIndex(), 2);
    // An action stored as the full 64-bit pattern of -1 matches the int -1.
    (void)kRecord.m_kActionMap.Add({~uint64_t(0), 0});
    kRecord.SelectAction(-1);
    EXPECT_EQ(kRecord.GetActionMapIndex(), 3);
}

TEST(GozExportMeshInfo, CopiesAreIndependent)
{
    CGozExportMeshInfo kRecord;
    (void)kRecord.m_kDisplacementStrengths.Add(0.1f);
    (void)kRecord.SetActiveAction(Action::Create, Info::None);
    // The copy is taken with one pair and one strength in place. Only the copy grows afterwards,
    // so a shared list would show up as a count of 2 in the source record.
    CGozExportMeshInfo kCopy = kRecord;
    (void)kCopy.SetActiveAction(Action::Relink, Info::None);
    (void)kCopy.m_kDisplacementStrengths.Add(0.3f);
    EXPECT_EQ(kRecord.m_kActionMap.GetCount(), 1u);
    ASSERT_EQ(kRecord.GetDisplacementStrengths().GetCount(), 1u);
    EXPECT_EQ(kCopy.GetDisplacementStrengths().GetCount(), 2u);
}

// InitActionTexts adds to the global tables without emptying them: 2 names and 5 infos after one
// call, 4 and 10 after two. A caller that wants a single set must call it once or clear the tables
// first. The expected positions 0 to 4 hold only because the tables start empty here.
TEST(GozActionTexts, InitActionTextsAppendsOneSetPerCall)
{
    (void)g_kGozActionNames.RemoveAll();
    (void)g_kGozActionInfoTexts.RemoveAll();
    QV::FGToZBrushDlg::InitActionTexts();
    ASSERT_EQ(g_kGozActionNames.GetCount(), 2u);
    EXPECT_EQ(g_kGozActionNames[0], L"[QVGoZBursh] Create");
    EXPECT_EQ(g_kGozActionNames[1], L"[QVGoZBursh] Relink");
    ASSERT_EQ(g_kGozActionInfoTexts.GetCount(), 5u);
    EXPECT_EQ(g_kGozActionInfoTexts[0], L"");
    EXPECT_EQ(g_kGozActionInfoTexts[1], L"[QVGoZBursh] It will auto rename.");
    EXPECT_EQ(g_kGozActionInfoTexts[2], L"[QVGoZBursh] This content has some name mesh. It will auto rename.");
    EXPECT_EQ(g_kGozActionInfoTexts[3],
              L"[QVGoZBursh] Mesh contain polygon that side of numbers more than 4, goz does not support.");
    EXPECT_EQ(g_kGozActionInfoTexts[4], L"[QVGoZBursh] The mesh name is invalid. It will auto rename.");
    QV::FGToZBrushDlg::InitActionTexts();
    EXPECT_EQ(g_kGozActionNames.GetCount(), 4u);
    EXPECT_EQ(g_kGozActionInfoTexts.GetCount(), 10u);
    (void)g_kGozActionNames.RemoveAll();
    (void)g_kGozActionInfoTexts.RemoveAll();
}

} // namespace
