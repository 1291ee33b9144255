#include "tools/quil-render/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "tools/quil-render/interruption.h"

namespace {

// How many written bytes wait before they are started for the disk.
constexpr std::size_t kWriteBackBytes = 8 << 20;

// Opening a FIFO for writing waits for its reader: without blocking, so that
// the first SIGINT or SIGTERM ends the wait (a blocking open is restarted
// after the handler). -1 with errno EINTR when a signal came first.
int OpenFifo(const std::string& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        if (InterruptingSignal() != 0) {
            errno = EINTR;
            return -1;
        }
        ::usleep(20000);
    }
}

}  // namespace

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const std::string& path) { return OpenFile(path, true); }

bool OutputFile::OpenOneOfMany(const std::string& path) { return OpenFile(path, false); }

bool OutputFile::OpenFile(const std::string& path, bool bWatched) {
    m_name = path;
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return Fail();
        }
        // What the user made to receive the frames is written as it is.
        m_direct =
            S_ISFIFO(status.st_mode) ? OpenFifo(path) : ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_direct < 0) return Fail();
        m_bOwnsDirect = true;
        m_bSeekable = ::lseek(m_direct, 0, SEEK_CUR) >= 0;
        return true;
    }
    const std::filesystem::path name(path);
    m_folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) return Fail();
    // A name the folder cannot hold fails now, not once every frame is made.
    const std::string own = name.filename().string();
    const long longest = ::fpathconf(m_folder, _PC_NAME_MAX);
    if (longest > 0 && own.size() > std::size_t(longest)) {
        errno = ENAMETOOLONG;
        return Fail();
    }
    if (!m_file.Create(m_folder, own)) return Fail();
    m_bReplacing = true;
    m_bSeekable = true;
    const std::string& hidden = m_file.TemporaryName();
    m_bWatched = bWatched;
    if (m_bWatched) SetPartialFile(m_folder, hidden.empty() ? nullptr : hidden.c_str());
    return true;
}

bool OutputFile::OpenStandardOutput() {
    m_name = "standard output";
    // A standard output that was closed is held on /dev/null for reading only.
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) return Fail();
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return Fail();
    }
    m_direct = STDOUT_FILENO;
    return true;
}

bool OutputFile::Write(const void* bytes, std::size_t count) {
    if (!WriteAll(Descriptor(), static_cast<const std::uint8_t*>(bytes), count)) return Fail();
    if (m_bReplacing) {
        // The bytes start for the disk as they come (a hint: the file's
        // pages not on their way yet), so that the sync at the end waits
        // only for the last of them.
        m_unstarted += count;
        if (m_unstarted >= kWriteBackBytes) {
            ::sync_file_range(m_file.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
            m_unstarted = 0;
        }
    }
    return true;
}

std::int64_t OutputFile::Seek(std::int64_t offset, int whence) {
    const off_t position = ::lseek(Descriptor(), off_t(offset), whence);
    if (position < 0) Fail();
    return position;
}

std::int64_t OutputFile::ReadAt(std::int64_t offset, void* bytes, std::size_t count) const {
    return ::pread(Descriptor(), bytes, count, off_t(offset));
}

std::int64_t OutputFile::Size() const {
    struct stat status;
    return ::fstat(Descriptor(), &status) == 0 ? std::int64_t(status.st_size) : -1;
}

bool OutputFile::Commit() { return Named(true); }

bool OutputFile::CommitName() { return Named(false); }

bool OutputFile::Settle() { return !m_bReplacing || m_file.Settle() || Fail(); }

std::string OutputFile::FolderOf(const std::string& path) {
    const std::filesystem::path name(path);
    return name.has_parent_path() ? name.parent_path().string() : ".";
}

bool OutputFile::SyncFolder(const std::string& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0) return true;
    *error = folder + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
}

bool OutputFile::Named(bool bSyncFolder) {
    if (m_bReplacing) {
        if (!m_file.Close() || !(bSyncFolder ? m_file.Commit() : m_file.Rename())) return Fail();
        if (m_bWatched) SetPartialFile(-1, nullptr);
        ::close(std::exchange(m_folder, -1));
        m_bReplacing = false;
        return true;
    }
    if (m_bOwnsDirect) {
        m_bOwnsDirect = false;
        if (::close(std::exchange(m_direct, -1)) != 0) return Fail();
    }
    return true;
}

void OutputFile::Abandon() {
    if (m_bReplacing) {
        if (m_bWatched) SetPartialFile(-1, nullptr);
        m_file.Discard();
        m_bReplacing = false;
    }
    if (m_folder >= 0) ::close(std::exchange(m_folder, -1));
    if (m_bOwnsDirect) ::close(std::exchange(m_direct, -1));
    m_bOwnsDirect = false;
}

std::string OutputFile::Error() const {
    return m_name + ": " + (m_reason.empty() ? "failed" : m_reason);
}

bool OutputFile::Fail() {
    // errno must still hold the failed call's value here; later failures do not replace the first
    // reason.
    if (m_reason.empty()) m_reason = std::strerror(errno);
    return false;
}
