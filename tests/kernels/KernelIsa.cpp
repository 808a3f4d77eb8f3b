/*
 * Gives each kernel variant in the table the lane count, rounding and summation order on which its
 * exact results depend, and offers the list as test parameters. The list is built on the first
 * call of KernelIsas() and shared afterwards. Before each test, SetUp compares the variant's level
 * with that of the system and skips the test where the level is too high.
 */
#include "KernelIsa.h"

#include <cctype>
#include <stdexcept>

namespace {

// What sets the results of each level's variants apart.
KernelIsa WithTraits(const KernelVariant& variant)
{
    switch (variant.level) {
    case IsaLevel::Avx2:
        return {variant, 8, Rounding::Fused, LaneTree::Adjacent};
    case IsaLevel::Avx:
        return {variant, 8, Rounding::Separate, LaneTree::Adjacent};
    case IsaLevel::Sse4:
        return {variant, 4, Rounding::Separate, LaneTree::Adjacent};
    case IsaLevel::Sse2:
        return {variant, 4, Rounding::Separate, LaneTree::Interleaved};
    // A level without traits stops the building of the list, so no variant is compared under
    // guessed rounding.
    default:
        throw std::logic_error(std::string("no traits for the variants ") + variant.name);
    }
}

} // namespace

const std::vector<KernelIsa>& KernelIsas()
{
    static const std::vector<KernelIsa> isas = [] {
        std::vector<KernelIsa> all;
        for (const KernelVariant& variant : kKernelVariants)
            all.push_back(WithTraits(variant));
        return all;
    }();
    return isas;
}

std::string IsaName(const KernelIsa& isa)
{
    std::string name = isa.name;
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void PrintTo(const KernelIsa& isa, std::ostream* os)
{
    *os << IsaName(isa);
}

bool IsRunnable(const KernelIsa& isa)
{
    return GetSystemIsaLevel() >= isa.level;
}

void KernelIsaTest::SetUp()
{
    if (!IsRunnable(Isa()))
        GTEST_SKIP() << IsaName(Isa()) << " is not supported by this processor and system";
}

std::string KernelIsaName(const ::testing::TestParamInfo<KernelIsa>& info)
{
    return IsaName(info.param);
}
