#pragma once

// Text conversion between the 8-bit code pages and wide text, in the manner of the
// Windows conversion calls. The ANSI code page (CP_ACP) is UTF-8 on this platform, so
// CP_ACP and CP_UTF8 convert alike; wide text is one wchar_t per code point.
//
// Invalid input never fails a conversion: a malformed UTF-8 sequence, a surrogate or a
// value above U+10FFFF becomes U+FFFD (bytes EF BF BD), as the system does without
// its strict-input flag.

#include "win32/WinTypes.h"

#include <cstdint>

// Declared at global scope, as the system's own calls are.

inline constexpr uint32_t CP_ACP = 0;
inline constexpr uint32_t CP_UTF8 = 65001;

// Converts nInputLength bytes of pInput to wide text; nInputLength -1 reads up to and
// including the terminating NUL, which is then converted and counted as well.
// With nOutputLength 0 nothing is written (pOutput may be null) and the number of
// wide characters the conversion needs is returned. Otherwise pOutput must hold
// nOutputLength characters; the characters written are returned.
// Returns 0 on failure and sets the last error: ERROR_INVALID_PARAMETER for an unknown
// code page, a null input or an input length of 0 or below -1; ERROR_INVALID_FLAGS
// (1004) for flags other than 0; ERROR_INSUFFICIENT_BUFFER for an output too small for
// the whole text. Success leaves the last error alone.
int MultiByteToWideChar(uint32_t nCodePage, uint32_t nFlags, const char* pInput, int nInputLength, wchar_t* pOutput,
                        int nOutputLength);

// Converts nInputLength wide characters of pInput to bytes; -1 as for
// MultiByteToWideChar. With nOutputLength 0 the number of bytes needed is returned.
// pDefaultChar and pUsedDefaultChar must be null for UTF-8 code pages, as on Windows.
// Returns 0 on the failures listed above, and with ERROR_INVALID_PARAMETER when either
// default-character argument is not null.
int WideCharToMultiByte(uint32_t nCodePage, uint32_t nFlags, const wchar_t* pInput, int nInputLength, char* pOutput,
                        int nOutputLength, const char* pDefaultChar, BOOL* pUsedDefaultChar);

// How often each conversion was called since the last reset, for tests that check
// that a caller did or did not reach the system.
struct CodePageCalls
{
    int nMultiByteToWideChar = 0;
    int nWideCharToMultiByte = 0;
};
CodePageCalls GetCodePageCalls();
void ResetCodePageCalls();
