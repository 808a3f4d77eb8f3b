/*
 * Turns CPUID and XCR0 answers into one level by testing the widest sets first and returning at
 * the first whose feature bits and saved register state are all present. A failed AVX-512 test
 * falls through to AVX, and that to SSE4.1 and then SSE2.
 */
#include "kernels/IsaDetection.h"

namespace {

// Needs every bit of the mask: 0x2 against 0x6 fails, where a plain nonzero test would pass.
constexpr bool HasMask(uint64_t value, uint64_t mask)
{
    return (value & mask) == mask;
}

// CPUID leaf 1, ECX and EDX.
constexpr uint32_t kFma = 1u << 12;
constexpr uint32_t kSse41 = 1u << 19;
constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;
constexpr uint32_t kF16cRdrand = (1u << 29) | (1u << 30);
constexpr uint32_t kSse2 = 1u << 26;
// CPUID leaf 7, EBX.
constexpr uint32_t kAvx2 = 1u << 5;
constexpr uint32_t kAvx2Avx512F = kAvx2 | (1u << 16);
constexpr uint32_t kAvx512Skx = (1u << 17) | (1u << 28) | (1u << 30) | (1u << 31);
constexpr uint32_t kAvx512Knl = (1u << 26) | (1u << 27) | (1u << 28);
// XCR0: SSE and AVX state; with the opmask and both halves of the 512-bit state.
constexpr uint64_t kXcr0Avx = 0x6;
constexpr uint64_t kXcr0Avx512 = 0xE6;

} // namespace

std::optional<IsaLevel> DecideIsaLevel(const ICpuFeatureSource& cpu)
{
    const uint32_t maxLeaf = cpu.Cpuid(0, 0).eax;
    CpuidRegisters leaf1;
    // Without leaf 1 the registers stay zero, so each later test fails and the result is
    // std::nullopt.
    if (maxLeaf >= 1)
        leaf1 = cpu.Cpuid(1, 0);
    const uint32_t f1c = leaf1.ecx;
    const uint32_t f1d = leaf1.edx;
    const uint32_t f7b = maxLeaf >= 7 ? cpu.Cpuid(7, 0).ebx : 0;

    if (HasMask(f1c, kOsxsave)) {
        // The _avx2 variants execute fused multiply-adds, so levels 3 to 5 need FMA too.
        const bool fma = HasMask(f1c, kFma);
        std::optional<uint64_t> xcr0;
        const auto readXcr0 = [&]() {
            // Kept after the first read, so the AVX test can reuse what the AVX-512 test read.
            if (!xcr0)
                xcr0 = cpu.ReadXcr0();
            return *xcr0;
        };
        if (fma && HasMask(f7b, kAvx2Avx512F) && HasMask(readXcr0(), kXcr0Avx512)) {
            if (HasMask(f7b, kAvx512Skx))
                return IsaLevel::Avx512Skx;
            if (HasMask(f7b, kAvx512Knl))
                return IsaLevel::Avx512Knl;
        }
        if (HasMask(f1c, kAvx) && HasMask(readXcr0(), kXcr0Avx)) {
            // With AVX present, lacking FMA, AVX2, F16C or RDRAND gives level 2.
            const bool avx2 = fma && HasMask(f7b, kAvx2) && HasMask(f1c, kF16cRdrand);
            return avx2 ? IsaLevel::Avx2 : IsaLevel::Avx;
        }
    }
    if (HasMask(f1c, kSse41))
        return IsaLevel::Sse4;
    if (HasMask(f1d, kSse2))
        return IsaLevel::Sse2;
    return std::nullopt;
}
