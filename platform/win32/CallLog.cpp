#include "win32/CallLog.h"

#include <mutex>

namespace win32 {

namespace {
std::mutex g_kMutex;
std::vector<CallRecord> g_kCalls;
}

void RecordCall(std::wstring strFunction, std::wstring strPath, std::wstring strDetail)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_kCalls.push_back({std::move(strFunction), std::move(strPath), std::move(strDetail)});
}

std::vector<CallRecord> GetCallLog()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    return g_kCalls;
}

void ClearCallLog()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_kCalls.clear();
}

} // namespace win32
