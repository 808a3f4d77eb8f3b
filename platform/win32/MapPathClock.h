#pragma once

#include <chrono>
#include <cstdint>

// The time spent inside MapPath and the number of its calls, summed over every thread of
// the process while measuring is on, so that a benchmark can tell the path mapper's share
// of a run. Measuring is off at start; while it is off MapPath reads one flag and nothing
// else.
namespace win32 {

// Turns measuring on or off; the totals are kept either way.
void SetMapPathMeasuring(bool bOn);

// The totals since the last reset (or the start of the process).
int64_t MapPathNanoseconds();
uint64_t MapPathCalls();

// Sets both totals to 0.
void ResetMapPathMeasure();

// Adds the time from construction to destruction to the totals while measuring is on.
class CMapPathTimer
{
public:
    CMapPathTimer();
    ~CMapPathTimer();
    CMapPathTimer(const CMapPathTimer&) = delete;
    CMapPathTimer& operator=(const CMapPathTimer&) = delete;

private:
    bool m_bOn;
    std::chrono::steady_clock::time_point m_kStart;
};

} // namespace win32
