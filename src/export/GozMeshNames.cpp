/*
 * Works out the names under which meshes travel to ZBrush and keeps them from colliding. The taken
 * list has to be filled from the project files and all records first; the handles are then named
 * one after another against that same list, which grows with each name given out. New meshes get
 * unique names and may have their host object renamed to match, while relinked meshes skip the
 * taken list and adopt the titles found in the object list.
 */
#include "export/GozMeshNames.h"
#include "export/GozNodeTypes.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Guarded.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace {

// The names a handle stands for before any uniqueness step.
KT::Result GetWantedNames(QV::CQuorvaneInterface* pApp, const CGozExportMeshInfo& kRecord, KT::CHandle* pHandle,
                          const CGozSplitNames& kSplit, KT::CArrayList<std::wstring>& kWanted)
{
    // The split test comes first, so a split character yields its part names even if its record is
    // marked as teeth. Names are appended, which lets CollectGoZNames gather all handles into one
    // list.
    if (kSplit.IsSplitAvatar(pHandle))
        return kWanted.Append(kSplit.kSplitPartNames);
    if (kRecord.m_bTeethMesh)
        return kWanted.Append(kSplit.kTeethMeshNames);
    return kWanted.Add(pApp->Query()->HandleName(pHandle));
}

// Whether the name stays a plain file name in the folder it is written to: no folder
// separator, no drive and neither "." nor "..".
bool IsPlainFileName(const std::wstring& strName)
{
    // A colon is refused along with the separators because it can introduce a drive.
    return strName.find_first_of(L"\\/:") == std::wstring::npos && strName != L"." && strName != L"..";
}

// KTE_INVALIDARG when a name would reach outside the folder its files go to.
KT::Result CheckFileNames(const KT::CArrayList<std::wstring>& kNames)
{
    return std::all_of(kNames.begin(), kNames.end(), IsPlainFileName) ? KTS_OK : KTE_INVALIDARG;
}

bool IsEyeNodeType(QV::ENodeType eType)
{
    const int32_t nType = NodeTypeValue(eType);
    return nType == GozNodeType::Eye || nType == GozNodeType::EyeOcclusion || nType == GozNodeType::Tearline;
}

} // namespace

KT::Result NoRenameCallback(std::wstring)
{
    return KTS_OK;
}

RenameHostObjectCallback::RenameHostObjectCallback(QV::CQuorvaneInterface* pApp, KT::CHandle* pHandle,
                                                   std::wstring strCurrentName)
    : m_pApp(pApp), m_pHandle(pHandle), m_strCurrentName(std::move(strCurrentName))
{}

KT::Result RenameHostObjectCallback::operator()(std::wstring strNewName) const
{
    return KT::Guarded([&]() -> KT::Result {
        KT::CHandle* pOwner = nullptr;
        KT::Result r = m_pApp->Query()->GetOwnerObject(m_pHandle, pOwner);
        if (!KTOK(r))
            return r;
        if (!pOwner)
            return KTE_OUTOFMEMORY;
        int32_t nType = 0;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetObjectType(pOwner, nType));
        // Leaving such an object alone counts as success, so the unique name is still used for the
        // exchange while the host keeps the old one.
        if (nType == 1)
            return KTS_OK;
        if (strNewName != m_strCurrentName) {
            KT_RETURN_IF_FAILED(m_pApp->Edit()->RenameObject(pOwner, strNewName, true, true));
        }
        return KTS_OK;
    });
}

KT::Result CollectGoZNames(QV::CQuorvaneInterface* pApp, const QStringList& kProjectFiles,
                           const CGozExportMeshInfoList& kMeshInfos, const CGozSplitNames& kSplit,
                           KT::CArrayList<std::wstring>& kTakenNames)
{
    return KT::Guarded([&]() -> KT::Result {
        // Taken through the same call as the file extensions below, so both sides of the
        // comparison have the same form.
        const std::wstring strGozExtension = GetFileExtension(L".GoZ", true);
        for (const QString& strFile : kProjectFiles) {
            const std::wstring strWide = strFile.toStdWString();
            if (GetFileExtension(strWide, true) != strGozExtension)
                continue;
            const KT::Result r = kTakenNames.Add(GetFileTitle(strWide));
            if (!KTOK(r))
                return r;
        }
        // Records are not filtered by action, and duplicates are kept on purpose: two handles
        // named "Body" put it in the list twice, which MakeUniqueGoZNames relies on.
        for (const CGozExportMeshInfo& kRecord : kMeshInfos) {
            for (KT::CHandle* pHandle : kRecord.m_kObjectList) {
                const KT::Result r = GetWantedNames(pApp, kRecord, pHandle, kSplit, kTakenNames);
                if (!KTOK(r))
                    return r;
            }
        }
        return KTS_OK;
    });
}

