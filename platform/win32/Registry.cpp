/*
 * Implements the registry calls on top of the shared in-memory tree. RegOpenKeyExW turns a root or
 * an opened key plus a sub-key into a stored root, view and path, and hands out a number as the
 * handle. The query and enumeration calls look that path up again under the registry lock and copy
 * the results into the caller's buffers. The handle table uses the same lock as the tree, so both
 * are seen in one consistent state.
 */
#include "win32/Registry.h"

#include "win32/CallLog.h"
#include "win32/RegistryTree.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace win32 {

namespace {

// What a handle stands for. It holds a path instead of a RegKey pointer, because loading or
// clearing the registry replaces the whole tree and would leave a pointer dangling.
struct OpenKey
{
    intptr_t nRoot;
    RegistryView eView;
    std::vector<std::wstring> kPath;
};

std::map<HKEY, OpenKey> g_kOpenKeys; // guarded by the registry lock
// The number of the next handle, also under the registry lock. It only counts up, so a closed
// handle is not given to another key.
uintptr_t g_nNextKey = 0x5000;

bool IsPredefined(HKEY hKey)
{
    return RootName(reinterpret_cast<intptr_t>(hKey)) != nullptr;
}

// The key a handle stands for; null when the handle is unknown or its key is gone.
RegKey* ResolveLocked(RegTree& kTree, HKEY hKey)
{
    // Predefined roots are not in this table, so a root has to be opened with RegOpenKeyExW before
    // it can be queried or enumerated.
    const auto it = g_kOpenKeys.find(hKey);
    if (it == g_kOpenKeys.end())
        return nullptr;
    return FindKey(kTree, it->second.nRoot, it->second.eView, it->second.kPath, false);
}

// The key of an opened handle under the registry lock held by kLock; null for an
// unknown handle.
const RegKey* LockedKey(HKEY hKey, std::unique_lock<std::mutex>& kLock)
{
    RegTree* pTree = nullptr;
    // The lock moves to the caller's variable; the returned pointer may be used only while the
    // caller keeps it.
    kLock = LockRegistry(pTree);
    return ResolveLocked(*pTree, hKey);
}

std::wstring Hex(uint64_t nValue)
{
    std::wostringstream kStream;
    kStream << std::hex << nValue;
    return kStream.str();
}

} // namespace

} // namespace win32

using namespace win32;

LSTATUS RegOpenKeyExW(HKEY hRoot, LPCWSTR pszSubKey, DWORD dwOptions, REGSAM samDesired, HKEY* phResult)
{
    (void)dwOptions;
    const std::wstring strSubKey = pszSubKey ? pszSubKey : L"";
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    LSTATUS nResult = ERROR_SUCCESS;
    OpenKey kOpen{};
    if (!phResult)
        nResult = static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    else if (IsPredefined(hRoot))
        kOpen = {reinterpret_cast<intptr_t>(hRoot), pTree->eDefaultView, {}};
    else if (g_kOpenKeys.count(hRoot))
        kOpen = g_kOpenKeys[hRoot];
    else
        nResult = static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (nResult == ERROR_SUCCESS) {
        // A flag replaces the view taken from the root or the opened key; with both flags set the
        // 64-bit view wins.
        if (samDesired & KEY_WOW64_64KEY)
            kOpen.eView = RegistryView::k64;
        else if (samDesired & KEY_WOW64_32KEY)
            kOpen.eView = RegistryView::k32;
        // The sub-key continues the path of the opened key: "A\B" below a handle for "Software"
        // gives Software, A, B.
        for (std::wstring& strComponent : SplitKeyPath(strSubKey))
            kOpen.kPath.push_back(std::move(strComponent));
        if (!FindKey(*pTree, kOpen.nRoot, kOpen.eView, kOpen.kPath, false))
            nResult = static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    }
    // A handle is made only for a key that was found; on an error *phResult is left as it was.
    if (nResult == ERROR_SUCCESS) {
        *phResult = reinterpret_cast<HKEY>(g_nNextKey++);
        g_kOpenKeys.emplace(*phResult, std::move(kOpen));
    }
    // The cast to 32 bits drops the sign extension, so HKEY_LOCAL_MACHINE is logged as 80000002.
    RecordCall(L"RegOpenKeyExW", strSubKey,
               L"root " + Hex(static_cast<uint32_t>(reinterpret_cast<intptr_t>(hRoot))) + L" access " +
                   Hex(samDesired) + L" result " + std::to_wstring(nResult));
    return nResult;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    RegTree* pTree = nullptr;
    auto kLock = LockRegistry(pTree);
    return g_kOpenKeys.erase(hKey) == 1 ? ERROR_SUCCESS : static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR pszName, DWORD* pReserved, DWORD* pType, BYTE* pData, DWORD* pcbData)
{
    (void)pReserved;
    std::unique_lock<std::mutex> kLock;
    const RegKey* pKey = LockedKey(hKey, kLock);
    if (!pKey)
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (pData && !pcbData)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    const auto it = pKey->kValues.find(pszName ? pszName : L"");
    if (it == pKey->kValues.end())
        return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    const RegValue& kValue = it->second;
    const DWORD dwSize = static_cast<DWORD>(kValue.kData.size());
    // Set before the size check, so the caller learns the type even with ERROR_MORE_DATA.
    if (pType)
        *pType = kValue.dwType;
    // Sizes are in bytes. Nothing is copied when the buffer is too small; the caller can retry
    // with the size returned.
    if (pData && *pcbData < dwSize) {
        *pcbData = dwSize;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    if (pData && dwSize)
        std::memcpy(pData, kValue.kData.data(), dwSize);
    if (pcbData)
        *pcbData = dwSize;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR pszName, DWORD* pcchName, DWORD* pReserved, LPWSTR pszClass,
                      DWORD* pcchClass, FILETIME* pLastWrite)
{
    (void)pReserved;
    std::unique_lock<std::mutex> kLock;
    const RegKey* pKey = LockedKey(hKey, kLock);
    if (!pKey)
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (!pszName || !pcchName)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    if (dwIndex >= pKey->kSubKeys.size())
        return ERROR_NO_MORE_ITEMS;
    // The index counts from the start of the map, so adding a key between two calls can shift the
    // keys after it.
    const std::wstring& strName = std::next(pKey->kSubKeys.begin(), dwIndex)->second.strName;
    // The NUL needs room too: a name of 3 characters takes a buffer of 4. When it does not fit,
    // *pcchName stays unchanged.
    if (*pcchName < strName.size() + 1)
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    std::copy(strName.begin(), strName.end(), pszName);
    pszName[strName.size()] = L'\0';
    *pcchName = static_cast<DWORD>(strName.size());
    if (pszClass && pcchClass && *pcchClass > 0) {
        pszClass[0] = L'\0';
        *pcchClass = 0;
    }
    if (pLastWrite)
        *pLastWrite = {};
    return ERROR_SUCCESS;
}
