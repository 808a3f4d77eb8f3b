#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the product asked of this layer, in order, so that tests can assert on calls,
// arguments and their order. Calls that change the file system (file opens for
// writing included), the security calls, registry key opens, recycle-bin operations
// and process starts are recorded. The log keeps the last kCallLogCapacity records
// only, so that a long-running process does not grow it without end.
namespace win32 {

inline constexpr size_t kCallLogCapacity = 4096;

struct CallRecord
{
    std::wstring strFunction; // the Windows call, e.g. L"DeleteFileW"
    std::wstring strPath;     // its path or key argument as the caller gave it
    std::wstring strDetail;   // further arguments and the outcome, call-specific
};

void RecordCall(std::wstring strFunction, std::wstring strPath, std::wstring strDetail = {});

// A copy of the calls recorded since the last ClearCallLog, oldest first; at most
// kCallLogCapacity, the oldest dropped first.
std::vector<CallRecord> GetCallLog();

// How many records were dropped since the last ClearCallLog because the log was full.
size_t DroppedCallCount();

void ClearCallLog();

} // namespace win32
