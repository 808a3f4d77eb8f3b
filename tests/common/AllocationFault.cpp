/*
 * Replaces the global operator new and delete with forms on malloc and free that can fail on
 * request. Each new asks Fails first, which counts against the state set by Arm; that state is per
 * thread, so other threads allocate undisturbed.
 */
#include "common/AllocationFault.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int t_nFailingCall = -1; // -1: nothing fails
thread_local allocation_fault::Failing t_eFailing = allocation_fault::Failing::OneThrowingCall;
thread_local int t_nCalls = 0;
thread_local bool t_bFired = false;

// Counts the allocation and tells whether it is to fail.
bool Fails(bool bNothrow)
{
    if (t_nFailingCall < 0)
        return false;
    bool bFails = false;
    // Nothrow calls are not counted here. With nCall 2 the throwing calls 0 and 1 succeed, call 2
    // throws and call 3 succeeds again.
    if (t_eFailing == allocation_fault::Failing::OneThrowingCall)
        bFails = !bNothrow && t_nCalls++ == t_nFailingCall;
    else if (t_nCalls < t_nFailingCall)
        ++t_nCalls;
    else
        bFails = true;
    t_bFired = t_bFired || bFails;
    return bFails;
}

void* Allocate(std::size_t nSize)
{
    // malloc(0) may give null, which would look like exhausted memory.
    return std::malloc(nSize == 0 ? 1 : nSize);
}

void* AllocateOrThrow(std::size_t nSize)
{
    if (Fails(false))
        throw std::bad_alloc();
    if (void* p = Allocate(nSize))
        return p;
    // Memory has really run out; Fired does not report this.
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t nSize) noexcept
{
    return Fails(true) ? nullptr : Allocate(nSize);
}

} // namespace

namespace allocation_fault {

void Arm(int nCall, Failing eFailing)
{
    t_nCalls = 0;
    t_bFired = false;
    t_eFailing = eFailing;
    t_nFailingCall = nCall;
}

void Disarm()
{
    // Leaves the fired flag alone, so Fired can still be asked afterwards.
    t_nFailingCall = -1;
}

bool Fired()
{
    return t_bFired;
}

} // namespace allocation_fault

void* operator new(std::size_t nSize)
{
    return AllocateOrThrow(nSize);
}

void* operator new[](std::size_t nSize)
{
    return AllocateOrThrow(nSize);
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(nSize);
}

void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(nSize);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
