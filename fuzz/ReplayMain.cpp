// A main for a fuzz target's LLVMFuzzerTestOneInput without libFuzzer: runs the target
// once on every file named on the command line and on every file below every folder
// named there (in name order), so that the normal test run replays the seed corpus and
// the saved crash inputs. Names that do not exist are skipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* pArgc, char*** pArgv);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& kPath)
{
    std::vector<std::filesystem::path> kInputs;
    std::error_code kError;
    if (std::filesystem::is_directory(kPath, kError)) {
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kPath, kError))
            if (kEntry.is_regular_file())
                kInputs.push_back(kEntry.path());
    } else if (std::filesystem::is_regular_file(kPath, kError)) {
        kInputs.push_back(kPath);
    }
    std::sort(kInputs.begin(), kInputs.end());
    return kInputs;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    size_t nInputs = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& kInput : InputsOf(argv[i])) {
            std::ifstream kFile(kInput, std::ios::binary);
            const std::vector<char> kBytes((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
            std::printf("replaying %s (%zu bytes)\n", kInput.c_str(), kBytes.size());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size());
            ++nInputs;
        }
    }
    std::printf("%zu inputs replayed\n", nInputs);
    return nInputs > 0 ? 0 : 1;
}
