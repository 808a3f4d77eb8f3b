/*
 * Builds folder paths from one environment lookup, with a fallback text supplied by each caller,
 * by joining strings only; no folder is created or checked for existence.
 */
#include "plugin/PublicFolder.h"

#include <QtGlobal>

namespace {

QString PublicFolderOr(const char* pszDefault)
{
    return qEnvironmentVariable("public", QString::fromLatin1(pszDefault));
}

} // namespace

std::wstring PublicFolder()
{
    return PublicFolderOr("C:\\Users\\Public").toStdWString();
}

QString PublicPixologicFolder()
{
    return PublicFolderOr("C:\\users\\public") + "/Pixologic/";
}

std::wstring GoZProjectFolder(const QString& strPixologicFolder)
{
    return (strPixologicFolder + "GoZProjects/Default/").toStdWString();
}
