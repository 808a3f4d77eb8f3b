/*
 * Keeps the registry as one in-memory tree of roots, keys and values behind a single mutex, and
 * reads and writes it as an INI text file. LockRegistry is the way to the shared tree; its first
 * call also loads the file named by the setting. Sections stand for keys, as "64:ROOT\path", and
 * entries for values, as "sz:" or "dword:" texts. Loading fills a separate tree that replaces the
 * shared one only when the whole file was accepted. Helpers that take a RegTree do no locking, so
 * they serve both the shared tree under the lock and a tree still being loaded.
 */
#include "win32/RegistryStore.h"

#include "win32/RegistryTree.h"

#include <SimpleIni.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <list>

namespace win32 {

namespace {

struct RootEntry
{
    intptr_t nRoot;
    const wchar_t* pszName;
};

// The values are widened with sign, as PredefinedKey does, so that they equal the HKEY values:
// with 64-bit pointers 0x80000002 becomes 0xFFFFFFFF80000002.
const RootEntry kRoots[] = {
    {static_cast<intptr_t>(static_cast<int32_t>(0x80000000u)), L"HKEY_CLASSES_ROOT"},
    {static_cast<intptr_t>(static_cast<int32_t>(0x80000001u)), L"HKEY_CURRENT_USER"},
    {static_cast<intptr_t>(static_cast<int32_t>(0x80000002u)), L"HKEY_LOCAL_MACHINE"},
    {static_cast<intptr_t>(static_cast<int32_t>(0x80000003u)), L"HKEY_USERS"},
};

// Stands in the file for a key's default value, whose name in the tree is empty.
constexpr wchar_t kDefaultValueName[] = L"@";

// Guards the tree and the flag below, and the handle table in Registry.cpp. It is not recursive:
// code that holds it must not call LockRegistry again.
std::mutex g_kMutex;
RegTree g_kTree;
bool g_bInitialised = false;

intptr_t RootValue(HKEY hRoot)
{
    return reinterpret_cast<intptr_t>(hRoot);
}

// The terminating NUL is part of the data: "ab" is stored as 3 characters, 12 bytes where wchar_t
// has 4.
std::vector<BYTE> StringData(const std::wstring& strValue)
{
    std::vector<BYTE> kData((strValue.size() + 1) * sizeof(wchar_t));
    std::memcpy(kData.data(), strValue.c_str(), kData.size());
    return kData;
}

// The bytes are in this machine's order, as FormatValue reads them back.
std::vector<BYTE> DwordData(DWORD dwValue)
{
    std::vector<BYTE> kData(sizeof dwValue);
    std::memcpy(kData.data(), &dwValue, sizeof dwValue);
    return kData;
}

// A name the text file keeps as it is: SimpleIni splits lines at line breaks and drops
// the blanks around section and entry names.
bool IsStorableName(const std::wstring& strName)
{
    const auto IsBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    return strName.find_first_of(L"\r\n") == std::wstring::npos &&
           (strName.empty() || (!IsBlank(strName.front()) && !IsBlank(strName.back())));
}

// Sets a value, creating its key when needed. The caller holds the registry lock or owns the tree
// alone.
bool SetValueLocked(RegTree& kTree, intptr_t nRoot, RegistryView eView, const std::vector<std::wstring>& kPath,
                    const std::wstring& strName, DWORD dwType, std::vector<BYTE> kData)
{
    RegKey* pKey = FindKey(kTree, nRoot, eView, kPath, true);
    if (!pKey)
        return false;
    RegValue& kValue = pKey->kValues[strName];
    // An existing value keeps the spelling it was first stored with; only its type and data
    // change.
    if (kValue.strName.empty())
        kValue.strName = strName;
    kValue.dwType = dwType;
    kValue.kData = std::move(kData);
    return true;
}

// The value text of the file for a stored value; false when it has no such form.
bool FormatValue(const RegValue& kValue, std::string& strText)
{
    // A REG_DWORD whose data is not exactly 4 bytes has no text form and ends up in the false at
    // the bottom.
    if (kValue.dwType == REG_DWORD && kValue.kData.size() == sizeof(DWORD)) {
        DWORD dwValue = 0;
        std::memcpy(&dwValue, kValue.kData.data(), sizeof dwValue);
        char szHex[16];
        // Padded to eight digits: 26 becomes "0000001a".
        std::snprintf(szHex, sizeof szHex, "%08x", static_cast<unsigned>(dwValue));
        strText = std::string("dword:") + szHex;
        return true;
    }
    if (kValue.dwType == REG_SZ) {
        // The division drops bytes at the end that do not make up a whole character.
        std::wstring strValue(kValue.kData.size() / sizeof(wchar_t), L'\0');
        if (!strValue.empty())
            std::memcpy(strValue.data(), kValue.kData.data(), strValue.size() * sizeof(wchar_t));
        // Cuts the text at its first NUL; StringData adds the final one again on loading.
        strValue = strValue.c_str();
        strText = "sz:" + ToUtf8(strValue);
        return true;
    }
    return false;
}

// True when every key of the path that is missing has a storable name, so that a
// refused name creates none of the keys above it.
bool CreatableLocked(RegTree& kTree, intptr_t nRoot, RegistryView eView, const std::vector<std::wstring>& kPath)
{
    // Goes from the full path upwards and stops at the first key that exists, as the keys above it
    // then exist too. For A\B\C with only A present, the names C and B are checked, and a bad C is
    // refused before B is made.
    for (size_t n = kPath.size(); n > 0; --n) {
        const std::vector<std::wstring> kHead(kPath.begin(), kPath.begin() + static_cast<std::ptrdiff_t>(n));
        if (FindKey(kTree, nRoot, eView, kHead, false))
            return true;
        if (!IsStorableName(kPath[n - 1]))
            return false;
    }
    return true;
}

// Parses a value text of the file; false when malformed.
bool ParseValue(const std::string& strText, DWORD& dwType, std::vector<BYTE>& kData)
{
    if (strText.compare(0, 3, "sz:") == 0) {
        dwType = REG_SZ;
        kData = StringData(FromUtf8(strText.substr(3)));
        return true;
    }
    if (strText.compare(0, 6, "dword:") == 0) {
        const std::string strHex = strText.substr(6);
        // At most eight digits, so the number fits a DWORD. Signs, blanks and a "0x" prefix, which
        // strtoul would accept, are refused here. "1a" gives 26.
        if (strHex.empty() || strHex.size() > 8 ||
            strHex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        dwType = REG_DWORD;
        kData = DwordData(static_cast<DWORD>(std::strtoul(strHex.c_str(), nullptr, 16)));
        return true;
    }
    return false;
}

// Parses a section name "64:ROOT\path"; false when malformed.
bool ParseSection(const std::wstring& strSection, intptr_t& nRoot, RegistryView& eView,
                  std::vector<std::wstring>& kPath)
{
    if (strSection.compare(0, 3, L"64:") == 0)
        eView = RegistryView::k64;
    else if (strSection.compare(0, 3, L"32:") == 0)
        eView = RegistryView::k32;
    else
        return false;
    const std::wstring strKey = strSection.substr(3);
    // Without a backslash nSlash is npos; substr then takes the whole text as the root name and
    // the path stays empty.
    const size_t nSlash = strKey.find(L'\\');
    const std::wstring strRoot = strKey.substr(0, nSlash);
    const RootEntry* pRoot = nullptr;
    for (const RootEntry& kEntry : kRoots)
        if (CompareNoCase(strRoot, kEntry.pszName) == 0)
            pRoot = &kEntry;
    if (!pRoot)
        return false;
    nRoot = pRoot->nRoot;
    kPath.clear();
    if (nSlash == std::wstring::npos)
        return true;
    size_t nStart = nSlash + 1;
    for (;;) {
        const size_t nEnd = strKey.find(L'\\', nStart);
        const std::wstring strComponent =
            strKey.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
        // A doubled or trailing backslash makes the section malformed, whereas SplitKeyPath skips
        // empty components.
        if (strComponent.empty())
            return false;
        kPath.push_back(strComponent);
        if (nEnd == std::wstring::npos)
            return true;
        nStart = nEnd + 1;
    }
}

// The file the setting names, null when it is not set.
const char* SettingFile()
{
    const char* pszFile = std::getenv(kRegistryFileSetting);
    return pszFile && *pszFile ? pszFile : nullptr;
}

// Reads the file into the tree. After false the tree may be partly filled, so callers pass a fresh
// one and drop it on failure.
bool LoadInto(const std::string& strPath, RegTree& kTree)
{
    // UTF-8 text, one value per entry name, and values that may span lines. SaveRegistryFile has
    // to use the same options, and the same quotes setting, for its files to read back alike.
    CSimpleIniA kIni(true, false, true);
    kIni.SetQuotes(true);
    if (kIni.LoadFile(strPath.c_str()) < 0)
        return false;
    CSimpleIniA::TNamesDepend kSections;
    kIni.GetAllSections(kSections);
    // File order matters because a key or value keeps the spelling of the entry that first created
    // it.
    kSections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry& kSection : kSections) {
        intptr_t nRoot = 0;
        RegistryView eView = RegistryView::k64;
        std::vector<std::wstring> kPath;
        if (!ParseSection(FromUtf8(kSection.pItem), nRoot, eView, kPath))
            return false;
        // Creates the key even when the section has no entries, so keys without values survive
        // saving and loading.
        if (!FindKey(kTree, nRoot, eView, kPath, true))
            return false;
        CSimpleIniA::TNamesDepend kKeys;
        kIni.GetAllKeys(kSection.pItem, kKeys);
        kKeys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const CSimpleIniA::Entry& kKey : kKeys) {
            DWORD dwType = REG_NONE;
            std::vector<BYTE> kData;
            if (!ParseValue(kIni.GetValue(kSection.pItem, kKey.pItem, ""), dwType, kData))
                return false;
            std::wstring strName = FromUtf8(kKey.pItem);
            if (strName == kDefaultValueName)
                strName.clear();
            if (!SetValueLocked(kTree, nRoot, eView, kPath, strName, dwType, std::move(kData)))
                return false;
        }
    }
    return true;
}

// Writes a key and, by recursion, the keys below it. It stops with false at the first value or
// name that the file could not give back.
bool SaveKey(CSimpleIniA& kIni, const std::wstring& strSection, const RegKey& kKey)
{
    const std::string strSectionUtf8 = ToUtf8(strSection);
    // A null entry name adds the section alone, which keeps a key without values in the file.
    if (kIni.SetValue(strSectionUtf8.c_str(), nullptr, nullptr) < 0)
        return false;
    for (const auto& [strKeyName, kValue] : kKey.kValues) {
        std::string strText;
        // An "=" would end the entry name too early on reading. The key of the map is not used
        // here; strName holds the spelling to write.
        if (kValue.strName.find(L'=') != std::wstring::npos || !IsStorableName(kValue.strName) ||
            !FormatValue(kValue, strText))
            return false;
        const std::string strName = ToUtf8(kValue.strName.empty() ? std::wstring(kDefaultValueName) : kValue.strName);
        if (kIni.SetValue(strSectionUtf8.c_str(), strName.c_str(), strText.c_str()) < 0)
            return false;
    }
    for (const auto& [strKeyName, kSubKey] : kKey.kSubKeys)
        if (!SaveKey(kIni, strSection + L"\\" + kSubKey.strName, kSubKey))
            return false;
    return true;
}

} // namespace

