#include "tools/replacing-file/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <set>
#include <string>
#include <utility>

namespace {

// The program's name, the process id and a counter give a hidden name no
// other run uses at the same time.
std::string NextHiddenName() {
    static unsigned counter = 0;
    return std::string(".") + program_invocation_short_name + "-" + std::to_string(::getpid()) +
           "-" + std::to_string(counter++);
}

// This program's hidden files (".NAME-PID-N") whose process is gone are
// what a run killed or crashed left behind: removed once per folder and run.
void RemoveStaleFiles(int folder) {
    struct stat status;
    if (::fstat(folder, &status) != 0) return;
    static std::set<std::pair<dev_t, ino_t>> cleaned;
    if (!cleaned.emplace(status.st_dev, status.st_ino).second) return;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) ::close(listing);
        return;
    }
    const std::string prefix = std::string(".") + program_invocation_short_name + "-";
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = name.substr(prefix.size());
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (error != std::errc() || end == rest.data() || *end != '-' || pid <= 0) continue;
        const std::string_view counter(end + 1, rest.data() + rest.size() - (end + 1));
        if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// The path through which an unnamed open file can be given a name.
std::string ProcessFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : m_sync(other.m_sync),
      m_folder(other.m_folder),
      m_fd(std::exchange(other.m_fd, -1)),
      m_name(std::move(other.m_name)),
      m_temporary(std::exchange(other.m_temporary, {})),
      m_bSettled(other.m_bSettled),
      m_bCommitted(other.m_bCommitted) {}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.empty()) ::unlinkat(m_folder, std::exchange(m_temporary, {}).c_str(), 0);
}

bool ReplacingFile::Create(int folder, const std::string& name) {
    m_folder = folder;
    m_name = name;
    RemoveStaleFiles(folder);
    // It is open for reading too: a writer may read back what it wrote (MP4
    // moving its index to the front).
    m_fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0 && ::access(ProcessFdPath(m_fd).c_str(), F_OK) == 0) return true;
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    return CreateNamed();
}

bool ReplacingFile::CreateNamed() {
    // O_EXCL refuses anything already there, links included.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = NextHiddenName();
        m_fd = ::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
        if (m_fd >= 0) {
            m_temporary = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Write(const std::uint8_t* bytes, std::size_t count) {
    return WriteAll(m_fd, bytes, count);
}

bool ReplacingFile::Settle() {
    struct stat old;
    if (::fstatat(m_folder, m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode)) {
        // Taking the owner may drop set-id bits, so the mode comes after.
        // Only the owner the user may give is taken.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return false;
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) return false;
    }
    if (m_sync(m_fd) != 0) return false;
    m_bSettled = true;
    return true;
}

bool ReplacingFile::Close() {
    if (!m_bSettled && !Settle()) return false;
    if (m_temporary.empty()) {
        // The unnamed file takes a hidden name until Commit.
        std::string name;
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            name = NextHiddenName();
            linked = ::linkat(AT_FDCWD, ProcessFdPath(m_fd).c_str(), m_folder, name.c_str(),
                              AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST) return false;
        }
        if (linked != 0) return false;
        m_temporary = std::move(name);
    }
    return ::close(std::exchange(m_fd, -1)) == 0;
}

bool ReplacingFile::Commit() { return Rename() && m_sync(m_folder) == 0; }

bool ReplacingFile::Rename() {
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) return false;
    m_temporary.clear();
    m_bCommitted = true;
    return true;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        count -= std::size_t(written);
    }
    return true;
}
