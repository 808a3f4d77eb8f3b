#pragma once

#include <atomic>
#include <cstdint>

// Instruction-set level of the running processor and operating system. Every kernel
// entry point runs the variant of this level: 3 and above the _avx2 variants, 2 the
// _avx, 1 the _sse4 and 0 the _sse2 variants.
enum class IsaLevel : int32_t
{
    Sse2 = 0,      // SSE2
    Sse4 = 1,      // SSE4.1
    Avx = 2,       // AVX with the AVX register state saved by the operating system
    Avx2 = 3,      // level 2 plus AVX2, FMA, F16C and RDRAND
    Avx512Knl = 4, // AVX2, FMA, AVX-512 F, PF, ER and CD with the AVX-512 state saved
    Avx512Skx = 5, // AVX2, FMA, AVX-512 F, DQ, CD, BW and VL with the AVX-512 state saved
};

// The detected level of this process as an IsaLevel value; -1 until the first kernel
// call detects it. Read and written with relaxed order: every thread that detects the
// level stores the same value.
extern std::atomic<int32_t> SystemIsaLevel;

// The IsaLevel of the running processor and operating system, detected from CPUID and
// XCR0 each time it is called (see DecideIsaLevel). No side effects. Ends the process
// on a processor without SSE2, which cannot run this library at all.
IsaLevel GetSystemIsaLevel();

// Stores GetSystemIsaLevel() in SystemIsaLevel while it is still -1; otherwise does
// nothing. Safe to call from several threads at once.
void EnsureSystemIsaLevel();

// For tests and benchmarks: makes the entry points run the variants of `level`, or of
// the detected level when that is lower, so that no variant runs that the processor
// cannot execute. Returns the level now in force.
IsaLevel ForceSystemIsaLevel(IsaLevel level);
