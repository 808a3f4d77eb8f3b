#pragma once

#include <functional>
#include <string>
#include <vector>

// Starting programs and asking whether one runs: one seam each, which tests may
// replace. Every start is recorded in the call log (function "StartDetached", the
// program as path, the arguments separated by blanks as detail).
namespace win32 {

using StartDetachedFunction = std::function<bool(
    const std::wstring& strProgram, const std::vector<std::wstring>& kArguments, const std::wstring& strWorkingFolder)>;
using ProcessRunningFunction = std::function<bool(const std::wstring& strProgramName)>;

// Starts the program (a path in Windows form, mapped) with the arguments as they are,
// in the working folder (mapped; empty for the current one), without waiting for it.
// True when it started.
bool StartDetached(const std::wstring& strProgram, const std::vector<std::wstring>& kArguments,
                   const std::wstring& strWorkingFolder);

// True when a process runs whose program file name equals the name without regard
// to case, a trailing ".exe" on either side ignored ("ZBrush.exe" finds "zbrush").
bool IsProcessRunning(const std::wstring& strProgramName);

// The same question asked of this machine's process list, whatever seam is set.
bool IsProcessRunningOnMachine(const std::wstring& strProgramName);

// Replace the two seams; an empty function puts the machine's own back.
void SetStartDetachedFunction(StartDetachedFunction fnStart);
void SetProcessRunningFunction(ProcessRunningFunction fnRunning);

} // namespace win32
