// The import row: its target and the choice of a free one.
#include "import/ZBrushToFGMeshInfo.h"

#include "host/HostObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests the import row by itself: how it resolves its target, how long it keeps that target alive,
// and how it moves to a free one. Three reference-counted meshes stand in for the scene, and rows
// are built over them with chosen indices and a selected position. The meshes have to outlive the
// rows, and the tear-down checks that no row has left a reference behind.
class MeshInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* pszName : {L"M0", L"M1", L"M2"}) {
            // The objects start with a count of zero, so the AddRef below plays the scene's own
            // reference.
            m_kMeshes.push_back(std::make_unique<standin::CHostObject>(pszName, 3, QV::ENodeType(3)));
            m_kMeshes.back()->AddRef();
        }
    }
    void TearDown() override
    {
        // The smart pointer gives up the object before Release, so it won't delete it as well. A
        // result other than 0 means that a row kept or dropped a reference too many.
        for (auto& pMesh : m_kMeshes)
            EXPECT_EQ(pMesh.release()->Release(), 0);
    }

    // An Update row matching the candidates of kIndices, selecting nSelected.
    CZBrushToFGMeshInfo MakeRow(std::vector<uint32_t> kIndices, int32_t nSelected,
                                EActionOption eAction = EActionOption::Update)
    {
        // All three meshes become candidates in order, so candidate n is Mn. The selected position
        // counts within kIndices and not within the candidates: {2, 0} with position 1 gives M0.
        // Neither value is checked here, which lets tests pass bad ones.
        CZBrushToFGMeshInfo kRow;
        for (auto& pMesh : m_kMeshes)
            EXPECT_EQ(kRow.m_kTargets.Add({pMesh->m_strName, pMesh.get()}), KTS_OK);
        for (uint32_t nIndex : kIndices)
            EXPECT_EQ(kRow.m_kTargetIndices.Add(nIndex), KTS_OK);
        kRow.m_nSelectedTarget = nSelected;
        kRow.m_eAction = eAction;
        return kRow;
    }

    std::vector<std::unique_ptr<standin::CHostObject>> m_kMeshes;
};

TEST_F(MeshInfoTest, AFreshRowHasNoTargetAndTheFiveActions)
{
    CZBrushToFGMeshInfo kRow;
    EXPECT_FALSE(kRow.HasTarget());
    EXPECT_EQ(kRow.GetTargetHandle(), nullptr);
    EXPECT_EQ(kRow.GetTargetName(), L"");
    ASSERT_EQ(kRow.InitActionOptions(), KTS_OK);
    EXPECT_EQ(std::vector<std::wstring>(kRow.m_kActionTexts.begin(), kRow.m_kActionTexts.end()),
              (std::vector<std::wstring>{L"Update", L"Create Acc", L"Create Cloth", L"Create Prop", L"None"}));
    EXPECT_TRUE(kRow.m_bMesh);
    EXPECT_EQ(kRow.m_nTextureSizeIndex, -1);
}

TEST_F(MeshInfoTest, TheTargetIsBoundedAndHeldWhileTheRowLives)
{
    struct CCase
    {
        std::vector<uint32_t> kIndices;
        int32_t nSelected;
        const wchar_t* pszName;
    };
    // The last three cases are a position past the end of the index list, a negative position, and
    // an index of 7 with three candidates. Each must give no target.
    const CCase kCases[] = {{{2, 0}, 0, L"M2"}, {{2, 0}, 1, L"M0"}, {{2, 0}, 2, L""}, {{2}, -1, L""}, {{7}, 0, L""}};
    for (const CCase& kCase : kCases) {
        const CZBrushToFGMeshInfo kRow = MakeRow(kCase.kIndices, kCase.nSelected);
        EXPECT_EQ(kRow.GetTargetName(), kCase.pszName);
        EXPECT_EQ(kRow.GetTargetHandle() != nullptr, *kCase.pszName != L'\0');
    }
    // Declared outside the block so that it outlives the row it is copied from and must hold the
    // mesh by its own reference.
    CZBrushToFGMeshInfo kCopy;
    {
        const CZBrushToFGMeshInfo kRow = MakeRow({1}, 0);
        kCopy = kRow;
        // The scene's reference, the row's and the copy's.
        EXPECT_EQ(m_kMeshes[1]->AddRef(), 4);
        // Takes back the reference that was added just to read the count.
        m_kMeshes[1]->Release();
    }
    EXPECT_EQ(kCopy.GetTargetHandle(), m_kMeshes[1].get());
}

// Rows are compared by the candidate they resolve to: position 0 of {1} and position 1 of {0, 1}
// both mean M1. Two rows with no selection are not the same target.
TEST_F(MeshInfoTest, OnlyTwoUpdateRowsOnOneCandidateAreTheSameTarget)
{
    EXPECT_TRUE(MakeRow({1}, 0).IsSameTarget(MakeRow({0, 1}, 1)));
    EXPECT_FALSE(MakeRow({1}, 0).IsSameTarget(MakeRow({0, 1}, 0)));
    EXPECT_FALSE(MakeRow({1}, 0).IsSameTarget(MakeRow({1}, 0, EActionOption::CreateProp)));
    EXPECT_FALSE(MakeRow({1}, -1).IsSameTarget(MakeRow({1}, -1)));
}

// A selection that is still free stays, otherwise the first free entry is taken, and -1 means that
// none is left. The list must not contain the row itself, since its own entry counts as taken and
// would push it on.
TEST_F(MeshInfoTest, SelectFreeTargetTakesTheFirstCandidateNoOtherRowHolds)
{
    struct CCase
    {
        const char* pszName;
        CZBrushToFGMeshInfo kRow;
        std::vector<CZBrushToFGMeshInfo> kOthers;
        int32_t nSelected;
    };
    const CCase kCases[] = {
        {"free selection stays", MakeRow({0, 1}, 1), {MakeRow({0}, 0)}, 1},
        {"taken selection moves on", MakeRow({0, 1, 2}, 0), {MakeRow({0}, 0), MakeRow({1}, 0)}, 2},
        {"its own state in the list is taken", MakeRow({0, 1}, 0), {MakeRow({0, 1}, 0)}, 1},
        {"the last entry is the only free one", MakeRow({0, 1, 2}, 0), {MakeRow({0}, 0), MakeRow({1}, 0)}, 2},
        {"every entry taken", MakeRow({0, 1}, 0), {MakeRow({0}, 0), MakeRow({1}, 0)}, -1},
        {"a create row takes nothing", MakeRow({0, 1}, 0), {MakeRow({0}, 0, EActionOption::CreateAcc)}, 0},
        {"empty list", MakeRow({0, 1}, 0), {}, 0},
        {"no candidates", MakeRow({}, 0), {MakeRow({0}, 0)}, 0},
    };
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CZBrushToFGMeshInfo kRow = kCase.kRow;
        KT::CArrayList<CZBrushToFGMeshInfo> kOthers;
        for (const CZBrushToFGMeshInfo& kOther : kCase.kOthers)
            ASSERT_EQ(kOthers.Add(kOther), KTS_OK);
        // The call succeeds even when every entry is taken, so callers have to look at the
        // selected position to notice it.
        EXPECT_EQ(kRow.SelectFreeTarget(kOthers), KTS_OK);
        EXPECT_EQ(kRow.m_nSelectedTarget, kCase.nSelected);
    }
}

} // namespace
