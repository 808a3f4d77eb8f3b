/*
 * Appends the command line of a starting program to a log that several programs can share.
 */
#include "RunRecord.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string FileNameOf(const std::string& strPath)
{
    // Either slash ends the folder part: "C:\Z\ZBrush.exe" gives "ZBrush.exe".
    const std::string::size_type nSlash = strPath.find_last_of("/\\");
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

} // namespace

void RecordRun(int argc, char** argv)
{
    const char* pLogPath = std::getenv("QVGOZ_STANDIN_RUN_LOG");
    // An empty setting counts as none.
    if (pLogPath == nullptr || *pLogPath == '\0')
        return;
    std::string strLine = FileNameOf(argc > 0 ? argv[0] : "");
    for (int i = 1; i < argc; ++i)
        strLine += '\t' + std::string(argv[i]);
    // Append mode keeps the lines of earlier runs.
    std::ofstream kLog(pLogPath, std::ios::app | std::ios::binary);
    kLog << strLine << '\n';
}
