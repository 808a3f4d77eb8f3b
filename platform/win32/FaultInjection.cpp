/*
 * Decides whether a call that asks TakeFault should fail, and with which error. Faults come from
 * two sources: a list matched by operation and path, and a single counted position in the sequence
 * of calls. The counted one is tried first, and when it fires the list is left untouched.
 */
#include "win32/FaultInjection.h"

#include "win32/PathMapper.h"

#include <mutex>
#include <vector>

namespace win32 {

namespace {

struct Fault
{
    std::wstring strOperation;
    std::wstring strPath;
    DWORD dwError;
    int nCount;
};

// Guards all the variables below; each public function holds it for its whole body.
std::mutex g_kMutex;
std::vector<Fault> g_kFaults;
size_t g_nConsulted = 0;
size_t g_nFailAt = 0;
DWORD g_dwFailAtError = ERROR_SUCCESS;
std::wstring g_strFaultedCall;

bool SamePath(const std::wstring& strFaultPath, const std::wstring& strPath)
{
    return strFaultPath.empty() || CompareNoCase(FromUtf8(MapPath(strFaultPath)), FromUtf8(MapPath(strPath))) == 0;
}

} // namespace

void InjectFault(const std::wstring& strOperation, const std::wstring& strPath, DWORD dwError, int nCount)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    for (Fault& kFault : g_kFaults) {
        if (kFault.strOperation == strOperation && kFault.strPath == strPath) {
            kFault.dwError = dwError;
            kFault.nCount = nCount;
            return;
        }
    }
    g_kFaults.push_back({strOperation, strPath, dwError, nCount});
}

void InjectFaultAtCall(size_t nNumber, DWORD dwError)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_nConsulted = 0;
    g_nFailAt = nNumber;
    g_dwFailAtError = dwError;
    g_strFaultedCall.clear();
}

size_t GetConsultedCallCount()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    return g_nConsulted;
}

std::wstring GetFaultedCall()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    return g_strFaultedCall;
}

void ClearFaults()
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_kFaults.clear();
    g_nConsulted = 0;
    g_nFailAt = 0;
    g_strFaultedCall.clear();
}

DWORD TakeFault(const std::wstring& strOperation, const std::wstring& strPath)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    // Counting starts at 1, so a g_nFailAt of 0 never matches, and equality makes the fault fire
    // once.
    if (++g_nConsulted == g_nFailAt) {
        g_strFaultedCall = strOperation + L" " + strPath;
        return g_dwFailAtError;
    }
    for (auto it = g_kFaults.begin(); it != g_kFaults.end(); ++it) {
        // A fault injected with a count of 0 stays in the list but never fires.
        if (it->strOperation != strOperation || it->nCount == 0 || !SamePath(it->strPath, strPath))
            continue;
        const DWORD dwError = it->dwError;
        // Erasing invalidates the iterator, which is why the error was copied out first. A
        // negative count is never decremented.
        if (it->nCount > 0 && --it->nCount == 0)
            g_kFaults.erase(it);
        return dwError;
    }
    return ERROR_SUCCESS;
}

} // namespace win32
