#pragma once

// The groups of returned files that together stand for one scene mesh: a character
// sent split into body parts comes back as several ".GoZ" files, and its teeth as
// several more. Each group is keyed by the returned file that represents it and
// records the host mesh name its row shows and the group's files (the key first).
// Keys and lookups use the canonical form of a returned path (CanonicalReturnedName),
// so a key built from one spelling of the project folder finds another; the file
// names keep the spelling of the object list.

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {
class CQuorvaneInterface;
}

class CGoZNameTable
{
public:
    struct Entry
    {
        // The host mesh name of the group's row; may be empty.
        std::wstring m_strHostName;
        // The group's returned file names, the key first.
        KT::CArrayList<std::wstring> m_kFileNames;
    };
    using Map = KT::CMap<std::wstring, Entry>;

    // The kinds of group Build makes.
    static constexpr int32_t kBodyGroup = 0;
    static constexpr int32_t kTeethGroup = 1;

    CGoZNameTable() = default;
    CGoZNameTable(const CGoZNameTable&) = delete;
    CGoZNameTable& operator=(const CGoZNameTable&) = delete;

    // The host whose name-map operations Build calls (lent, may be null until set).
    void SetOwner(QV::CQuorvaneInterface* pApp) { m_pApp = pApp; }
    // Empties one map. KTS_OK.
    static KT::Result ClearMap(Map& kMap) { return kMap.RemoveAll(); }
    // Empties both maps.
    void Clear();

    // The host name of the group keyed by strName: the teeth map's when both hold the
    // key, else the body map's; empty when neither does.
    std::wstring LookupName(std::wstring strName) const;
    // Whether strName keys a teeth group ("first") or a body group ("second").
    bool ContainsFirst(const std::wstring& strName) const;
    bool ContainsSecond(const std::wstring& strName) const;
    // Replace kFiles with the file names of the teeth or the body group keyed by
    // strName (empty when there is none). KTE_OUTOFMEMORY.
    KT::Result GetEntryFirst(KT::CArrayList<std::wstring>& kFiles, const std::wstring& strName) const;
    KT::Result GetEntry(KT::CArrayList<std::wstring>& kFiles, const std::wstring& strName) const;

    // Builds one group of kind nKind (kBodyGroup: pObject is the character and
    // kHostPartNames its split part names; kTeethGroup: the teeth object and its teeth
    // mesh names; any other kind does nothing): collects the returned names whose
    // title contains a part name, asks the host to confirm the group
    // (Avatar()->GetGoZNameMap56 with strSplitIniPath, or GetGoZNameMap57 with 2),
    // enters it under the first name of the host's list with the host name made from
    // strHostMeshName, and removes the group's other files from kReturnedNames (the
    // first occurrence of each, compared canonically; an entry equal to the key is
    // never removed). An unconfirmed or empty group enters nothing. KTE_INVALIDARG
    // without a host; the host's codes; KTE_OUTOFMEMORY.
    KT::Result Build(std::wstring strHostMeshName, KT::CHandle* pObject,
                     const KT::CArrayList<std::wstring>& kHostPartNames, int32_t nKind,
                     KT::CArrayList<std::wstring>& kReturnedNames, const std::wstring& strSplitIniPath);

    // Appends each returned name whose title contains a part name, once per part name
    // it contains (names in order, part names inside). KTE_OUTOFMEMORY.
    static KT::Result CollectMatchingFiles(KT::CArrayList<std::wstring> kReturnedNames,
                                           KT::CArrayList<std::wstring> kHostPartNames,
                                           KT::CArrayList<std::wstring>& kMatching);
    // The host mesh name followed by what follows strPartName in the title of
    // strFileName; the title itself when it does not contain the part name.
    static void MakeHostName(std::wstring& strHostName, const std::wstring& strHostMeshName,
                             const std::wstring& strPartName, const std::wstring& strFileName);
    // Moves the first entry that contains strHostMeshName to the end of kList.
    static void MoveHostMeshLast(const std::wstring& strHostMeshName, KT::CArrayList<std::wstring>& kList);

    const Map& GetTeethMap() const { return m_kTeethMap; }
    const Map& GetBodyMap() const { return m_kBodyMap; }

private:
    QV::CQuorvaneInterface* m_pApp = nullptr;
    Map m_kTeethMap;
    Map m_kBodyMap;
};
