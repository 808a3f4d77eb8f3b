/*
 * Feeds the instruction-set decision with made-up processors, so that every level can be tested on
 * whatever machine runs the test. Each table row gives the CPUID and XCR0 answers; CTableProcessor
 * returns them to DecideIsaLevel and records which leaves were asked and how often XCR0 was read.
 * The test then checks the decided level and, from the records, that nothing was asked that the
 * processor does not offer.
 */
#include "kernels/IsaDetection.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Leaf 1 ECX and EDX.
constexpr uint32_t kFma = 1u << 12;
constexpr uint32_t kSse41 = 1u << 19;
// Set when the operating system has enabled XGETBV; while it is clear, reading XCR0 raises an
// invalid-opcode fault on real hardware.
constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;
constexpr uint32_t kF16c = 1u << 29;
constexpr uint32_t kRdrand = 1u << 30;
constexpr uint32_t kSse2 = 1u << 26;
// Leaf 7 EBX.
constexpr uint32_t kAvx2 = 1u << 5;
constexpr uint32_t kAvx512F = 1u << 16;
constexpr uint32_t kAvx512Dq = 1u << 17;
constexpr uint32_t kAvx512Pf = 1u << 26;
constexpr uint32_t kAvx512Er = 1u << 27;
constexpr uint32_t kAvx512Cd = 1u << 28;
constexpr uint32_t kAvx512Bw = 1u << 30;
constexpr uint32_t kAvx512Vl = 1u << 31;

// The two sets share F and CD, so a processor with just those two belongs to neither and must fall
// back to a lower level.
constexpr uint32_t kSkx = kAvx512F | kAvx512Dq | kAvx512Cd | kAvx512Bw | kAvx512Vl;
constexpr uint32_t kKnl = kAvx512F | kAvx512Pf | kAvx512Er | kAvx512Cd;
// Leaf 1 ECX of a processor with everything up to level 3.
constexpr uint32_t kLevel3Ecx = kSse41 | kOsxsave | kAvx | kFma | kF16c | kRdrand;

// A processor described by its answers; records what was asked of it.
class CTableProcessor final : public ICpuFeatureSource
{
public:
    CTableProcessor(uint32_t maxLeaf, uint32_t f1c, uint32_t f1d, uint32_t f7b, uint64_t xcr0)
        : m_nMaxLeaf(maxLeaf), m_nF1c(f1c), m_nF1d(f1d), m_nF7b(f7b), m_nXcr0(xcr0)
    {}

    CpuidRegisters Cpuid(uint32_t leaf, uint32_t subleaf) const override
    {
        // The interface's methods are const, so the records they update have to be mutable.
        m_kLeaves.insert(leaf);
        // Leaf 7 has subleaves, and the feature bits of the table are those of subleaf 0.
        EXPECT_EQ(subleaf, 0u);
        CpuidRegisters r;
        if (leaf == 0)
            r.eax = m_nMaxLeaf;
        else if (leaf == 1)
            r = {0, 0, m_nF1c, m_nF1d};
        else if (leaf == 7)
            r.ebx = m_nF7b;
        return r;
    }

    uint64_t ReadXcr0() const override
    {
        ++m_nXcr0Reads;
        return m_nXcr0;
    }

    uint32_t m_nMaxLeaf, m_nF1c, m_nF1d, m_nF7b;
    uint64_t m_nXcr0;
    mutable std::set<uint32_t> m_kLeaves;
    mutable int m_nXcr0Reads = 0;
};

struct DetectionRow
{
    const char* name;
    uint32_t maxLeaf;
    uint32_t f1c;
    uint32_t f1d;
    uint32_t f7b;
    // Bits 1 and 2 say that the SSE and AVX states are saved, bits 5 to 7 the three AVX-512
    // states. So 0x6 is enough for AVX, 0xE6 for AVX-512, and 0x67 lacks bit 7, the upper sixteen
    // registers.
    uint64_t xcr0;
    std::optional<IsaLevel> expected;
};

