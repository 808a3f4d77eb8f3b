#pragma once

#include <cstdint>
#include <ostream>

namespace KT {

// Outcome of every operation that can fail: one signed 32-bit code.
// Negative codes are failures, zero and positive codes are successes.
struct [[nodiscard]] Result
{
    int32_t code = 0;

    constexpr Result() = default;
    constexpr explicit Result(int32_t nCode) : code(nCode) {}

    constexpr bool operator==(Result other) const { return code == other.code; }
    constexpr bool operator!=(Result other) const { return code != other.code; }
};

// Readable form in test failures and debug output: the code in hexadecimal.
inline std::ostream& operator<<(std::ostream& os, Result r)
{
    const auto flags = os.flags();
    os << "0x" << std::hex << static_cast<uint32_t>(r.code);
    os.flags(flags);
    return os;
}

namespace detail {
constexpr int32_t ToCode(uint32_t nValue)
{
    return static_cast<int32_t>(nValue);
}
} // namespace detail

} // namespace KT

// True when the operation succeeded (the code is not negative).
constexpr bool KTOK(KT::Result r)
{
    return r.code >= 0;
}

inline constexpr KT::Result KTS_OK{0};
inline constexpr KT::Result KTS_FALSE{1};   // success, nothing done
inline constexpr KT::Result KTS_ABORTED{2}; // success, stopped early without an error
inline constexpr KT::Result KTE_FAIL{KT::detail::ToCode(0x80000000u)};
inline constexpr KT::Result KTE_NOTIMPL{KT::detail::ToCode(0x80000001u)};
inline constexpr KT::Result KTE_OUTOFMEMORY{KT::detail::ToCode(0x80000002u)};
inline constexpr KT::Result KTE_INVALIDARG{KT::detail::ToCode(0x80000003u)};
inline constexpr KT::Result KTE_OUTOFRANGE{KT::detail::ToCode(0x80000004u)};
inline constexpr KT::Result KTE_INVALIDDATA{KT::detail::ToCode(0x80000005u)};
inline constexpr KT::Result KTE_IOFAIL{KT::detail::ToCode(0x80000006u)};
inline constexpr KT::Result KTE_FILENOTFOUND{KT::detail::ToCode(0x80000007u)};
inline constexpr KT::Result KTE_NEWERVERSION{KT::detail::ToCode(0x8000000Au)};
inline constexpr KT::Result KTE_BADCLASSID{KT::detail::ToCode(0x8000000Cu)};
inline constexpr KT::Result KTE_ACCESSDENIED{KT::detail::ToCode(0x80000011u)};
inline constexpr KT::Result KTE_LODORDER{KT::detail::ToCode(0x80030002u)};

// Passes a failure up: evaluates expr once and returns its result from the calling
// function when it failed. Successes (KTS_FALSE included) fall through.
#define KT_RETURN_IF_FAILED(expr)                                                                                      \
    do {                                                                                                               \
        if (const KT::Result ktResult_ = (expr); !KTOK(ktResult_))                                                     \
            return ktResult_;                                                                                          \
    } while (false)
