#pragma once

// The names ZBrush returns: full paths of ".GoZ" files read from the GoZ object list,
// a file that another program writes into a folder every local user can write.

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

namespace QV {
class CQuorvaneInterface;
}

// The one form in which returned paths are compared: '/' turned into '\' and
// lower-cased in the classic locale, as Windows compares paths.
std::wstring CanonicalReturnedName(const std::wstring& strName);

// Whether strEntry names a file inside strProjectFolder (any separator form, with or
// without a trailing one): the entry starts with the folder (compared canonically),
// names something below it, and no component after it is empty, "..", or holds a
// ':'. Relative entries, other drives and UNC paths are outside.
bool IsInProjectFolder(const std::wstring& strProjectFolder, const std::wstring& strEntry);

// The returned names of the GoZ object list (CGozHandOff::ReadGoZObjectList of the
// Pixologic folder strPixologicFolder, ending in a separator) that lie inside its
// "GoZProjects/Default/" folder, in list order, appended to kNames; every other entry
// is skipped with a debug line. pApp is lent. The reader's codes (KTE_FAIL when the
// list is not there, KTE_INVALIDARG when "GoZ_Info.txt" names a list outside the
// application folder), an add's code.
KT::Result ReadReturnedObjectList(QV::CQuorvaneInterface* pApp, const QString& strPixologicFolder,
                                  KT::CArrayList<std::wstring>& kNames);