// Many rows take one feature away from a complete processor, to show which level falls with it.
// Losing F16C or RDRAND costs level 3 but not the Skylake level. The row with highest leaf 6 still
// carries leaf 7 bits, which must be ignored, so it stops at AVX.
const DetectionRow kRows[] = {
    {"SSE2 alone", 7, 0, kSse2, 0, 0, IsaLevel::Sse2},
    {"SSE4.1 without AVX", 7, kSse41, kSse2, 0, 0, IsaLevel::Sse4},
    {"AVX with its state saved", 7, kSse41 | kOsxsave | kAvx, kSse2, 0, 0x6, IsaLevel::Avx},
    {"everything of level 3", 7, kLevel3Ecx, kSse2, kAvx2, 0x7, IsaLevel::Avx2},
    {"level 3 without AVX2", 7, kLevel3Ecx, kSse2, 0, 0x7, IsaLevel::Avx},
    {"level 3 without F16C", 7, kLevel3Ecx & ~kF16c, kSse2, kAvx2, 0x7, IsaLevel::Avx},
    {"level 3 without RDRAND", 7, kLevel3Ecx & ~kRdrand, kSse2, kAvx2, 0x7, IsaLevel::Avx},
    {"level 3 without FMA", 7, kLevel3Ecx & ~kFma, kSse2, kAvx2, 0x7, IsaLevel::Avx},
    {"AVX state not saved (XCR0 bit 2 clear)", 7, kLevel3Ecx, kSse2, kAvx2, 0x3, IsaLevel::Sse4},
    {"AVX state not saved, no SSE4.1", 7, kLevel3Ecx & ~kSse41, kSse2, kAvx2, 0x3, IsaLevel::Sse2},
    {"AVX with OSXSAVE clear", 7, kLevel3Ecx & ~kOsxsave, kSse2, kAvx2, 0xE7, IsaLevel::Sse4},
    {"AVX with OSXSAVE clear, no SSE4.1", 7, kAvx | kFma, kSse2, kAvx2, 0xE7, IsaLevel::Sse2},
    {"leaf 7 not reported", 6, kLevel3Ecx, kSse2, kAvx2 | kSkx, 0xE7, IsaLevel::Avx},
    {"AVX-512 Skylake set, without F16C and RDRAND", 7, kSse41 | kOsxsave | kAvx | kFma, kSse2, kAvx2 | kSkx, 0xE6,
     IsaLevel::Avx512Skx},
    {"AVX-512 Skylake set with everything", 7, kLevel3Ecx, kSse2, kAvx2 | kSkx | kKnl, 0xE7, IsaLevel::Avx512Skx},
    {"AVX-512 Knights set", 7, kLevel3Ecx, kSse2, kAvx2 | kKnl, 0xE7, IsaLevel::Avx512Knl},
    {"AVX-512 F without either set", 7, kLevel3Ecx, kSse2, kAvx2 | kAvx512F | kAvx512Cd, 0xE7, IsaLevel::Avx2},
    {"AVX-512 F without either set, without F16C", 7, kLevel3Ecx & ~kF16c, kSse2, kAvx2 | kAvx512F, 0xE7,
     IsaLevel::Avx},
    {"AVX-512 state not saved", 7, kLevel3Ecx, kSse2, kAvx2 | kSkx, 0x7, IsaLevel::Avx2},
    {"AVX-512 upper registers not saved", 7, kLevel3Ecx, kSse2, kAvx2 | kSkx, 0x67, IsaLevel::Avx2},
    {"AVX-512 without FMA", 7, kLevel3Ecx & ~kFma, kSse2, kAvx2 | kSkx, 0xE7, IsaLevel::Avx},
    {"AVX-512 without AVX2", 7, kLevel3Ecx, kSse2, kSkx, 0xE7, IsaLevel::Avx},
    {"not even SSE2", 7, 0, 0, 0, 0, std::nullopt},
};

TEST(IsaDetection, DecidesEveryRowOfTheTable)
{
    for (const DetectionRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const CTableProcessor cpu(row.maxLeaf, row.f1c, row.f1d, row.f7b, row.xcr0);
        // Has to come before the checks below, which look at what this call asked of the
        // processor.
        EXPECT_EQ(DecideIsaLevel(cpu), row.expected);
        if ((row.f1c & kOsxsave) == 0) {
            EXPECT_EQ(cpu.m_nXcr0Reads, 0) << "XCR0 read while OSXSAVE is clear";
        }
        // This also holds for the row without SSE2: leaf 7 is expected to be asked whenever it is
        // reported, whatever leaf 1 said.
        EXPECT_EQ(cpu.m_kLeaves.count(7), row.maxLeaf >= 7 ? 1u : 0u) << "leaf 7 asked only when reported";
    }
}

} // namespace
