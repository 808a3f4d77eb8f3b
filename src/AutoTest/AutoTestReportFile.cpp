/*
 * Builds the report path from text alone and checks the test name first, so a rejected name leaves
 * the output untouched.
 */
#include "AutoTest/AutoTestReportFile.h"

#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

namespace QV {

KT::Result MakeAutoTestReportFile(const std::wstring& strHostPath, const std::wstring& strTestName,
                                  std::wstring& strReportFile)
{
    if (strTestName.find_first_of(L"\\/:") != std::wstring::npos || strTestName.find(L"..") != std::wstring::npos)
        return KTE_INVALIDARG;
    return KT::Guarded([&] {
        // Removing only the file name's length keeps the separator: "C:\T\a.log" is 10 - 5 = 5
        // characters, "C:\T\".
        const std::wstring strFolder = strHostPath.substr(0, strHostPath.size() - GetFileName(strHostPath).size());
        strReportFile = strFolder + strTestName + L".txt";
        return KTS_OK;
    });
}

} // namespace QV
