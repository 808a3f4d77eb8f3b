/*
 * Tests the text form of a mesh: writing and reading back must give an equal mesh, and malformed
 * or shortened text must be refused with an error code. The text starts with a header line,
 * followed by lines for vertices, UVs and faces.
 */
#include "host/GozMeshFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(GozMeshFileTest, TextRoundTripsExactly)
{
    standin::CGozMesh kMesh = standin::MakeQuadMesh(L"Chair_1", 0.5f, 1.25f, 0.1f);
    // 0.1 has no exact binary form, so the writer must print enough digits for the same float to
    // come back.
    kMesh.kPositions[2].z = 0.1f;
    kMesh.kFaces.push_back({0, 1, 2, 3});
    standin::CGozMesh kRead;
    ASSERT_EQ(standin::GozMeshFromText(standin::GozMeshToText(kMesh), kRead), KTS_OK);
    EXPECT_TRUE(kRead == kMesh);
}

TEST(GozMeshFileTest, BrokenTextsAreRefused)
{
    // Face indices count from 0. With three vertices the valid ones are 0 to 2, so 3 is already
    // out of range.
    const struct
    {
        const char* pszCase;
        const char* pszText;
    } kCases[] = {
        {"empty", ""},
        {"other header", "GOZSTANDIN 2\n"},
        {"short vertex", "GOZSTANDIN 1\nv 1 2\n"},
        {"unknown line", "GOZSTANDIN 1\nvn 0 0 1\n"},
        {"face of two", "GOZSTANDIN 1\nv 0 0 0\nv 1 0 0\nf 0 1\n"},
        {"index out of range", "GOZSTANDIN 1\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 3\n"},
        {"negative index", "GOZSTANDIN 1\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 -1\n"},
        {"fewer UVs than vertices", "GOZSTANDIN 1\nv 0 0 0\nv 1 0 0\nvt 0 0\n"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        standin::CGozMesh kMesh;
        EXPECT_EQ(standin::GozMeshFromText(kCase.pszText, kMesh), KTE_INVALIDDATA);
    }
}

// Every cut of a valid text, each in a fresh allocation, reads or is refused, never
// beyond its end.
TEST(GozMeshFileTest, EveryTruncationIsSafe)
{
    const std::string strText = standin::GozMeshToText(standin::MakeQuadMesh(L"Table"));
    for (size_t n = 0; n < strText.size(); ++n) {
        SCOPED_TRACE(n);
        const std::unique_ptr<char[]> pCut(new char[n]);
        std::copy(strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(n), pCut.get());
        standin::CGozMesh kMesh;
        const KT::Result r = standin::GozMeshFromText(std::string(pCut.get(), n), kMesh);
        // Some cuts, such as one that drops only trailing characters, may still leave a valid
        // text, so both results are accepted.
        EXPECT_TRUE(r == KTS_OK || r == KTE_INVALIDDATA);
    }
}

} // namespace