KT::Result MakeUniqueGoZNames(KT::CArrayList<std::wstring>& kTakenNames, QV::CQuorvaneInterface* pApp,
                              KT::CArrayList<std::wstring>& kGozNames, const KT::CArrayList<std::wstring>& kWantedNames,
                              const GozRenameCallback& fnRename)
{
    return KT::Guarded([&]() -> KT::Result {
        for (const std::wstring& strWanted : kWantedNames) {
            // Takes out one entry, the one this name itself contributed, so that it does not
            // collide with itself. With a single "Body" in the list the name is free; if a second
            // handle or a file Body.GoZ also contributed one, an entry remains and the host must
            // find another name.
            const auto itTaken = std::find(kTakenNames.begin(), kTakenNames.end(), strWanted);
            if (itTaken != kTakenNames.end())
                (void)kTakenNames.RemoveAt(static_cast<size_t>(itTaken - kTakenNames.begin()));
            const std::wstring strUnique = pApp->Query()->GetUniqueName(kTakenNames, MakeValidIdentifier(strWanted));
            // Puts the removed entry back and adds the unique name, so later names avoid both. An
            // unchanged name then stands in the list twice.
            KT::Result r = kTakenNames.Add(strWanted);
            if (KTOK(r))
                r = kTakenNames.Add(strUnique);
            if (KTOK(r))
                r = kGozNames.Add(strUnique);
            if (!KTOK(r))
                return r;
            // Called after the lists are updated, so a failed rename leaves its name in both of
            // them.
            KT_RETURN_IF_FAILED(fnRename(strUnique));
        }
        return KTS_OK;
    });
}

void StripNumericSuffix(std::wstring& strName)
{
    const std::wstring::size_type nUnderscore = strName.rfind(L'_');
    // The last condition matters because all_of is true for an empty range: without it "Body_"
    // would be cut to "Body".
    if (nUnderscore == std::wstring::npos || nUnderscore == 0 || nUnderscore + 1 == strName.size())
        return;
    const bool bDigits = std::all_of(strName.begin() + static_cast<std::ptrdiff_t>(nUnderscore) + 1, strName.end(),
                                     [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    // Only the last group goes: "Body_2_10" becomes "Body_2", while "Arm_L" and "_12" stay as they
    // are.
    if (bDigits)
        strName.erase(nUnderscore);
}

void ResolveGozObjectNames(const KT::CArrayList<std::wstring>& kObjectList, KT::CArrayList<std::wstring>& kNames)
{
    for (const std::wstring& strEntry : kObjectList) {
        const std::wstring strTitle = GetFileTitle(strEntry);
        std::wstring strStripped = strTitle;
        StripNumericSuffix(strStripped);
        // With the names "Body" and "Head", the entry "Body_2.GoZ" turns the first into "Body_2";
        // a following "Body_3.GoZ" finds no "Body" any more and changes nothing. Names without a
        // matching entry keep their value.
        const auto itName = std::find(kNames.begin(), kNames.end(), strStripped);
        if (itName != kNames.end())
            *itName = strTitle;
    }
}

KT::Result GetGozNamesOfHandle(QV::CQuorvaneInterface* pApp, const CGozExportMeshInfo& kRecord, KT::CHandle* pHandle,
                               const CGozSplitNames& kSplit, const GozObjectListReader& fnReadObjectList,
                               KT::CArrayList<std::wstring>& kTakenNames, KT::CArrayList<std::wstring>& kGozNames)
{
    return KT::Guarded([&]() -> KT::Result {
        const EGozExportAction eAction = kRecord.GetActiveAction();
        if (eAction != EGozExportAction::Create && eAction != EGozExportAction::Relink)
            return KTS_OK;
        KT::CArrayList<std::wstring> kWanted;
        KT::Result r = GetWantedNames(pApp, kRecord, pHandle, kSplit, kWanted);
        if (!KTOK(r))
            return r;
        if (eAction == EGozExportAction::Relink) {
            KT::CArrayList<std::wstring> kObjectList;
            KT_RETURN_IF_FAILED(fnReadObjectList(kObjectList));
            ResolveGozObjectNames(kObjectList, kWanted);
            // Checked after resolving, since titles from the object list may have replaced names,
            // and before appending, so a refusal leaves kGozNames untouched.
            r = CheckFileNames(kWanted);
            return KTOK(r) ? kGozNames.Append(kWanted) : r;
        }
        // True when the handle goes by its own host name. kWanted then holds exactly one entry,
        // which makes kWanted[0] below valid.
        const bool bOwnName = !kSplit.IsSplitAvatar(pHandle) && !kRecord.m_bTeethMesh;
        // Part and teeth names do not belong to one host object, and eye elements keep their host
        // name, so neither is renamed.
        if (!bOwnName || IsEyeNodeType(kRecord.m_eNodeType))
            r = MakeUniqueGoZNames(kTakenNames, pApp, kGozNames, kWanted, NoRenameCallback);
        else
            r = MakeUniqueGoZNames(kTakenNames, pApp, kGozNames, kWanted,
                                   RenameHostObjectCallback(pApp, pHandle, kWanted[0]));
        if (!KTOK(r))
            return r;
        // The rename above may have changed the host name, so it is read again and replaces the
        // unique name, which stays in the taken list.
        if (bOwnName && NodeTypeValue(kRecord.m_eNodeType) == 5) {
            (void)kGozNames.RemoveAll();
            const std::wstring strHostName = pApp->Query()->HandleName(pHandle);
            // This name comes straight from the host without passing MakeValidIdentifier, so it
            // needs its own check. A refusal leaves kGozNames empty.
            if (!IsPlainFileName(strHostName))
                return KTE_INVALIDARG;
            r = kGozNames.Add(strHostName);
        }
        return r;
    });
}
