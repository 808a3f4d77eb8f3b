#include "NoThrowNewFault.h"

#include <atomic>
#include <new>

namespace {
std::atomic<int> g_nFailingCall{-1};
std::atomic<int> g_nCalls{0};
} // namespace

namespace nothrow_fault {

void Arm(int nFailingCall)
{
    g_nCalls = 0;
    g_nFailingCall = nFailingCall;
}

void Disarm()
{
    g_nFailingCall = -1;
}

} // namespace nothrow_fault

// Allocates through the throwing operator new (the sanitiser's when there is one), so
// that the ordinary operator delete frees what it gives.
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    if (g_nFailingCall >= 0 && g_nCalls++ == g_nFailingCall)
        return nullptr;
    try {
        return ::operator new(nSize);
    } catch (...) {
        return nullptr;
    }
}
