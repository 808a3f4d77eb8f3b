#pragma once

// Makes allocations of the calling thread fail on request, for the programs that test
// operations under failing allocations. While this file is linked every form of
// operator new and delete goes through malloc and free, so that what one form
// allocates another frees consistently.
namespace allocation_fault {

enum class Failing
{
    OneThrowingCall,  // only the nCall-th (0-based) call of the throwing operator new throws
    EveryCallFromThen // after nCall allocations of any form every one fails (memory stays
                      // exhausted): the throwing forms throw, the nothrow forms give null
};

void Arm(int nCall, Failing eFailing);
void Disarm();
// Whether an allocation failed since Arm.
bool Fired();

} // namespace allocation_fault
