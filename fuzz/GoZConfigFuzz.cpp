// "GoZ_Config.txt" over any bytes: as ZBrush's own file, read by ZBrush discovery; and
// as the package's file, rewritten by the deployment of the GoZ application files,
// which must keep one line per line read.

#include "FuzzDrive.h"

#include "plugin/GoZApplicationFiles.h"
#include "plugin/ZBrushDiscovery.h"

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t kPixologic[] = L"C:/Users/Public/Pixologic/";
const wchar_t kPluginFolder[] = L"C:/Plugins/QVGoZBrush/";

size_t LineCount(const std::string& strText)
{
    const size_t nBreaks = static_cast<size_t>(std::count(strText.begin(), strText.end(), '\n'));
    return nBreaks + (!strText.empty() && strText.back() != '\n' ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    fuzz::WriteDriveFile(std::wstring(kPixologic) + L"GoZBrush/GoZBrushFromApp.exe", std::string("program"));
    fuzz::WriteDriveFile(std::wstring(kPluginFolder) + L"Figmora/GoZBrushToFG.exe", std::string("program"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::WriteDriveFile(std::wstring(kPixologic) + L"GoZBrush/GoZ_Config.txt", pData, nSize);
    std::wstring strFolder;
    (void)ReadGoZConfigZBrushFolder(strFolder);
    std::wstring strLocation;
    std::wstring strTag;
    (void)GetGoZConfiguredZBrush(strLocation, strTag);

    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    fuzz::WriteDriveFile(std::wstring(kPluginFolder) + L"Figmora/GoZ_Config.txt", strInput);
    if (KTOK(DeployGoZApplicationFiles(QString::fromWCharArray(kPluginFolder), QString::fromWCharArray(kPixologic),
                                       true, nullptr))) {
        const std::string strWritten =
            fuzz::ReadDriveFile(std::wstring(kPixologic) + L"GoZApps/Figmora/GoZ_Config.txt");
        if (LineCount(strWritten) != LineCount(strInput))
            std::abort();
    }
    return 0;
}
