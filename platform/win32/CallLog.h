#pragma once

#include <string>
#include <vector>

// What the product asked of this layer, in order, so that tests can assert on calls,
// arguments and their order. Calls that change the file system, the security calls,
// registry key opens, recycle-bin operations and process starts are recorded.
namespace win32 {

struct CallRecord
{
    std::wstring strFunction;  // the Windows call, e.g. L"DeleteFileW"
    std::wstring strPath;      // its path or key argument as the caller gave it
    std::wstring strDetail;    // further arguments and the outcome, call-specific
};

void RecordCall(std::wstring strFunction, std::wstring strPath, std::wstring strDetail = {});

// A copy of the calls recorded since the last ClearCallLog.
std::vector<CallRecord> GetCallLog();
void ClearCallLog();

} // namespace win32
