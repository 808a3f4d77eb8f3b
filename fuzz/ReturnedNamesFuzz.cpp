// The returned names of the GoZ object list, confined to the GoZ project folder. The
// input is "GoZ_Info.txt", a form feed and the object list; without a form feed it is
// the object list and "GoZ_Info.txt" names it plainly. Every name accepted, by the
// list reading or by the folder test on any line, must lie below the project folder
// once normalised (a name the folder test takes may also resolve to the folder itself,
// as "Default\." does), and the folder test must not depend on how the folder is spelt.

#include "FuzzDrive.h"
#include "FuzzHost.h"

#include "import/GozReturnedNames.h"

#include "host/StandinHost.h"

#include <QString>

#include <cstdlib>

namespace {

const wchar_t kApplicationFolder[] = L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\";
const char kPixologicFolder[] = "C:/Users/Public/Pixologic/";
// The project folder in the spellings callers use.
const wchar_t* const kProjectFolders[] = {
    L"C:/Users/Public/Pixologic/GoZProjects/Default/",
    L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default",
    L"c:\\users\\public\\PIXOLOGIC\\GoZProjects\\Default\\",
};

// Made once and kept to the end: Qt's own clean-up at exit runs before static
// destructors would.
standin::CStandinHost* g_pHost = nullptr;

// Whether the name, with "." and ".." resolved, names the project folder (when
// bFolderToo) or something below it.
bool LiesInProjectFolder(const std::wstring& strName, bool bFolderToo)
{
    const std::wstring strFolder = CanonicalReturnedName(fuzz::FullPath(kProjectFolders[0]));
    const std::wstring strFull = CanonicalReturnedName(fuzz::FullPath(strName));
    if (bFolderToo && strFull + L"\\" == strFolder)
        return true;
    return strFull.size() > strFolder.size() && strFull.compare(0, strFolder.size(), strFolder) == 0;
}

void CheckFolderTest(const std::string& strList)
{
    size_t nStart = 0;
    while (nStart <= strList.size()) {
        size_t nEnd = strList.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strList.size();
        const std::wstring strLine =
            QString::fromUtf8(strList.data() + nStart, static_cast<int>(nEnd - nStart)).toStdWString();
        nStart = nEnd + 1;
        const bool bInside = IsInProjectFolder(kProjectFolders[0], strLine);
        for (const wchar_t* pFolder : kProjectFolders)
            if (IsInProjectFolder(pFolder, strLine) != bInside)
                std::abort();
        if (bInside && !LiesInProjectFolder(strLine, true))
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
    CheckFolderTest(strList);

    KT::CArrayList<std::wstring> kNames;
    (void)ReadReturnedObjectList(g_pHost, kPixologicFolder, kNames);
    for (const std::wstring& strName : kNames)
        if (!LiesInProjectFolder(strName, false))
            std::abort();
    g_pHost->GetLog().Clear();
    return 0;
}
