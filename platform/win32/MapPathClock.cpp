/*
 * Adds up the time and number of timed path mappings across threads while measuring is on. Each
 * CMapPathTimer adds its lifetime to the shared totals when destroyed.
 */
#include "win32/MapPathClock.h"

#include <atomic>

namespace win32 {

namespace {

std::atomic<bool> g_bMeasuring{false};
std::atomic<int64_t> g_nNanoseconds{0};
std::atomic<uint64_t> g_nCalls{0};

} // namespace

void SetMapPathMeasuring(bool bOn)
{
    g_bMeasuring.store(bOn, std::memory_order_relaxed);
}

int64_t MapPathNanoseconds()
{
    return g_nNanoseconds.load(std::memory_order_relaxed);
}

uint64_t MapPathCalls()
{
    return g_nCalls.load(std::memory_order_relaxed);
}

// A timer still running at the reset later adds its full time, including the part before it.
void ResetMapPathMeasure()
{
    g_nNanoseconds.store(0, std::memory_order_relaxed);
    g_nCalls.store(0, std::memory_order_relaxed);
}

// The switch is read once, so turning measuring on midway can't make the destructor use an unset
// start time.
CMapPathTimer::CMapPathTimer() : m_bOn(g_bMeasuring.load(std::memory_order_relaxed))
{
    if (m_bOn)
        m_kStart = std::chrono::steady_clock::now();
}

CMapPathTimer::~CMapPathTimer()
{
    if (!m_bOn)
        return;
    const auto kElapsed = std::chrono::steady_clock::now() - m_kStart;
    g_nNanoseconds.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(kElapsed).count(),
                             std::memory_order_relaxed);
    g_nCalls.fetch_add(1, std::memory_order_relaxed);
}

} // namespace win32
