/*
 * Reads the GoZ object list and passes on only the entries that lie inside the project folder.
 * Both paths are compared in canonical form, but an accepted entry is stored in the spelling
 * ZBrush wrote.
 */
#include "import/GozReturnedNames.h"

#include "plugin/PublicFolder.h"

#include "export/GozHandOff.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

#include <QDebug>

#include <locale>

std::wstring CanonicalReturnedName(const std::wstring& strName)
{
    return ToLower(ToBackslash(strName), std::locale::classic());
}

bool IsInProjectFolder(const std::wstring& strProjectFolder, const std::wstring& strEntry)
{
    std::wstring strFolder = CanonicalReturnedName(strProjectFolder);
    // An empty folder would become a lone backslash below and accept an entry such as "\x.goz".
    if (strFolder.empty())
        return false;
    // The closing separator keeps a sibling out: "c:\default" must not accept "c:\default2\a.goz".
    if (strFolder.back() != L'\\')
        strFolder += L'\\';
    const std::wstring strPath = CanonicalReturnedName(strEntry);
    if (strPath.size() <= strFolder.size() || strPath.compare(0, strFolder.size(), strFolder) != 0)
        return false;
    size_t nStart = strFolder.size();
    // Running up to and including the size lets a trailing backslash yield one last empty
    // component, which is refused because it names a folder and not a file.
    while (nStart <= strPath.size()) {
        size_t nEnd = strPath.find(L'\\', nStart);
        if (nEnd == std::wstring::npos)
            nEnd = strPath.size();
        const std::wstring strPart = strPath.substr(nStart, nEnd - nStart);
        if (strPart.empty() || strPart == L".." || strPart.find(L':') != std::wstring::npos)
            return false;
        nStart = nEnd + 1;
    }
    return true;
}

KT::Result ReadReturnedObjectList(QV::CQuorvaneInterface* pApp, const QString& strPixologicFolder,
                                  KT::CArrayList<std::wstring>& kNames)
{
    KT::CArrayList<std::wstring> kListed;
    const CGozHandOff kHandOff(pApp, strPixologicFolder, QString(), false);
    KT_RETURN_IF_FAILED(kHandOff.ReadGoZObjectList(kListed));
    const std::wstring strProjectFolder = GoZProjectFolder(strPixologicFolder);
    for (const std::wstring& strEntry : kListed) {
        // An outside entry is dropped on its own, and the rest of the list is still read.
        if (!IsInProjectFolder(strProjectFolder, strEntry)) {
            qDebug().noquote().nospace() << "Skipped object list entry outside the GoZ project folder: "
                                         << QString::fromStdWString(strEntry);
            continue;
        }
        KT_RETURN_IF_FAILED(kNames.Add(strEntry));
    }
    return KTS_OK;
}
