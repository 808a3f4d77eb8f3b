#pragma once

#include "kernels/IsaLevel.h"

#include <cstdint>
#include <optional>

// The four registers that one CPUID query answers.
struct CpuidRegisters
{
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// Where DecideIsaLevel takes the processor's answers from: the processor itself, or a
// table in the tests.
class ICpuFeatureSource
{
public:
    virtual ~ICpuFeatureSource() = default;
    // CPUID with EAX = leaf and ECX = subleaf.
    virtual CpuidRegisters Cpuid(uint32_t leaf, uint32_t subleaf) const = 0;
    // XGETBV with ECX = 0. Only valid when CPUID leaf 1 reports OSXSAVE (ECX bit 27).
    virtual uint64_t ReadXcr0() const = 0;
};

// The instruction-set level that the answers of `cpu` allow; std::nullopt when even
// SSE2 is missing. Asks for leaf 0, then leaf 1, then leaf 7 only when leaf 0 reports
// it, and reads XCR0 only when leaf 1 reports OSXSAVE. Depends on nothing else.
std::optional<IsaLevel> DecideIsaLevel(const ICpuFeatureSource& cpu);
