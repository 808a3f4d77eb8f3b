#pragma once

// Makes one non-throwing allocation of the process fail: the nNth (0-based) call of
// operator new(size, nothrow) after Arm answers null. Disarm counts nothing.
namespace nothrow_fault {

void Arm(int nFailingCall);
void Disarm();

// Arms for the life of the object.
class CArmed
{
public:
    explicit CArmed(int nFailingCall) { Arm(nFailingCall); }
    CArmed(const CArmed&) = delete;
    CArmed& operator=(const CArmed&) = delete;
    ~CArmed() { Disarm(); }
};

} // namespace nothrow_fault
