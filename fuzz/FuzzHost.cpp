/*
 * Prepares what a target needs around the code it exercises: a lasting host object, and a pair of
 * text files cut from a single input.
 */
#include "FuzzHost.h"

#include "FuzzDrive.h"

#include "host/StandinHost.h"

#include <QApplication>

namespace fuzz {

standin::CStandinHost* StartFuzzHost(int* pArgc, char*** pArgv)
{
    // The drive and the Qt platform are set first, because QApplication picks its platform when
    // constructed.
    UseFuzzDrive();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to the argument count, so *pArgc must outlive it.
    static QApplication* s_pApplication = new QApplication(*pArgc, *pArgv);
    static standin::CStandinHost* s_pHost = new standin::CStandinHost();
    (void)s_pApplication;
    return s_pHost;
}

std::pair<std::string, std::string> WriteObjectListInput(const std::wstring& strApplicationFolder,
                                                         const std::string& strInput)
{
    // Only the first form feed splits: "A\fB\fC" gives info "A" and list "B\fC".
    const size_t nFeed = strInput.find('\f');
    std::string strInfo =
        nFeed == std::string::npos ? std::string("GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n") : strInput.substr(0, nFeed);
    std::string strList = nFeed == std::string::npos ? strInput : strInput.substr(nFeed + 1);
    WriteDriveFile(strApplicationFolder + L"GoZ_Info.txt", strInfo);
    WriteDriveFile(strApplicationFolder + L"GoZ_ObjectList.txt", strList);
    return {std::move(strInfo), std::move(strList)};
}

} // namespace fuzz
