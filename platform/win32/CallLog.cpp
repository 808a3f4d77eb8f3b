/*
 * A bounded, process-wide record of calls, with one mutex guarding both the queue and the drop
 * count.
 */
#include "win32/CallLog.h"

#include <deque>
#include <mutex>

namespace win32 {

namespace {
std::mutex g_kMutex;
std::deque<CallRecord> g_kCalls;
size_t g_nDropped = 0;
} // namespace

void RecordCall(std::wstring strFunction, std::wstring strPath, std::wstring strDetail)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // Dropping before appending keeps the size within capacity: call 4097 pushes out the first and
    // makes the count 1.
    if (g_kCalls.size() == kCallLogCapacity) {
        g_kCalls.pop_front();
        ++g_nDropped;
    }
    g_kCalls.push_back({std::move(strFunction), std::move(strPath), std::move(strDetail)});
}

std::vector<CallRecord> GetCallLog()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // Copied under the lock, so callers can walk the result while others record.
    return std::vector<CallRecord>(g_kCalls.begin(), g_kCalls.end());
}

size_t DroppedCallCount()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    return g_nDropped;
}

void ClearCallLog()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_kCalls.clear();
    g_nDropped = 0;
}

} // namespace win32
