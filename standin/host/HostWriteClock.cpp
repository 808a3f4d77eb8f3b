/*
 * Sums the lifetimes of scoped clocks in one process-wide atomic counter, so clocks ending on
 * different threads lose no time; where clocks overlap, the shared time is counted for each.
 */
#include "host/HostWriteClock.h"

#include <atomic>

namespace standin {

namespace {

std::atomic<int64_t> g_nTotalNanoseconds{0};

} // namespace

CHostWriteClock::CHostWriteClock() : m_kStart(std::chrono::steady_clock::now()) {}

CHostWriteClock::~CHostWriteClock()
{
    const auto kElapsed = std::chrono::steady_clock::now() - m_kStart;
    g_nTotalNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(kElapsed).count();
}

int64_t CHostWriteClock::TotalNanoseconds()
{
    return g_nTotalNanoseconds;
}

void CHostWriteClock::Reset()
{
    g_nTotalNanoseconds = 0;
}

} // namespace standin
