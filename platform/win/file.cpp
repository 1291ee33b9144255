#include "platform/win/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The C library's open flags that differ between systems: POSIX's file is
// closed on exec and opened without blocking (see Open); the Windows C
// run-time's file is binary (its default is text, which would change the
// bytes read) and not inherited by child processes, and has no FIFOs to
// block on.
#ifdef _WIN32
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
int LinkStatus(const char* path, struct stat* info) { return stat(path, info); }
void StopNonBlocking(int) {}
#else
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;
int LinkStatus(const char* path, struct stat* info) { return lstat(path, info); }
void StopNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK); }
#endif

// Windows accepts both slashes as separators.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& path) {
    struct stat info;
    return LinkStatus(path.c_str(), &info) == 0;
}

// The entry of directory that names component: the same spelling if it
// exists, else the first entry equal to it without regard to case in the
// order the directory lists them, else the component unchanged.
std::string MatchComponent(const std::string& directory, const std::string& component) {
    // opendir needs a real name, so an empty directory is listed as "."; the prefix stays empty so
    // that relative paths gain no "./".
    const std::string base = directory.empty() ? "." : directory;
    const std::string prefix =
        directory.empty() || directory.back() == '/' ? directory : directory + "/";
    // The exact spelling is tried first, which saves listing the directory and decides between
    // names that differ only in case.
    if (component == "." || component == ".." || Exists(prefix + component)) return component;
    DIR* listing = opendir(base.c_str());
    if (!listing) return component;
    std::string match = component;
    while (const dirent* entry = readdir(listing)) {
        if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            match = entry->d_name;
            break;
        }
    }
    closedir(listing);
    return match;
}

int ExceptionCause(int osError) {
    switch (osError) {
        case ENOENT:
            return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return CFileException::badPath;
        case EMFILE:
        case ENFILE:
            return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
            return CFileException::accessDenied;
        default:
            return CFileException::genericException;
    }
}

// Caps values above LONG's range at its maximum, so that a huge file does not turn up with a
// wrapped, possibly negative size.
LONG ClampToLong(off_t value) {
    return LONG(std::min<off_t>(value, std::numeric_limits<LONG>::max()));
}

}  // namespace

std::string ResolveWindowsPath(const std::string& windowsPath) {
    std::string resolved;
    std::size_t start = 0;
    if (!windowsPath.empty() && IsSeparator(windowsPath[0])) {
        resolved += '/';
        start = 1;
    }
    // With <=, a start equal to the size gives one last empty component, which is skipped, as are
    // those from doubled or trailing separators. "DAT\FONT8.BMP" yields "DAT" (0 to 3), then
    // "FONT8.BMP" from 4.
    while (start <= windowsPath.size()) {
        const std::size_t stop =
            std::find_if(windowsPath.begin() + start, windowsPath.end(), IsSeparator) -
            windowsPath.begin();
        const std::string component = windowsPath.substr(start, stop - start);
        if (!component.empty()) {
            // The lookup runs in the path resolved so far, so each component is searched for in
            // the directory actually matched before it.
            const std::string match = MatchComponent(resolved, component);
            if (!resolved.empty() && resolved.back() != '/') resolved += '/';
            resolved += match;
        }
        start = stop + 1;
    }
    return resolved;
}

CFile::~CFile() { CFile::Close(); }

LONG CFile::GetPosition() const {
    if (m_fd < 0) return -1;
    const off_t position = lseek(m_fd, 0, SEEK_CUR);
    return position < 0 ? -1 : ClampToLong(position);
}

void CFile::SetFilePath(const char* path) { m_strFileName = path; }

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    CFile::Close();
    int flags = kOpenFlags;
    switch (openFlags & 3) {
        case modeWrite:
            flags |= O_WRONLY;
            break;
        case modeReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    // The C library has no share modes: the share flags, like text and
    // binary mode, change nothing here. Opened without blocking where there
    // are FIFOs, so that one or a device in a file's place cannot hold the
    // program up; only regular files are kept.
    const std::string path = ResolveWindowsPath(fileName);
    int fd = -1;
    if (!path.empty()) {
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd >= 0) {
        struct stat info;
        // A directory, a FIFO or a device opens under POSIX but is no file to
        // read as one.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EACCES;
        } else {
            StopNonBlocking(fd);
        }
    } else if (path.empty()) {
        errno = ENOENT;
    }
    if (fd < 0) {
        if (error) {
            error->m_lOsError = errno;
            error->m_cause = ExceptionCause(errno);
        }
        return FALSE;
    }
    m_fd = fd;
    m_strFileName = fileName;
    return TRUE;
}

LONG CFile::Seek(LONG offset, UINT from) {
    if (m_fd < 0) return -1;
    int whence;
    switch (from) {
        case begin:
            whence = SEEK_SET;
            break;
        case current:
            whence = SEEK_CUR;
            break;
        case end:
            whence = SEEK_END;
            break;
        default:
            return -1;
    }
    const off_t position = lseek(m_fd, offset, whence);
    // A position that LONG cannot hold counts as a failure here, while GetPosition caps it.
    if (position < 0 || position > std::numeric_limits<LONG>::max()) return -1;
    return LONG(position);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0) return 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    UINT total = 0;
    // One read may deliver fewer bytes than asked, so the loop goes on until count is reached, the
    // file ends or an error occurs. An error returns the bytes read so far, just as the end of the
    // file does.
    while (total < count) {
        const ssize_t n = ::read(m_fd, bytes + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += UINT(n);
    }
    return total;
}

// May be called repeatedly: m_fd becomes -1, so the descriptor is closed only once. The name goes
// too, including one stored by SetFilePath.
void CFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_strFileName.clear();
}

BOOL CFile::GetStatus(CFileStatus& status) const {
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0) return FALSE;
    status.m_ctime = info.st_ctime;
    status.m_mtime = info.st_mtime;
    status.m_atime = info.st_atime;
    status.m_size = ClampToLong(info.st_size);
    // Looks only at the owner's write permission, not at whether this process may write.
    status.m_attribute = (info.st_mode & S_IWUSR) ? CFileStatus::normal : CFileStatus::readOnly;
    // Longer names are cut to kMaxPath - 1 characters, 259, which leaves room for the terminator.
    const std::size_t length = std::min<std::size_t>(m_strFileName.size(), kMaxPath - 1);
    std::memcpy(status.m_szFullName, m_strFileName.data(), length);
    status.m_szFullName[length] = '\0';
    return TRUE;
}
