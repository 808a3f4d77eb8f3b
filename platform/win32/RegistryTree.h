#pragma once

#include "win32/PathMapper.h"
#include "win32/RegistryStore.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The data behind the registry calls and the store (internal to this layer).
namespace win32 {

struct NoCaseLess
{
    bool operator()(const std::wstring& a, const std::wstring& b) const { return CompareNoCase(a, b) < 0; }
};

struct RegValue
{
    std::wstring strName; // as first set
    DWORD dwType = REG_NONE;
    std::vector<BYTE> kData;
};

struct RegKey
{
    std::wstring strName; // as first created
    std::map<std::wstring, RegKey, NoCaseLess> kSubKeys;
    std::map<std::wstring, RegValue, NoCaseLess> kValues;
};

// One tree per predefined root and view.
struct RegTree
{
    std::map<std::pair<intptr_t, RegistryView>, RegKey> kRoots;
    RegistryView eDefaultView = RegistryView::k64;
};

// The registry under its lock; the first call loads the file named by the setting
// unless the registry was filled or cleared before.
std::unique_lock<std::mutex> LockRegistry(RegTree*& pTree);

// Splits a key path at backslashes (and slashes), dropping empty components.
std::vector<std::wstring> SplitKeyPath(const std::wstring& strPath);

// The key, created with its parents when bCreate is set; null when missing, or when a
// key to create has a name that the text file could not keep (see CreateRegistryKey).
RegKey* FindKey(RegTree& kTree, intptr_t nRoot, RegistryView eView, const std::vector<std::wstring>& kPath,
                bool bCreate);

// The names of the predefined roots, as the text file spells them.
const wchar_t* RootName(intptr_t nRoot);

} // namespace win32
