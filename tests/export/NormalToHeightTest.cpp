/*
 * Checks how CNormalToHeight turns a normal image into a height image file by way of a substance
 * graph. SetHost gives it the host and the plugin folder, and ConvertNormalToHeight then loads the
 * graph when first needed, sets its inputs, renders and saves. The tests read the host's call log
 * to see which steps ran, and the disk to see whether a file came out.
 */
#include "ExportFixture.h"

#include "export/NormalToHeight.h"

#include "host/HostImage.h"

#include "foundation/AdoptRef.h"

#include <QImage>

namespace {

const std::wstring kOutput = L"C:\\Out\\height.png";

class NormalToHeightTest : public ExportHostTest
{
protected:
    void SetUp() override
    {
        ExportHostTest::SetUp();
        Write(L"C:\\Plugins\\QVGoZBrush\\normal_to_height_hq.sbsar", "graph");
        QDir().mkpath(Native(L"C:\\Out"));
        m_kConverter.SetHost(&m_kHost, "C:\\Plugins\\QVGoZBrush\\");
        // The image is 8 by 4, not square, so the test can tell that the height image comes out as
        // 8 by 8.
        m_pNormal =
            AdoptRef(new standin::CHostImage("normal", standin::MakeSolidImage(8, 4, qRgb(200, 128, 255)), &Log()));
    }

    CNormalToHeight m_kConverter;
    CRefPtr<standin::CHostImage> m_pNormal;
};

// The second conversion reuses the graph of the first: load and initialize are logged once, while
// the vector input is set again for each conversion.
TEST_F(NormalToHeightTest, TheGraphIsLoadedOnceAndRendersTheHeightImage)
{
    ASSERT_EQ(m_kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTS_OK);
    ASSERT_EQ(m_kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTS_OK);
    EXPECT_EQ(CallsOf("Content()->LoadSubstanceGraph"),
              QList<QStringList>{{"C:\\Plugins\\QVGoZBrush\\normal_to_height_hq.sbsar"}});
    EXPECT_EQ(CountOf("ISubstanceGraph::Initialize"), 1);
    EXPECT_EQ(CallsOf("ISubstanceGraph::SetVectorInput"),
              (QList<QStringList>{{"1", "1", "0", "0", "0", "true"}, {"1", "1", "0", "0", "0", "true"}}));
    EXPECT_EQ(CallsOf("ISubstanceGraph::SetOutputSize")[0], (QStringList{"8", "true", "true", "null"}));
    EXPECT_EQ(CallsOf("ISubstanceGraph::GetOutputImage")[0], QStringList{"9"});
    const QImage kHeight(Native(kOutput));
    EXPECT_EQ(kHeight.size(), QSize(8, 8));
}

// Names that differ in case, in a trailing blank or in an added digit do not match. Without the
// format parameter the conversion goes on and writes the file; without the image input it writes
// nothing but still returns KTS_OK.
TEST_F(NormalToHeightTest, IdentifiersCompareExactly)
{
    const struct
    {
        const char* pszCase;
        standin::CSubstanceInputs kInputs;
        int nVectorCalls;
        bool bWritten;
    } kCases[] = {
        {"no normal_format parameter", {{{1, "Normal_Format"}, {3, "normal_format2"}}, {{2, "normal"}}}, 0, true},
        {"no normal image input", {{{1, "normal_format"}}, {{2, "Normal"}, {4, "normal "}}}, 1, false},
        {"second image input is the one", {{{1, "normal_format"}}, {{2, "base"}, {4, "normal"}}}, 1, true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        Log().Clear();
        Remove(kOutput);
        // A converter keeps its loaded graph, so each case takes a new one to meet the inputs set
        // below.
        CNormalToHeight kConverter;
        kConverter.SetHost(&m_kHost, "C:\\Plugins\\QVGoZBrush\\");
        m_kHost.GetUI().m_kSubstanceInputs = kCase.kInputs;
        EXPECT_EQ(kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTS_OK);
        EXPECT_EQ(CountOf("ISubstanceGraph::SetVectorInput"), kCase.nVectorCalls);
        EXPECT_EQ(Exists(kOutput), kCase.bWritten);
    }
}

TEST_F(NormalToHeightTest, FailuresAndAGraphWithoutOutput)
{
    Remove(L"C:\\Plugins\\QVGoZBrush\\normal_to_height_hq.sbsar");
    EXPECT_EQ(m_kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTE_FILENOTFOUND);
    Write(L"C:\\Plugins\\QVGoZBrush\\normal_to_height_hq.sbsar", "graph");
    m_kHost.GetUI().m_bNoGraph = true;
    EXPECT_EQ(m_kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTE_INVALIDDATA);
    // Two failed conversions made two load calls, so a failure is not remembered and a later
    // conversion can still succeed.
    EXPECT_EQ(CountOf("Content()->LoadSubstanceGraph"), 2);

    m_kHost.GetUI().m_bNoGraph = false;
    m_kHost.GetUI().m_bNoOutput = true;
    EXPECT_EQ(m_kConverter.ConvertNormalToHeight(m_pNormal.Get(), kOutput), KTE_INVALIDDATA);
    EXPECT_FALSE(Exists(kOutput));

    CNormalToHeight kConverter;
    kConverter.SetHost(&m_kHost, "C:\\Plugins\\QVGoZBrush\\");
    m_kHost.GetUI().m_bNoOutput = false;
    // The folder C:\Missing was never created, so the conversion gets as far as saving and fails
    // there.
    EXPECT_EQ(kConverter.ConvertNormalToHeight(m_pNormal.Get(), L"C:\\Missing\\height.png"), KTE_IOFAIL);
}

} // namespace
