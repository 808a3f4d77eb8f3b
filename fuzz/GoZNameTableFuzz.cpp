// The GoZ name table built over any returned names: the input is a flag byte (bit 0:
// the host confirms groups) and text of returned names, a form feed, part names, a
// form feed and the host mesh name, one per line; without a form feed the text is the
// returned names and the part names and mesh name are the body's. A body group and a
// teeth group are built in turn. Build only ever takes names out of the returned
// names, at most one fewer than its group holds, and keeps one spelling of each key;
// every key is the canonical first file of its group, and the lookups answer it.

#include "FuzzDrive.h"
#include "FuzzHost.h"

#include "import/GoZNameTable.h"
#include "import/GozReturnedNames.h"

#include "host/StandinHost.h"

#include <QString>

#include <cstdlib>
#include <vector>

namespace {

// Made once and kept to the end: Qt's own clean-up at exit runs before static
// destructors would.
standin::CStandinHost* g_pHost = nullptr;
standin::CHostObject* g_pAvatar = nullptr;

KT::CArrayList<std::wstring> Lines(const std::string& strText)
{
    KT::CArrayList<std::wstring> kLines;
    for (const QString& strLine : QString::fromUtf8(strText.data(), static_cast<int>(strText.size())).split('\n'))
        (void)kLines.Add(strLine.toStdWString());
    return kLines;
}

std::string Section(const std::string& strText, size_t nSection)
{
    size_t nStart = 0;
    for (size_t i = 0; i < nSection; ++i) {
        nStart = strText.find('\f', nStart);
        if (nStart == std::string::npos)
            return std::string();
        ++nStart;
    }
    return strText.substr(nStart, strText.find('\f', nStart) - nStart);
}

bool HoldsCanonically(const KT::CArrayList<std::wstring>& kNames, const std::wstring& strKey)
{
    for (const std::wstring& strName : kNames)
        if (CanonicalReturnedName(strName) == strKey)
            return true;
    return false;
}

// Whether kAfter is kBefore with at most nMaxRemoved names taken out.
bool IsTakenFrom(const KT::CArrayList<std::wstring>& kBefore, const KT::CArrayList<std::wstring>& kAfter,
                 size_t nMaxRemoved)
{
    size_t j = 0;
    for (size_t i = 0; i < kBefore.GetCount() && j < kAfter.GetCount(); ++i)
        if (kBefore[i] == kAfter[j])
            ++j;
    return j == kAfter.GetCount() && kBefore.GetCount() - kAfter.GetCount() <= nMaxRemoved;
}

// The groups of one map; kReturned is the returned names the map was just built over,
// or null once a later build may have taken its keys.
void CheckMap(const CGoZNameTable& kTable, const CGoZNameTable::Map& kMap, bool bTeeth,
              const KT::CArrayList<std::wstring>* pReturned)
{
    for (const auto& [strKey, kEntry] : kMap) {
        if (kEntry.m_kFileNames.IsEmpty() || CanonicalReturnedName(kEntry.m_kFileNames[0]) != strKey)
            std::abort();
        if (pReturned && !HoldsCanonically(*pReturned, strKey))
            std::abort();
        KT::CArrayList<std::wstring> kFiles;
        if (!KTOK(bTeeth ? kTable.GetEntryFirst(kFiles, kEntry.m_kFileNames[0])
                         : kTable.GetEntry(kFiles, kEntry.m_kFileNames[0])))
            std::abort();
        if (std::vector<std::wstring>(kFiles.begin(), kFiles.end()) !=
            std::vector<std::wstring>(kEntry.m_kFileNames.begin(), kEntry.m_kFileNames.end()))
            std::abort();
        if ((bTeeth ? !kTable.ContainsFirst(strKey) : !kTable.ContainsSecond(strKey)))
            std::abort();
        // The teeth group's name wins when both maps hold the key.
        if ((bTeeth || !kTable.ContainsFirst(strKey)) && kTable.LookupName(strKey) != kEntry.m_strHostName)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pHost = fuzz::StartFuzzHost(pArgc, pArgv);
    g_pAvatar = g_pHost->GetScene().CreateCharacter(L"Char", L"G3Plus");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const bool bFound = nSize > 0 && (pData[0] & 1);
    const std::string strText = nSize > 0 ? std::string(reinterpret_cast<const char*>(pData) + 1, nSize - 1) : "";
    const bool bSections = strText.find('\f') != std::string::npos;
    KT::CArrayList<std::wstring> kReturned = Lines(Section(strText, 0));
    const KT::CArrayList<std::wstring> kPartNames =
        bSections ? Lines(Section(strText, 1)) : Lines("Std_Skin_Body\nStd_Skin_Arm\nStd_Upper_Teeth");
    const std::wstring strMeshName = bSections ? Lines(Section(strText, 2))[0] : L"CC_Base_Body";

    g_pHost->GetScene().m_kImport.m_bBodyGroupFound = bFound;
    g_pHost->GetScene().m_kImport.m_bTeethGroupFound = bFound;
    CGoZNameTable kTable;
    kTable.SetOwner(g_pHost);
    for (const int32_t nKind : {CGoZNameTable::kBodyGroup, CGoZNameTable::kTeethGroup}) {
        const KT::CArrayList<std::wstring> kBefore = kReturned;
        const bool bTeeth = nKind == CGoZNameTable::kTeethGroup;
        const CGoZNameTable::Map& kMap = bTeeth ? kTable.GetTeethMap() : kTable.GetBodyMap();
        if (!KTOK(kTable.Build(strMeshName, g_pAvatar, kPartNames, nKind, kReturned, L"C:\\split.ini")))
            std::abort();
        // Each map is built once, so it holds at most the one group just built.
        if (kMap.GetCount() > (bFound ? 1u : 0u))
            std::abort();
        const size_t nMaxRemoved = kMap.GetCount() ? kMap.begin()->second.m_kFileNames.GetCount() - 1 : 0;
        if (!IsTakenFrom(kBefore, kReturned, nMaxRemoved))
            std::abort();
        CheckMap(kTable, kMap, bTeeth, &kReturned);
    }
    CheckMap(kTable, kTable.GetBodyMap(), false, nullptr);
    g_pHost->GetLog().Clear();
    return 0;
}
