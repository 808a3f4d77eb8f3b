/*
 * Groups returned files that stand for one host mesh and answers lookups on those groups. Build
 * filters the returned names by part name, lets the host confirm the group, stores it in the body
 * or the teeth map and then strikes the other members from the caller's list. Storing and looking
 * up both pass names through CanonicalReturnedName, and a key formed any other way would not be
 * found.
 */
#include "import/GoZNameTable.h"

#include "import/GozReturnedNames.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

namespace {

KT::Result CopyFiles(const CGoZNameTable::Map& kMap, const std::wstring& strName, KT::CArrayList<std::wstring>& kFiles)
{
    // Emptied before the lookup, so an unknown name yields an empty list with KTS_OK instead of
    // the caller's earlier names.
    KT_RETURN_IF_FAILED(kFiles.RemoveAll());
    const CGoZNameTable::Entry* pEntry = kMap.Find(CanonicalReturnedName(strName));
    return pEntry ? kFiles.Append(pEntry->m_kFileNames) : KTS_OK;
}

} // namespace

void CGoZNameTable::Clear()
{
    (void)ClearMap(m_kTeethMap);
    (void)ClearMap(m_kBodyMap);
}

std::wstring CGoZNameTable::LookupName(std::wstring strName) const
{
    const std::wstring strKey = CanonicalReturnedName(strName);
    if (const Entry* pTeeth = m_kTeethMap.Find(strKey))
        return pTeeth->m_strHostName;
    if (const Entry* pBody = m_kBodyMap.Find(strKey))
        return pBody->m_strHostName;
    return std::wstring();
}

bool CGoZNameTable::ContainsFirst(const std::wstring& strName) const
{
    return m_kTeethMap.Find(CanonicalReturnedName(strName)) != nullptr;
}

bool CGoZNameTable::ContainsSecond(const std::wstring& strName) const
{
    return m_kBodyMap.Find(CanonicalReturnedName(strName)) != nullptr;
}

KT::Result CGoZNameTable::GetEntryFirst(KT::CArrayList<std::wstring>& kFiles, const std::wstring& strName) const
{
    return KT::Guarded([&] { return CopyFiles(m_kTeethMap, strName, kFiles); });
}

KT::Result CGoZNameTable::GetEntry(KT::CArrayList<std::wstring>& kFiles, const std::wstring& strName) const
{
    return KT::Guarded([&] { return CopyFiles(m_kBodyMap, strName, kFiles); });
}

KT::Result CGoZNameTable::CollectMatchingFiles(KT::CArrayList<std::wstring> kReturnedNames,
                                               KT::CArrayList<std::wstring> kHostPartNames,
                                               KT::CArrayList<std::wstring>& kMatching)
{
    return KT::Guarded([&]() -> KT::Result {
        for (const std::wstring& strName : kReturnedNames) {
            const std::wstring strTitle = GetFileTitle(strName);
            // The inner loop does not stop at a match: the title "Arm_Leg" with the parts "Arm"
            // and "Leg" enters its name twice. The comparison is case-sensitive.
            for (const std::wstring& strPart : kHostPartNames) {
                if (strTitle.find(strPart) != std::wstring::npos)
                    KT_RETURN_IF_FAILED(kMatching.Add(strName));
            }
        }
        return KTS_OK;
    });
}

void CGoZNameTable::MakeHostName(std::wstring& strHostName, const std::wstring& strHostMeshName,
                                 const std::wstring& strPartName, const std::wstring& strFileName)
{
    const std::wstring strTitle = GetFileTitle(strFileName);
    // Text before the part name is dropped. With the host mesh "Hero" and the part "Body", the
    // title "Old_Body_Arm" gives "Hero_Arm".
    const size_t nPosition = strTitle.find(strPartName);
    if (nPosition == std::wstring::npos)
        strHostName = strTitle;
    else
        strHostName = strHostMeshName + strTitle.substr(nPosition + strPartName.size());
}

void CGoZNameTable::MoveHostMeshLast(const std::wstring& strHostMeshName, KT::CArrayList<std::wstring>& kList)
{
    for (size_t i = 0; i < kList.GetCount(); ++i) {
        // The whole entry is searched, folder included, and not just the title.
        if (kList[i].find(strHostMeshName) == std::wstring::npos)
            continue;
        std::wstring strEntry = std::move(kList[i]);
        (void)kList.RemoveAt(i);
        (void)kList.Add(std::move(strEntry));
        return;
    }
}

KT::Result CGoZNameTable::Build(std::wstring strHostMeshName, KT::CHandle* pObject,
                                const KT::CArrayList<std::wstring>& kHostPartNames, int32_t nKind,
                                KT::CArrayList<std::wstring>& kReturnedNames, const std::wstring& strSplitIniPath)
{
    return KT::Guarded([&]() -> KT::Result {
        if (!m_pApp)
            return KTE_INVALIDARG;
        KT::CArrayList<std::wstring> kGroup;
        KT_RETURN_IF_FAILED(CollectMatchingFiles(kReturnedNames, kHostPartNames, kGroup));
        bool bFound = false;
        Map* pMap = nullptr;
        if (nKind == kBodyGroup) {
            // Done before the host call, so the host receives the list in this order.
            MoveHostMeshLast(strHostMeshName, kGroup);
            KT_RETURN_IF_FAILED(m_pApp->Avatar()->GetGoZNameMap56(pObject, kGroup, bFound, strSplitIniPath));
            pMap = &m_kBodyMap;
        } else if (nKind == kTeethGroup) {
            KT_RETURN_IF_FAILED(m_pApp->Avatar()->GetGoZNameMap57(pObject, kGroup, 2, bFound));
            pMap = &m_kTeethMap;
        } else {
            return KTS_OK;
        }
        // Leaves both the map and kReturnedNames as they were.
        if (!bFound || kGroup.IsEmpty())
            return KTS_OK;

        Entry kEntry;
        // The first part name, in the order of kHostPartNames, that occurs in the key file decides
        // the host name; without a match it stays empty. This test covers the full path while
        // MakeHostName looks only at the title, so a part name found just in the folder gives the
        // plain title.
        for (const std::wstring& strPart : kHostPartNames) {
            if (kGroup[0].find(strPart) != std::wstring::npos) {
                MakeHostName(kEntry.m_strHostName, strHostMeshName, strPart, kGroup[0]);
                break;
            }
        }
        KT_RETURN_IF_FAILED(kEntry.m_kFileNames.Append(kGroup));
        const std::wstring strKey = CanonicalReturnedName(kGroup[0]);
        // Entered before any name is struck, so a failed insert leaves kReturnedNames complete.
        KT_RETURN_IF_FAILED(pMap->Insert(strKey, kEntry, true));

        // The key file stays in kReturnedNames to represent the group. With the returned names A,
        // B, C and the group B, A, the key is B, A is removed, and B and C remain.
        for (size_t i = 1; i < kGroup.GetCount(); ++i) {
            const std::wstring strMember = CanonicalReturnedName(kGroup[i]);
            // The group can hold the key file more than once; without this test a repeat would
            // remove the representative itself.
            if (strMember == strKey)
                continue;
            for (size_t j = 0; j < kReturnedNames.GetCount(); ++j) {
                if (CanonicalReturnedName(kReturnedNames[j]) == strMember) {
                    KT_RETURN_IF_FAILED(kReturnedNames.RemoveAt(j));
                    break;
                }
            }
        }
        return KTS_OK;
    });
}
