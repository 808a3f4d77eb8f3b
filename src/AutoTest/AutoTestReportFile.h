#pragma once

#include "foundation/Result.h"

#include <string>

namespace QV {

// The file the built-in test writes its report to: the folder of strHostPath (its text
// up to and including the last "\" or "/"; nothing when it has none) followed by
// strTestName and ".txt", so "C:\Tests\Run 7\request.log" with "QVGoZBrushTest"
// gives "C:\Tests\Run 7\QVGoZBrushTest.txt". KTE_INVALIDARG, with strReportFile
// unchanged, for a test name holding "\", "/", ":" or "..", which could lead the report
// out of that folder. KTS_OK otherwise.
KT::Result MakeAutoTestReportFile(const std::wstring& strHostPath, const std::wstring& strTestName,
                                  std::wstring& strReportFile);

} // namespace QV
