#pragma once

#include <string>
#include <utility>

namespace standin {
class CStandinHost;
}

namespace fuzz {

// The stand-in host a target asks, on the fuzz drive (UseFuzzDrive) and the offscreen Qt
// platform, with the Qt application it needs. Made once, from LLVMFuzzerInitialize's
// arguments; kept for the life of the process.
standin::CStandinHost* StartFuzzHost(int* pArgc, char*** pArgv);

// Writes the GoZ application folder's "GoZ_Info.txt" and "GoZ_ObjectList.txt" from one
// input: the info text is what stands before the first form feed (a line naming
// "GoZ_ObjectList.txt" when there is none), the object list what follows it. Answers
// the two texts, info first.
std::pair<std::string, std::string> WriteObjectListInput(const std::wstring& strApplicationFolder,
                                                         const std::string& strInput);

} // namespace fuzz
