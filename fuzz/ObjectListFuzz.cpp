// The object-list reader and the resolution of "GoZ_Info.txt" values. The input is
// "GoZ_Info.txt", a form feed and the object list; without a form feed it is the object
// list and "GoZ_Info.txt" names it plainly. Every value the resolution accepts must
// stay inside the GoZ application folder once normalised.

#include "FuzzDrive.h"
#include "FuzzHost.h"

#include "export/GozHandOff.h"
#include "host/StandinHost.h"

#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t kApplicationFolder[] = L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\";

// Made once and kept to the end: Qt's own clean-up at exit runs before static
// destructors would.
standin::CStandinHost* g_pHost = nullptr;

// Every line's value (the text after its first '='), resolved in the folder.
void CheckResolution(const std::string& strInfo)
{
    const std::wstring strFolder = fuzz::FullPath(kApplicationFolder);
    size_t nStart = 0;
    while (nStart < strInfo.size()) {
        size_t nEnd = strInfo.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strInfo.size();
        const std::string strLine = strInfo.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        const size_t nEquals = strLine.find('=');
        const std::wstring strValue =
            QString::fromUtf8(strLine.substr(nEquals == std::string::npos ? 0 : nEquals + 1).c_str())
                .trimmed()
                .toStdWString();
        std::wstring strPath;
        if (!KTOK(ResolveInApplicationFolder(kApplicationFolder, strValue, strPath)))
            continue;
        // The folder itself ("." or "a\\..") counts as inside.
        const std::wstring strFull = fuzz::FullPath(strPath) + L"\\";
        if (strFull.size() > 1 && strFull.compare(0, strFolder.size(), strFolder) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pHost = fuzz::StartFuzzHost(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const auto [strInfo, strList] = fuzz::WriteObjectListInput(kApplicationFolder, strInput);
    CheckResolution(strInfo);

    const CGozHandOff kHandOff(g_pHost, "C:/Users/Public/Pixologic/", "C:/Plugins/QVGoZBrush/", false);
    KT::CArrayList<std::wstring> kEntries;
    if (KTOK(kHandOff.ReadGoZObjectList(kEntries))) {
        for (const std::wstring& strEntry : kEntries)
            if (strEntry.size() < 4 || strEntry.compare(strEntry.size() - 4, 4, L".GoZ") != 0)
                std::abort();
    }
    g_pHost->GetLog().Clear();
    return 0;
}
