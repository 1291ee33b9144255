/*
 * Gathers new files as temporaries below one root, then gives them their names or undoes the run.
 * Check only reads the disk and comes first; NewFile makes and opens folders level by level and
 * hands out a temporary file; CommitAll ends the run. The folder descriptors are cached by path
 * and shared by the files and the undo records, so they stay open until the destructor has
 * finished with them.
 */
#include "tools/quil-pack/extract_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <set>

#include "tools/quil-pack/upper_ascii.h"

namespace {

namespace fs = std::filesystem;

// O_NOFOLLOW covers only the last part of a path, which suffices because OpenFolder opens one name
// at a time.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The path's first count names joined by '/'.
std::string Joined(const ExtractTarget::Path& path, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) joined += (i ? "/" : "") + path[i];
    return joined;
}

// What is on disk at a path below the root, links not followed: 0 when
// nothing is there.
mode_t TypeAt(const fs::path& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

}  // namespace

ExtractTarget::ExtractTarget(fs::path root) : m_root(std::move(root)) {}

ExtractTarget::~ExtractTarget() {
    if (!m_bCommitted) {
        // A file that took the place of an earlier one is left, since removing it would not bring
        // the old one back.
        for (Pending& pending : m_files)
            if (pending.file.IsCommitted() && !pending.existed)
                ::unlinkat(pending.folder, pending.name.c_str(), 0);
        // The pending files go before their folders, because a folder must be empty to be removed;
        // the reverse order below then takes inner folders before outer ones.
        m_files.clear();
        for (auto made = m_madeFolders.rbegin(); made != m_madeFolders.rend(); ++made)
            ::unlinkat(made->first, made->second.c_str(), AT_REMOVEDIR);
        // A folder still open may be removed: its descriptor stays valid.
        for (auto made = m_madeRoots.rbegin(); made != m_madeRoots.rend(); ++made)
            ::rmdir(made->c_str());
    }
    for (const auto& [name, fd] : m_folders) ::close(fd);
}

std::string ExtractTarget::Check(const std::vector<Path>& paths) const {
    std::error_code error;
    if (fs::exists(m_root, error) && !fs::is_directory(m_root, error))
        return m_root.string() + " is not a directory";
    std::set<std::string> files, folders;
    for (const Path& path : paths) {
        for (const std::string& name : path)
            if (name.size() > NAME_MAX) return "the name " + name + " is too long";
        // Only the parents count as folders: A/B/C adds A and A/B.
        for (std::size_t count = 1; count < path.size(); ++count)
            folders.insert(UpperAscii(Joined(path, count)));
        if (!files.insert(UpperAscii(Joined(path, path.size()))).second)
            return "two entries give the path " + Joined(path, path.size());
    }
    // A second pass, since a later path may turn an earlier file's path into a folder: A, then
    // A/B.
    for (const Path& path : paths) {
        const std::string joined = Joined(path, path.size());
        if (folders.count(UpperAscii(joined))) return joined + " would be both a file and a folder";
        fs::path onDisk = m_root;
        for (std::size_t i = 0; i < path.size(); ++i) {
            onDisk /= path[i];
            const mode_t type = TypeAt(onDisk);
            // Nothing exists here, so nothing deeper can be in the way.
            if (!type) break;
            if (type == S_IFLNK) return onDisk.string() + " is a symbolic link";
            const bool last = i + 1 == path.size();
            if (!last && type != S_IFDIR) return onDisk.string() + " is not a directory";
            if (last && type != S_IFREG) return onDisk.string() + " is not a regular file";
        }
    }
    return {};
}

int ExtractTarget::OpenRoot() {
    // The empty key stands for the root; it cannot clash, as every other key joins at least one
    // name.
    if (const auto open = m_folders.find(""); open != m_folders.end()) return open->second;
    // The target itself may be reached through links the user chose; what
    // is made for it is removed again on failure.
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = m_root; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        // A path the file system cannot resolve (a link loop, no permission).
        if (error) return -1;
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    // The list runs from the inside out, so it is walked backwards: for a missing x/y it holds
    // x/y, x, and x is made first.
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (::mkdir(made->c_str(), 0777) != 0) return -1;
        m_madeRoots.push_back(*made);
    }
    const int fd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) m_folders.emplace("", fd);
    return fd;
}

int ExtractTarget::OpenFolder(const Path& path) {
    int folder = OpenRoot();
    for (std::size_t count = 1; folder >= 0 && count < path.size(); ++count) {
        const std::string key = Joined(path, count);
        if (const auto open = m_folders.find(key); open != m_folders.end()) {
            folder = open->second;
            continue;
        }
        const std::string& name = path[count - 1];
        // Only folders made here are recorded; one that was already there gives EEXIST and
        // survives an undo.
        if (::mkdirat(folder, name.c_str(), 0777) == 0)
            m_madeFolders.emplace_back(folder, name);
        else if (errno != EEXIST)
            return -1;
        // This fails on a symbolic link even if it appeared after Check; the negative result ends
        // the loop and reaches the caller.
        folder = ::openat(folder, name.c_str(), kFolderFlags);
        if (folder >= 0) m_folders.emplace(key, folder);
    }
    return folder;
}

ReplacingFile* ExtractTarget::NewFile(const Path& path) {
    const int folder = OpenFolder(path);
    if (folder < 0) return nullptr;
    struct stat status;
    // Noted before the commit, after which the name would exist either way.
    const bool existed = ::fstatat(folder, path.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    Pending& pending = m_files.emplace_back(Pending{folder, path.back(), existed, {}});
    return pending.file.Create(folder, path.back()) ? &pending.file : nullptr;
}

bool ExtractTarget::CommitAll() {
    // Stopping at the first failure leaves m_bCommitted false, so the destructor also removes new
    // files that already have their names.
    for (Pending& pending : m_files)
        if (!pending.file.Commit()) return false;
    m_bCommitted = true;
    return true;
}
