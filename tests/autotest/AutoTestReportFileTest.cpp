/*
 * Checks how QV::MakeAutoTestReportFile builds a report path from the host's path and a test name.
 * Each row of the table runs the one parameterised test, which compares both the result code and
 * the output string. Accepted names give the host path's folder, the name and ".txt"; refused
 * names give KTE_INVALIDARG and leave the output as it was.
 */
#include "AutoTest/AutoTestReportFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReportFileCase
{
    const char* pszName;
    const wchar_t* pszHostPath;
    const wchar_t* pszTestName;
    KT::Result rExpected;
    // For a refused name this is the text the output held before the call.
    const wchar_t* pszExpected;
};

class ReportFile : public ::testing::TestWithParam<ReportFileCase>
{};

TEST_P(ReportFile, IsTheTestNameInTheFolderOfTheHostPath)
{
    const ReportFileCase& kCase = GetParam();
    // A non-empty start value makes a write or a clearing on the refused path visible.
    std::wstring strReport = L"untouched";
    EXPECT_EQ(QV::MakeAutoTestReportFile(kCase.pszHostPath, kCase.pszTestName, strReport), kCase.rExpected);
    EXPECT_EQ(strReport, kCase.pszExpected);
}

// In "C:\a/b\c.x" the last separator is the second backslash, so "C:\a/b\" stays and "T.txt"
// follows. Without any separator the folder is empty and the report path is relative. Single dots
// in a name are kept, as in "v1.2 test", but two in a row are refused even inside a name, as in
// "a..b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFile,
    ::testing::Values(ReportFileCase{"WindowsFolder", L"C:\\Tests\\Run 7\\request.log", L"QVGoZBrushTest", KTS_OK,
                                     L"C:\\Tests\\Run 7\\QVGoZBrushTest.txt"},
                      ReportFileCase{"SlashFolder", L"/tmp/run/request", L"T", KTS_OK, L"/tmp/run/T.txt"},
                      ReportFileCase{"MixedSeparatorsTakeTheLast", L"C:\\a/b\\c.x", L"T", KTS_OK, L"C:\\a/b\\T.txt"},
                      // The title also stands in the extension or in the folder: only the folder counts.
                      ReportFileCase{"TitleInTheExtension", L"C:\\Out\\log.log", L"T", KTS_OK, L"C:\\Out\\T.txt"},
                      ReportFileCase{"TitleInTheFolder", L"C:\\QV\\QV", L"T", KTS_OK, L"C:\\QV\\T.txt"},
                      ReportFileCase{"HostPathIsAFolder", L"C:\\Out\\", L"T", KTS_OK, L"C:\\Out\\T.txt"},
                      ReportFileCase{"NoFolder", L"request.log", L"T", KTS_OK, L"T.txt"},
                      ReportFileCase{"DotsInsideAName", L"C:\\Out\\r.log", L"v1.2 test", KTS_OK,
                                     L"C:\\Out\\v1.2 test.txt"},
                      ReportFileCase{"Backslash", L"C:\\Out\\r.log", L"..\\evil", KTE_INVALIDARG, L"untouched"},
                      ReportFileCase{"Slash", L"C:\\Out\\r.log", L"sub/evil", KTE_INVALIDARG, L"untouched"},
                      ReportFileCase{"Colon", L"C:\\Out\\r.log", L"D:evil", KTE_INVALIDARG, L"untouched"},
                      ReportFileCase{"DotDot", L"C:\\Out\\r.log", L"..", KTE_INVALIDARG, L"untouched"},
                      ReportFileCase{"DotDotInside", L"C:\\Out\\r.log", L"a..b", KTE_INVALIDARG, L"untouched"}),
    [](const ::testing::TestParamInfo<ReportFileCase>& kInfo) { return std::string(kInfo.param.pszName); });

} // namespace
