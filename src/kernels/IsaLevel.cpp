/*
 * Asks the running processor for its level and keeps the answer in one process-wide atomic.
 * EnsureSystemIsaLevel fills it only while it is -1, so a level forced earlier stays in force.
 */
#include "kernels/IsaLevel.h"

#include "kernels/IsaDetection.h"

#include <cpuid.h>
#include <cstdlib>

std::atomic<int32_t> SystemIsaLevel{-1};

namespace {

// The answers of the processor this process runs on.
class CProcessorFeatures final : public ICpuFeatureSource
{
public:
    CpuidRegisters Cpuid(uint32_t leaf, uint32_t subleaf) const override
    {
        CpuidRegisters r;
        __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
        return r;
    }

    uint64_t ReadXcr0() const override
    {
        uint32_t low = 0;
        uint32_t high = 0;
        // ECX selects XCR0 and the value returns split over EDX:EAX. The instruction faults while
        // OSXSAVE is clear, so DecideIsaLevel tests that bit first.
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (static_cast<uint64_t>(high) << 32) | low;
    }
};

} // namespace

IsaLevel GetSystemIsaLevel()
{
    const std::optional<IsaLevel> level = DecideIsaLevel(CProcessorFeatures());
    if (!level)
        std::abort(); // no SSE2: not even the compiled code of this library can run
    return *level;
}

void EnsureSystemIsaLevel()
{
    if (SystemIsaLevel.load(std::memory_order_relaxed) == -1)
        SystemIsaLevel.store(static_cast<int32_t>(GetSystemIsaLevel()), std::memory_order_relaxed);
}

IsaLevel ForceSystemIsaLevel(IsaLevel level)
{
    const IsaLevel detected = GetSystemIsaLevel();
    // On a level 3 processor, asking for 5 gives 3 and asking for 1 gives 1.
    const IsaLevel inForce = level < detected ? level : detected;
    SystemIsaLevel.store(static_cast<int32_t>(inForce), std::memory_order_relaxed);
    return inForce;
}