std::unique_lock<std::mutex> LockRegistry(RegTree*& pTree)
{
    std::unique_lock<std::mutex> kLock(g_kMutex);
    if (!g_bInitialised) {
        // Set before loading, so a missing or malformed file is tried only once and the registry
        // then starts empty.
        g_bInitialised = true;
        RegTree kLoaded;
        if (SettingFile() && LoadInto(SettingFile(), kLoaded))
            g_kTree = std::move(kLoaded);
    }
    // The pointer is meant for use only while the returned lock is held.
    pTree = &g_kTree;
    return kLock;
}

std::vector<std::wstring> SplitKeyPath(const std::wstring& strPath)
{
    std::vector<std::wstring> kComponents;
    size_t nStart = 0;
    // Accepts both slashes and drops empty components: "\A//B\" gives A and B. After the last
    // component nStart is one past the size, which ends the loop.
    while (nStart <= strPath.size()) {
        size_t nEnd = strPath.find_first_of(L"\\/", nStart);
        if (nEnd == std::wstring::npos)
            nEnd = strPath.size();
        if (nEnd > nStart)
            kComponents.push_back(strPath.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return kComponents;
}

// Walks from the root of the given view down the path. With bCreate missing keys are added on the
// way, and those already added stay when a later name is refused; CreatableLocked is asked
// beforehand to prevent that.
RegKey* FindKey(RegTree& kTree, intptr_t nRoot, RegistryView eView, const std::vector<std::wstring>& kPath,
                bool bCreate)
{
    const auto kRootKey = std::make_pair(nRoot, eView);
    auto itRoot = kTree.kRoots.find(kRootKey);
    if (itRoot == kTree.kRoots.end()) {
        // A predefined root counts as existing even in an empty registry, so its entry is made
        // here without bCreate. Any path below it is missing.
        if (!bCreate)
            return kPath.empty() && RootName(nRoot) ? &kTree.kRoots[kRootKey] : nullptr;
        itRoot = kTree.kRoots.emplace(kRootKey, RegKey{}).first;
    }
    RegKey* pKey = &itRoot->second;
    for (const std::wstring& strComponent : kPath) {
        auto it = pKey->kSubKeys.find(strComponent);
        if (it == pKey->kSubKeys.end()) {
            if (!bCreate || !IsStorableName(strComponent))
                return nullptr;
            // Stores the name also inside the key, since this is the spelling that enumeration and
            // saving use.
            it = pKey->kSubKeys.emplace(strComponent, RegKey{strComponent, {}, {}}).first;
        }
        pKey = &it->second;
    }
    return pKey;
}

// Also serves as the test for a predefined root: null means the value is none of them.
const wchar_t* RootName(intptr_t nRoot)
{
    for (const RootEntry& kEntry : kRoots)
        if (kEntry.nRoot == nRoot)
            return kEntry.pszName;
    return nullptr;
}

bool CreateRegistryKey(HKEY hRoot, RegistryView eView, const std::wstring& strKey)
{
    const std::vector<std::wstring> kPath = SplitKeyPath(strKey);
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    // The check and the creation share one lock, so no other thread can change the tree between
    // them.
    return CreatableLocked(*pTree, RootValue(hRoot), eView, kPath) &&
           FindKey(*pTree, RootValue(hRoot), eView, kPath, true) != nullptr;
}

bool SetRegistryValue(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                      DWORD dwType, std::vector<BYTE> kData)
{
    const std::vector<std::wstring> kPath = SplitKeyPath(strKey);
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    // For a key that exists the check succeeds at once. The value name is not checked here; one
    // that the file cannot hold makes SaveRegistryFile return false.
    return CreatableLocked(*pTree, RootValue(hRoot), eView, kPath) &&
           SetValueLocked(*pTree, RootValue(hRoot), eView, kPath, strName, dwType, std::move(kData));
}

bool SetRegistryString(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                       const std::wstring& strValue)
{
    return SetRegistryValue(hRoot, eView, strKey, strName, REG_SZ, StringData(strValue));
}

bool SetRegistryDword(HKEY hRoot, RegistryView eView, const std::wstring& strKey, const std::wstring& strName,
                      DWORD dwValue)
{
    return SetRegistryValue(hRoot, eView, strKey, strName, REG_DWORD, DwordData(dwValue));
}

void SetDefaultRegistryView(RegistryView eView)
{
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    // Affects later opens of predefined roots; handles already open carry their own view.
    pTree->eDefaultView = eView;
}

void ClearRegistry()
{
    RegTree* pTree = nullptr;
    // Taking the lock also does the first-use load, so the file of the setting cannot refill the
    // registry after it was cleared. The default view goes back to its initial value as well.
    auto kLock = LockRegistry(pTree);
    *pTree = RegTree{};
}

bool LoadRegistryFile(const std::string& strNativePath)
{
    // Parsed before taking the lock, so other threads do not wait for the file, and a file that is
    // refused leaves the registry as it was.
    RegTree kLoaded;
    if (!LoadInto(strNativePath, kLoaded))
        return false;
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    // The file does not record the default view, so the current one is carried over to the new
    // tree.
    kLoaded.eDefaultView = pTree->eDefaultView;
    *pTree = std::move(kLoaded);
    return true;
}

bool LoadRegistryFromSetting()
{
    // False both when the setting is absent or empty and when its file cannot be loaded.
    return SettingFile() && LoadRegistryFile(SettingFile());
}

bool SaveRegistryFile(const std::string& strNativePath)
{
    CSimpleIniA kIni(true, false, true);
    kIni.SetQuotes(true);
    {
        // The lock is held only while the tree is copied into kIni; the file is written after it
        // is released.
        RegTree* pTree = nullptr;
        auto kLock = LockRegistry(pTree);
        for (const auto& [kRootKey, kRoot] : pTree->kRoots) {
            const std::wstring strSection =
                std::wstring(kRootKey.second == RegistryView::k64 ? L"64:" : L"32:") + RootName(kRootKey.first);
            // Returns before anything is written, so a registry that cannot be saved in full
            // leaves an existing file untouched.
            if (!SaveKey(kIni, strSection, kRoot))
                return false;
        }
    }
    // The false leaves out the UTF-8 byte order mark; negative results are errors.
    return kIni.SaveFile(strNativePath.c_str(), false) >= 0;
}

} // namespace win32
