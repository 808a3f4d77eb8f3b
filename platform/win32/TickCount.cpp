/*
 * Supplies a millisecond counter from the steady clock, unless a replacement function is installed
 * in the atomic pointer that both functions share.
 */
#include "win32/TickCount.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<uint32_t (*)()> g_pfnTickSource{nullptr};

} // namespace

uint32_t GetTickCount()
{
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // it in between.
    if (uint32_t(*pfnSource)() = g_pfnTickSource.load())
        return pfnSource();
    const auto kNow = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(kNow).count());
}

void SetTickCountSource(uint32_t (*pfnSource)())
{
    g_pfnTickSource.store(pfnSource);
}
