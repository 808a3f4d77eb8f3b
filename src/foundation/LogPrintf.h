#pragma once

#include <cstdio>

// Formatted wide output to an open stream (fwprintf under the current locale).
// pFile and pszFormat must not be null. Returns the number of wide characters
// written, or a negative number on error (a stream not open for writing, a character
// the locale cannot encode). Callers writing text of their own pass it as an argument
// to L"%ls", never as the format.
int LogPrintf(FILE* pFile, const wchar_t* pszFormat, ...);
