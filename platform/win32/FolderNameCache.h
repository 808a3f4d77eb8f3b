#pragma once

#include <functional>
#include <string>
#include <vector>

// The names of the folders the path mapper looks names up in, kept between calls, so that
// a name missing from a folder (a file about to be made) costs no listing of the folder.
// A kept folder is watched for changes of its names (inotify), and every lookup first
// applies the changes reported so far, so it sees every change that ended before it began,
// whoever made it. Only folders of local file systems are kept (ext4, XFS, Btrfs, tmpfs),
// where every change is reported. That the path still names the kept folder is known
// without asking the file system while every folder on an absolute path without links is
// watched too and neither a change of a name on the path nor of the mounts is reported;
// other paths are checked on every lookup. At most 256 folders of at most 65,536 names
// each are kept. Safe to call from
// several threads at once; a process forked from the one that kept the names (without
// starting a new program) lists folders itself.
namespace win32 {

// The ASCII upper-case form of one character; other characters stay as they are. Names
// of ASCII characters only compare without regard to case through it, as Windows does.
inline char AsciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The names in the folder (the native path, "" for the working folder) for which fnMatch
// answers true, at most two of them, into kMatches (emptied first). fnMatch must answer
// true only for names equal to strWanted without regard to case (QString's upper case),
// which lets a name of ASCII characters only be looked up by its upper-case form. false when the folder's
// names are not known here (no change notices on this machine, a folder that cannot be
// listed or watched, another kind of file system, too many names, or, with bKeptOnly, a
// folder whose names are not kept yet, which costs no access to the file system); the
// caller then lists the folder itself. The names come in no particular order.
bool FindFolderNames(const std::string& strFolder, const std::string& strWanted,
                     const std::function<bool(const char*)>& fnMatch, std::vector<std::string>& kMatches,
                     bool bKeptOnly);

} // namespace win32
