#pragma once

#include <chrono>
#include <cstdint>

namespace standin {

// The time the stand-in host spent on files and images in the plug-in's name (writing
// GoZ meshes, images and motions; reading returned meshes and images; resizing and
// composing images), summed over the process, so that a benchmark can tell the
// plug-in's own share of a run from the host's.
class CHostWriteClock
{
public:
    // Adds the time from construction to destruction to the total.
    CHostWriteClock();
    ~CHostWriteClock();
    CHostWriteClock(const CHostWriteClock&) = delete;
    CHostWriteClock& operator=(const CHostWriteClock&) = delete;

    static int64_t TotalNanoseconds();
    static void Reset();

private:
    std::chrono::steady_clock::time_point m_kStart;
};

} // namespace standin
