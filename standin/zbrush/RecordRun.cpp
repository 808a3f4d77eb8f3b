// A stand-in for the programs of the GoZ exchange (ZBrush itself, the GoZ application
// program and the object-path program). For now each only records that it ran: it
// appends one line to the file named by the environment setting QVGOZ_STANDIN_RUN_LOG,
// made of its own file name and its arguments, separated by tabs. Without the setting
// it records nothing. It always exits with 0, as the product never looks at it.

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string FileNameOf(const std::string& strPath)
{
    const std::string::size_type nSlash = strPath.find_last_of("/\\");
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    const char* pLogPath = std::getenv("QVGOZ_STANDIN_RUN_LOG");
    if (pLogPath == nullptr || *pLogPath == '\0')
        return 0;

    std::string strLine = FileNameOf(argc > 0 ? argv[0] : "");
    for (int i = 1; i < argc; ++i)
        strLine += '\t' + std::string(argv[i]);

    std::ofstream kLog(pLogPath, std::ios::app | std::ios::binary);
    kLog << strLine << '\n';
    return 0;
}
