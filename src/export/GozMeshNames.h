#pragma once

// The names under which meshes travel to ZBrush: the name of a mesh's ".GoZ" file in
// the GoZ project folder, of its "GoZ.json" entry and of its object-list line.

#include "export/GozExportMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QStringList>

#include <functional>
#include <string>

namespace QV {
class CQuorvaneInterface;
}

// Called with each new unique name; answers KTS_OK or the failure that stops the
// naming.
using GozRenameCallback = std::function<KT::Result(std::wstring strNewName)>;

// Does nothing; KTS_OK.
KT::Result NoRenameCallback(std::wstring strNewName);

// Gives the host object behind pHandle the new name, so that the way back finds it.
// The host and the handle are lent for the callback's lifetime.
class RenameHostObjectCallback
{
public:
    RenameHostObjectCallback(QV::CQuorvaneInterface* pApp, KT::CHandle* pHandle, std::wstring strCurrentName);

    // The owner object of the handle is renamed unless it is of object type 1 or the
    // name is unchanged. The owner query's or the rename's failure code;
    // KTE_OUTOFMEMORY when the host gives no owner object.
    KT::Result operator()(std::wstring strNewName) const;

private:
    QV::CQuorvaneInterface* m_pApp;
    KT::CHandle* m_pHandle;
    std::wstring m_strCurrentName;
};

// What the naming needs to know of the character split and the teeth record.
struct CGozSplitNames
{
    // The character split into body parts, or null.
    KT::CHandle* pSplitAvatar = nullptr;
    // Its EGozSplit mask; 0 when nothing is split.
    int32_t nSplitState = 0;
    KT::CArrayList<std::wstring> kSplitPartNames;
    KT::CArrayList<std::wstring> kTeethMeshNames;

    // Whether pHandle is the split character with a non-zero mask.
    bool IsSplitAvatar(KT::CHandle* pHandle) const { return pHandle && pHandle == pSplitAvatar && nSplitState != 0; }
};

// The taken-names list of a run: the titles of the ".GoZ" files among kProjectFiles
// (extension compared without regard to case), then for every handle of every record
// the split part names (split character), the teeth names (teeth record) or the
// handle's host name. The first failing add's code (the list then holds what was
// added before).
KT::Result CollectGoZNames(QV::CQuorvaneInterface* pApp, const QStringList& kProjectFiles,
                           const CGozExportMeshInfoList& kMeshInfos, const CGozSplitNames& kSplit,
                           KT::CArrayList<std::wstring>& kTakenNames);

// For each wanted name in order: its first occurrence in the taken list is removed,
// it is made a valid identifier, the host makes it unique against the taken list,
// the wanted and the unique name are both added to the taken list, the unique name
// to kGozNames, and the callback is called with it. The first failing add's or the
// callback's code; names handed out before stay.
KT::Result MakeUniqueGoZNames(KT::CArrayList<std::wstring>& kTakenNames, QV::CQuorvaneInterface* pApp,
                              KT::CArrayList<std::wstring>& kGozNames, const KT::CArrayList<std::wstring>& kWantedNames,
                              const GozRenameCallback& fnRename);

// Cuts "_<digits>" off the end of the name when the '_' is not its first character
// and at least one digit follows; otherwise leaves it.
void StripNumericSuffix(std::wstring& strName);

// For each object-list entry in order, the first of the names that equals the entry's
// file title without its numeric suffix is replaced by the whole title (so "Body"
// becomes "Body_2" for the entry "...\Body_2.GoZ").
void ResolveGozObjectNames(const KT::CArrayList<std::wstring>& kObjectList, KT::CArrayList<std::wstring>& kNames);

// Reads the GoZ object list into its out argument (entries with ".GoZ").
using GozObjectListReader = std::function<KT::Result(KT::CArrayList<std::wstring>& kObjectList)>;

// The GoZ names of handle pHandle of record kRecord by the record's active action:
// Create gives unique names (the split part names or the teeth names without
// renaming; otherwise the handle's host name, renamed in the host unless the record
// is an eye or eye element (node types 36, 50, 51); node type 5 then takes the host
// name read again); Relink gives the same wanted names resolved against the object
// list that fnReadObjectList gives; any other action gives none. kGozNames starts
// empty. KTE_INVALIDARG (no names) when a relinked or node-type-5 host name holds a
// folder separator or a drive or is "." or "..", since the names become file names;
// otherwise the first failure's code.
KT::Result GetGozNamesOfHandle(QV::CQuorvaneInterface* pApp, const CGozExportMeshInfo& kRecord, KT::CHandle* pHandle,
                               const CGozSplitNames& kSplit, const GozObjectListReader& fnReadObjectList,
                               KT::CArrayList<std::wstring>& kTakenNames, KT::CArrayList<std::wstring>& kGozNames);
