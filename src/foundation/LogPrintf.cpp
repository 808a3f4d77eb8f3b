/*
 * Forwards the variable arguments as a va_list to vfwprintf and hands its count or error code
 * back.
 */
#include "foundation/LogPrintf.h"

#include <cassert>
#include <cstdarg>
#include <cwchar>

int LogPrintf(FILE* pFile, const wchar_t* pszFormat, ...)
{
    assert(pFile && pszFormat);
    va_list args;
    va_start(args, pszFormat);
    const int nWritten = std::vfwprintf(pFile, pszFormat, args);
    va_end(args);
    return nWritten;
}
