#include "win32/FolderNameCache.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <linux/magic.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace win32 {

namespace {

// The changes of a folder's names, and the folder itself going away.
constexpr uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;
constexpr size_t kMaxFolders = 256;
// A folder with more names than this is listed on every lookup instead.
constexpr size_t kMaxNames = 65536;
constexpr size_t kLargestNotice = sizeof(inotify_event) + NAME_MAX + 1;

bool IsLocalFileSystem(int nFolder)
{
    struct statfs kInfo;
    if (::fstatfs(nFolder, &kInfo) != 0)
        return false;
    switch (static_cast<unsigned long>(kInfo.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// The upper-case form of a name of ASCII characters only, else "".
std::string AsciiUpperKey(const char* pszName)
{
    std::string strKey;
    for (; *pszName; ++pszName) {
        if (static_cast<unsigned char>(*pszName) >= 0x80)
            return std::string();
        strKey += AsciiUpper(*pszName);
    }
    return strKey;
}

// A folder's names: those of ASCII characters only by their upper-case form (two such
// names are equal without regard to case exactly when those forms are), and the others.
class CFolderNames
{
public:
    size_t Size() const { return m_nSize; }

    void Insert(const char* pszName)
    {
        const std::string strKey = AsciiUpperKey(pszName);
        if (strKey.empty()) {
            m_nSize += m_kOthers.insert(pszName).second ? 1 : 0;
            return;
        }
        std::vector<std::string>& kNames = m_kAscii[strKey];
        if (std::find(kNames.begin(), kNames.end(), pszName) == kNames.end()) {
            kNames.emplace_back(pszName);
            ++m_nSize;
        }
    }

    void Erase(const char* pszName)
    {
        const std::string strKey = AsciiUpperKey(pszName);
        if (strKey.empty()) {
            m_nSize -= m_kOthers.erase(pszName);
            return;
        }
        const auto it = m_kAscii.find(strKey);
        if (it == m_kAscii.end())
            return;
        const auto itName = std::find(it->second.begin(), it->second.end(), pszName);
        if (itName == it->second.end())
            return;
        it->second.erase(itName);
        --m_nSize;
        if (it->second.empty())
            m_kAscii.erase(it);
    }

    // The names for which fnMatch answers true, at most two, into kMatches. With the key
    // of the wanted name (see AsciiUpperKey) only the ASCII names of that key are asked.
    void Find(const std::string& strWantedKey, const std::function<bool(const char*)>& fnMatch,
              std::vector<std::string>& kMatches) const
    {
        const auto Ask = [&](const std::string& strName) {
            if (kMatches.size() < 2 && fnMatch(strName.c_str()))
                kMatches.push_back(strName);
        };
        if (strWantedKey.empty()) {
            for (const auto& kNames : m_kAscii)
                for (const std::string& strName : kNames.second)
                    Ask(strName);
        } else if (const auto it = m_kAscii.find(strWantedKey); it != m_kAscii.end()) {
            for (const std::string& strName : it->second)
                Ask(strName);
        }
        for (const std::string& strName : m_kOthers)
            Ask(strName);
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> m_kAscii;
    std::unordered_set<std::string> m_kOthers;
    size_t m_nSize = 0;
};

// Set in a child forked from this process.
std::atomic<bool> g_bForkedChild{false};

class CFolderNameCache
{
public:
    CFolderNameCache() : m_nNotices(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::pthread_atfork(nullptr, nullptr, [] { g_bForkedChild = true; });
    }

    bool Find(const std::string& strFolder, const char* pszWanted, const std::function<bool(const char*)>& fnMatch,
              std::vector<std::string>& kMatches, bool bKeptOnly)
    {
        kMatches.clear();
        const std::lock_guard<std::mutex> kLock(m_kMutex);
        // A child forked without a new program shares the notices with its parent; reading
        // them would take them from the parent.
        if (m_nNotices < 0 || g_bForkedChild || (bKeptOnly && m_kFolders.count(strFolder) == 0))
            return false;
        ApplyNotices();
        const char* pszFolder = strFolder.empty() ? "." : strFolder.c_str();
        struct stat st;
        if (::stat(pszFolder, &st) != 0)
            return false;
        const auto it = m_kFolders.find(strFolder);
        const bool bKept = it != m_kFolders.end() && it->second.nDevice == st.st_dev && it->second.nInode == st.st_ino;
        const CFolder* pFolder = bKept ? &it->second : bKeptOnly ? nullptr : Keep(strFolder, pszFolder, st);
        if (!pFolder)
            return false;
        pFolder->kNames.Find(AsciiUpperKey(pszWanted), fnMatch, kMatches);
        return true;
    }

private:
    struct CFolder
    {
        dev_t nDevice;
        ino_t nInode;
        int nWatch;
        CFolderNames kNames;
    };

    // Watches and lists the folder, which stat described. Null when it cannot be kept.
    const CFolder* Keep(const std::string& strFolder, const char* pszFolder, const struct stat& st)
    {
        Forget(strFolder);
        if (m_kFolders.size() >= kMaxFolders)
            ForgetAll();
        // Watched before it is listed, so that no change falls between the two; a change
        // the listing already holds is applied again without harm.
        const int nWatch = ::inotify_add_watch(m_nNotices, pszFolder, kWatchMask);
        if (nWatch < 0)
            return nullptr;
        CFolder kFolder{st.st_dev, st.st_ino, nWatch, {}};
        const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(pszFolder), &::closedir);
        struct stat stListed;
        if (!pDir || ::fstat(::dirfd(pDir.get()), &stListed) != 0 || stListed.st_dev != st.st_dev ||
            stListed.st_ino != st.st_ino || !IsLocalFileSystem(::dirfd(pDir.get()))) {
            Unwatch(nWatch);
            return nullptr;
        }
        while (const dirent* pEntry = ::readdir(pDir.get())) {
            if (kFolder.kNames.Size() == kMaxNames) {
                Unwatch(nWatch);
                return nullptr;
            }
            kFolder.kNames.Insert(pEntry->d_name);
        }
        return &m_kFolders.insert_or_assign(strFolder, std::move(kFolder)).first->second;
    }

    // Applies every change reported so far to the kept names. A read that leaves room for
    // the largest notice has emptied the queue.
    void ApplyNotices()
    {
        alignas(inotify_event) char acBuffer[16384];
        for (ssize_t nRead = sizeof(acBuffer); sizeof(acBuffer) - static_cast<size_t>(nRead) < kLargestNotice;) {
            nRead = ::read(m_nNotices, acBuffer, sizeof(acBuffer));
            if (nRead <= 0)
                return;
            for (ssize_t nAt = 0; nAt < nRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(acBuffer + nAt);
                Apply(*pEvent);
                nAt += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
    }

    void Apply(const inotify_event& kEvent)
    {
        if (kEvent.mask & IN_Q_OVERFLOW) {
            ForgetAll();
            return;
        }
        for (auto it = m_kFolders.begin(); it != m_kFolders.end();) {
            CFolder& kFolder = it->second;
            if (kFolder.nWatch != kEvent.wd) {
                ++it;
                continue;
            }
            if (kEvent.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
                it = m_kFolders.erase(it);
                continue;
            }
            if (kEvent.len > 0 && (kEvent.mask & (IN_CREATE | IN_MOVED_TO)))
                kFolder.kNames.Insert(kEvent.name);
            else if (kEvent.len > 0 && (kEvent.mask & (IN_DELETE | IN_MOVED_FROM)))
                kFolder.kNames.Erase(kEvent.name);
            ++it;
        }
    }

    void Forget(const std::string& strFolder)
    {
        const auto it = m_kFolders.find(strFolder);
        if (it == m_kFolders.end())
            return;
        const int nWatch = it->second.nWatch;
        m_kFolders.erase(it);
        Unwatch(nWatch);
    }

    void ForgetAll()
    {
        for (const auto& kFolder : m_kFolders)
            ::inotify_rm_watch(m_nNotices, kFolder.second.nWatch);
        m_kFolders.clear();
    }

    // Ends the watch unless another kept path names the same folder, which shares it.
    void Unwatch(int nWatch)
    {
        for (const auto& kFolder : m_kFolders)
            if (kFolder.second.nWatch == nWatch)
                return;
        ::inotify_rm_watch(m_nNotices, nWatch);
    }

    std::mutex m_kMutex;
    const int m_nNotices;
    std::unordered_map<std::string, CFolder> m_kFolders;
};

} // namespace

bool FindFolderNames(const std::string& strFolder, const std::string& strWanted,
                     const std::function<bool(const char*)>& fnMatch, std::vector<std::string>& kMatches,
                     bool bKeptOnly)
{
    // Never destroyed, so that the path mapper works while the process ends too.
    static CFolderNameCache* const s_pCache = new CFolderNameCache();
    return s_pCache->Find(strFolder, strWanted.c_str(), fnMatch, kMatches, bKeptOnly);
}

} // namespace win32
