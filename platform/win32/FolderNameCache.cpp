#include "win32/FolderNameCache.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <mutex>
#include <poll.h>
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
// The notices of a watched folder going away.
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr size_t kMaxFolders = 256;
// A folder with more names than this is listed on every lookup instead.
constexpr size_t kMaxNames = 65536;
constexpr size_t kLargestNotice = sizeof(inotify_event) + NAME_MAX + 1;

bool IsLocal(const struct statfs& kInfo)
{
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

bool IsLocalFileSystem(int nFolder)
{
    struct statfs kInfo;
    return ::fstatfs(nFolder, &kInfo) == 0 && IsLocal(kInfo);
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
    CFolderNameCache()
        : m_nNotices(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_nMounts(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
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
        if (m_nNotices < 0 || g_bForkedChild)
            return false;
        ApplyChanges();
        const auto it = m_kFolders.find(strFolder);
        if (bKeptOnly && it == m_kFolders.end())
            return false;
        const CFolder* pFolder = it != m_kFolders.end() && it->second.ePath == EPath::Confirmed ? &it->second : nullptr;
        if (!pFolder) {
            const char* pszFolder = strFolder.empty() ? "." : strFolder.c_str();
            struct stat st;
            if (::stat(pszFolder, &st) != 0)
                return false;
            const bool bKept =
                it != m_kFolders.end() && it->second.nDevice == st.st_dev && it->second.nInode == st.st_ino;
            CFolder* pKept = bKept ? &it->second : bKeptOnly ? nullptr : Keep(strFolder, pszFolder, st);
            if (!pKept)
                return false;
            if (pKept->ePath == EPath::Unchecked)
                ConfirmPath(strFolder, *pKept);
            pFolder = pKept;
        }
        pFolder->kNames.Find(AsciiUpperKey(pszWanted), fnMatch, kMatches);
        return true;
    }

private:
    // Whether the kept path still names the folder without asking the file system:
    // Confirmed while every folder on the path is watched and no notice has reported a
    // change of the name the path takes in it (nor a change of the mounts); StatEachTime
    // for a path that cannot be confirmed that way (relative, through a link, or through
    // a file system that does not report every change), whose folder is checked on every
    // lookup; Unchecked until one of the two is found.
    enum class EPath
    {
        Unchecked,
        Confirmed,
        StatEachTime
    };

    struct CFolder
    {
        dev_t nDevice;
        ino_t nInode;
        int nWatch;
        CFolderNames kNames;
        EPath ePath = EPath::Unchecked;
        // The watches of the folders on the path, the root first, each with the name the
        // path takes in that folder.
        std::vector<std::pair<int, std::string>> kPathWatches;
    };

    // Watches and lists the folder, which stat described. Null when it cannot be kept.
    CFolder* Keep(const std::string& strFolder, const char* pszFolder, const struct stat& st)
    {
        Forget(strFolder);
        if (m_kFolders.size() >= kMaxFolders)
            ForgetAll();
        // Watched before it is listed, so that no change falls between the two; a change
        // the listing already holds is applied again without harm.
        const int nWatch = Watch(pszFolder, 0, false);
        if (nWatch < 0)
            return nullptr;
        CFolder kFolder{st.st_dev, st.st_ino, nWatch, {}, EPath::Unchecked, {}};
        const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(pszFolder), &::closedir);
        struct stat stListed;
        if (!pDir || ::fstat(::dirfd(pDir.get()), &stListed) != 0 || stListed.st_dev != st.st_dev ||
            stListed.st_ino != st.st_ino || !IsLocalFileSystem(::dirfd(pDir.get()))) {
            Unwatch(nWatch, false);
            return nullptr;
        }
        while (const dirent* pEntry = ::readdir(pDir.get())) {
            if (kFolder.kNames.Size() == kMaxNames) {
                Unwatch(nWatch, false);
                return nullptr;
            }
            kFolder.kNames.Insert(pEntry->d_name);
        }
        return &m_kFolders.insert_or_assign(strFolder, std::move(kFolder)).first->second;
    }

    // Watches every folder on the absolute path from the root down, none of them a link
    // and each on a local file system, then checks that the path, a folder and no link,
    // still names the kept folder. The path is then Confirmed, else StatEachTime.
    void ConfirmPath(const std::string& strFolder, CFolder& kFolder)
    {
        ReleasePathWatches(kFolder);
        kFolder.ePath = EPath::StatEachTime;
        if (m_nMounts < 0 || strFolder.empty() || strFolder.front() != '/')
            return;
        std::string strAncestor = "/";
        for (size_t nAt = 1; nAt < strFolder.size();) {
            const size_t nEnd = std::min(strFolder.find('/', nAt), strFolder.size());
            const std::string strName = strFolder.substr(nAt, nEnd - nAt);
            nAt = nEnd + 1;
            if (strName.empty())
                continue;
            struct statfs kInfo;
            const int nWatch =
                strName == "." || strName == ".." ? -1 : Watch(strAncestor.c_str(), IN_DONT_FOLLOW, true);
            if (nWatch >= 0)
                kFolder.kPathWatches.emplace_back(nWatch, strName);
            if (nWatch < 0 || ::statfs(strAncestor.c_str(), &kInfo) != 0 || !IsLocal(kInfo)) {
                ReleasePathWatches(kFolder);
                return;
            }
            if (strAncestor.back() != '/')
                strAncestor += '/';
            strAncestor += strName;
        }
        struct stat st;
        if (::lstat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == kFolder.nDevice &&
            st.st_ino == kFolder.nInode)
            kFolder.ePath = EPath::Confirmed;
        else
            ReleasePathWatches(kFolder);
    }

    // Applies every change reported so far: the notices of the watched folders, and a
    // change of the mounts, after which no path is confirmed any more.
    void ApplyChanges()
    {
        pollfd akReady[2] = {{m_nNotices, POLLIN, 0}, {m_nMounts, POLLPRI, 0}};
        const nfds_t nCount = m_nMounts < 0 ? 1 : 2;
        if (::poll(akReady, nCount, 0) <= 0)
            return;
        if (akReady[1].revents & (POLLPRI | POLLERR)) {
            for (auto& kFolder : m_kFolders)
                Unconfirm(kFolder.second);
        }
        if (akReady[0].revents & POLLIN)
            ApplyNotices();
    }

    // Applies every notice reported so far to the kept names. A read that leaves room for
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
        // A notice of a watch no kept folder uses any more is of no interest.
        const auto itUses = m_kWatchUses.find(kEvent.wd);
        if (itUses == m_kWatchUses.end())
            return;
        const bool bOnPath = itUses->second.nPaths > 0;
        if (kEvent.mask & IN_IGNORED)
            m_kWatchUses.erase(itUses);
        for (auto it = m_kFolders.begin(); it != m_kFolders.end();) {
            CFolder& kFolder = it->second;
            if (bOnPath && ChangesPath(kFolder, kEvent))
                Unconfirm(kFolder);
            if (kFolder.nWatch != kEvent.wd) {
                ++it;
                continue;
            }
            if (kEvent.mask & kGone) {
                ReleaseWatches(kFolder);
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

    // Whether the notice tells of a folder on the kept folder's path going away, or of
    // a change of the name the path takes in it.
    static bool ChangesPath(const CFolder& kFolder, const inotify_event& kEvent)
    {
        for (const auto& kPathWatch : kFolder.kPathWatches) {
            if (kPathWatch.first == kEvent.wd &&
                ((kEvent.mask & kGone) || (kEvent.len > 0 && kPathWatch.second == kEvent.name)))
                return true;
        }
        return false;
    }

    // The folder's path is checked again by the next lookup.
    void Unconfirm(CFolder& kFolder)
    {
        ReleasePathWatches(kFolder);
        kFolder.ePath = EPath::Unchecked;
    }

    void Forget(const std::string& strFolder)
    {
        const auto it = m_kFolders.find(strFolder);
        if (it == m_kFolders.end())
            return;
        ReleaseWatches(it->second);
        m_kFolders.erase(it);
    }

    void ForgetAll()
    {
        for (auto& kFolder : m_kFolders)
            ReleaseWatches(kFolder.second);
        m_kFolders.clear();
    }

    void ReleaseWatches(CFolder& kFolder)
    {
        ReleasePathWatches(kFolder);
        Unwatch(kFolder.nWatch, false);
    }

    void ReleasePathWatches(CFolder& kFolder)
    {
        for (const auto& kPathWatch : kFolder.kPathWatches)
            Unwatch(kPathWatch.first, true);
        kFolder.kPathWatches.clear();
    }

    // A watch of the folder, shared by every kept folder that uses it, for its own names
    // or (bPath) as a folder on its path; -1 when it cannot be made.
    int Watch(const char* pszFolder, uint32_t nFlags, bool bPath)
    {
        const int nWatch = ::inotify_add_watch(m_nNotices, pszFolder, kWatchMask | nFlags);
        if (nWatch >= 0)
            ++(bPath ? m_kWatchUses[nWatch].nPaths : m_kWatchUses[nWatch].nFolders);
        return nWatch;
    }

    // Ends the watch once no kept folder uses it. A watch the system ended already is
    // not counted any more.
    void Unwatch(int nWatch, bool bPath)
    {
        const auto it = m_kWatchUses.find(nWatch);
        if (it == m_kWatchUses.end())
            return;
        --(bPath ? it->second.nPaths : it->second.nFolders);
        if (it->second.nPaths > 0 || it->second.nFolders > 0)
            return;
        m_kWatchUses.erase(it);
        ::inotify_rm_watch(m_nNotices, nWatch);
    }

    struct CWatchUses
    {
        int nFolders = 0;
        int nPaths = 0;
    };

    std::mutex m_kMutex;
    const int m_nNotices;
    // Reports a change of this process's mounts as POLLPRI; -1 when it cannot be opened.
    const int m_nMounts;
    std::unordered_map<std::string, CFolder> m_kFolders;
    std::unordered_map<int, CWatchUses> m_kWatchUses;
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
