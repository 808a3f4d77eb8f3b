/*
 * Converts text between UTF-8 bytes and wide text one code point at a time, and counts how often
 * each direction is called. Both conversions bump their counter, resolve the input length with
 * InputLength, let CheckArguments pick an error, and then loop over DecodeUtf8 or EncodeUtf8. One
 * loop serves measuring and writing: an output length of 0 only skips the bounds check and the
 * store. The two counters are the only state kept between calls.
 */
#include "win32/CodePage.h"

#include "win32/LastError.h"

#include <atomic>
#include <cstring>
#include <cwchar>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr DWORD kErrorInvalidFlags = 1004;

// Refused calls count too, because the increment comes before the argument checks.
std::atomic<int> g_nMultiByteToWideCalls{0};
std::atomic<int> g_nWideToMultiByteCalls{0};

// Past this check the code page plays no further part: both accepted values run through the same
// UTF-8 code.
bool IsKnownCodePage(uint32_t nCodePage)
{
    return nCodePage == CP_ACP || nCodePage == CP_UTF8;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at pInput[nPos] (nPos < nLength) and advances nPos past it.
// A malformed sequence yields U+FFFD and consumes its longest well-formed prefix
// (at least one byte), so decoding always makes progress.
char32_t DecodeUtf8(const unsigned char* pInput, size_t nLength, size_t& nPos)
{
    const unsigned char c = pInput[nPos++];
    if (c < 0x80)
        return c;
    size_t nTrail;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the first trailing byte
    // C0 and C1 are left out because they could only begin overlong forms of values below 0x80.
    // They end in the last branch, as do stray continuation bytes and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
        nTrail = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nTrail = 2;
        cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        nTrail = 3;
        cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    // Each trailing byte adds six bits. For E2 82 AC, cp starts as 2, becomes 0x82, then 0x20AC.
    for (size_t i = 0; i < nTrail; ++i) {
        if (nPos >= nLength)
            return kReplacement;
        // The byte is only peeked at here; nPos moves on after it is accepted. A rejected byte is
        // therefore decoded afresh by the next call: C3 41 gives U+FFFD and then 'A'.
        const unsigned char t = pInput[nPos];
        if (i == 0 ? (t < lo || t > hi) : !IsContinuation(t))
            return kReplacement;
        cp = (cp << 6) | (t & 0x3F);
        ++nPos;
    }
    return cp;
}

// Writes the UTF-8 form of cp into pOut (room for four bytes); returns the byte count.
size_t EncodeUtf8(char32_t cp, char* pOut)
{
    // Surrogates have no UTF-8 form. The replacement set here is below 0x10000, so it leaves
    // through the three-byte branch.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = kReplacement;
    if (cp > 0x10FFFF)
        cp = kReplacement;
    if (cp < 0x80) {
        pOut[0] = static_cast<char>(cp);
        return 1;
    }
    // U+00E9 splits into 3 and 0x29, which gives the bytes C3 A9.
    if (cp < 0x800) {
        pOut[0] = static_cast<char>(0xC0 | (cp >> 6));
        pOut[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        pOut[0] = static_cast<char>(0xE0 | (cp >> 12));
        pOut[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        pOut[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    pOut[0] = static_cast<char>(0xF0 | (cp >> 18));
    pOut[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    pOut[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// The input length to convert, or -1 when the argument is not acceptable.
template <typename Char>
long long InputLength(const Char* pInput, int nInputLength, size_t (*fnLength)(const Char*))
{
    // This test comes before fnLength, which would otherwise read through a null pointer.
    if (!pInput || nInputLength == 0 || nInputLength < -1)
        return -1;
    // The added 1 takes in the terminating NUL, so "ab" with -1 gives 3. An explicit length needs
    // no terminator, and a NUL inside it is converted like other characters.
    return nInputLength == -1 ? static_cast<long long>(fnLength(pInput)) + 1 : nInputLength;
}

// The last error for arguments that refuse the call, or 0 when they are acceptable.
DWORD CheckArguments(uint32_t nCodePage, uint32_t nFlags, long long nInputLength, int nOutputLength, bool bHasOutput)
{
    // Flags are tested first, so a call with bad flags and a bad code page reports the flags.
    if (nFlags != 0)
        return kErrorInvalidFlags;
    if (!IsKnownCodePage(nCodePage) || nInputLength < 0 || nOutputLength < 0 || (nOutputLength > 0 && !bHasOutput))
        return ERROR_INVALID_PARAMETER;
    return 0;
}

// Sets the last error; the failing result of both conversions.
int FailWith(DWORD dwError)
{
    SetLastError(dwError);
    return 0;
}

size_t NarrowLength(const char* p)
{
    return std::strlen(p);
}

size_t WideLength(const wchar_t* p)
{
    return std::wcslen(p);
}

} // namespace

int MultiByteToWideChar(uint32_t nCodePage, uint32_t nFlags, const char* pInput, int nInputLength, wchar_t* pOutput,
                        int nOutputLength)
{
    ++g_nMultiByteToWideCalls;
    const long long nLength = InputLength(pInput, nInputLength, NarrowLength);
    if (const DWORD dwError = CheckArguments(nCodePage, nFlags, nLength, nOutputLength, pOutput != nullptr))
        return FailWith(dwError);
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pInput);
    size_t nPos = 0;
    long long nWritten = 0;
    while (nPos < static_cast<size_t>(nLength)) {
        const char32_t cp = DecodeUtf8(pBytes, static_cast<size_t>(nLength), nPos);
        if (nOutputLength > 0) {
            // The check runs before each store, so nothing is written past nOutputLength. The
            // characters stored before the failure stay in pOutput.
            if (nWritten >= nOutputLength)
                return FailWith(ERROR_INSUFFICIENT_BUFFER);
            pOutput[nWritten] = static_cast<wchar_t>(cp);
        }
        ++nWritten;
    }
    return static_cast<int>(nWritten);
}

int WideCharToMultiByte(uint32_t nCodePage, uint32_t nFlags, const wchar_t* pInput, int nInputLength, char* pOutput,
                        int nOutputLength, const char* pDefaultChar, BOOL* pUsedDefaultChar)
{
    ++g_nWideToMultiByteCalls;
    const long long nLength = InputLength(pInput, nInputLength, WideLength);
    if (const DWORD dwError = CheckArguments(nCodePage, nFlags, nLength, nOutputLength, pOutput != nullptr))
        return FailWith(dwError);
    if (pDefaultChar || pUsedDefaultChar)
        return FailWith(ERROR_INVALID_PARAMETER);
    long long nWritten = 0;
    for (long long i = 0; i < nLength; ++i) {
        char bytes[4];
        const size_t nBytes = EncodeUtf8(static_cast<char32_t>(pInput[i]), bytes);
        if (nOutputLength > 0) {
            // A sequence is stored whole or not at all: U+20AC needs three bytes, so with two left
            // the call fails without writing part of it.
            if (nWritten + static_cast<long long>(nBytes) > nOutputLength)
                return FailWith(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(pOutput + nWritten, bytes, nBytes);
        }
        nWritten += static_cast<long long>(nBytes);
        // The result is an int, but one character can take four bytes: 600,000,000 of them would
        // need 2,400,000,000 bytes. Stopping here keeps the final cast in range, also when only
        // measuring.
        if (nWritten > 0x7FFFFFFF)
            return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    return static_cast<int>(nWritten);
}

CodePageCalls GetCodePageCalls()
{
    // The two counters are loaded one after the other, so a conversion on another thread can fall
    // between them.
    return {g_nMultiByteToWideCalls.load(), g_nWideToMultiByteCalls.load()};
}

void ResetCodePageCalls()
{
    g_nMultiByteToWideCalls = 0;
    g_nWideToMultiByteCalls = 0;
}
