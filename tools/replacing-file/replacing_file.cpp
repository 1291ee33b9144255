#include "tools/replacing-file/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : m_folder(other.m_folder),
      m_fd(std::exchange(other.m_fd, -1)),
      m_temporary(std::exchange(other.m_temporary, {})),
      m_bCommitted(other.m_bCommitted) {}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.empty()) ::unlinkat(m_folder, std::exchange(m_temporary, {}).c_str(), 0);
}

bool ReplacingFile::Create(int folder) {
    m_folder = folder;
    // The program's name, the process id and a counter give a hidden name no
    // other run uses at the same time; O_EXCL refuses anything already
    // there, links included. It is open for reading too: a writer may read
    // back what it wrote (MP4 moving its index to the front).
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = std::string(".") + program_invocation_short_name + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++);
        m_fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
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

bool ReplacingFile::Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

bool ReplacingFile::Commit(const std::string& name) {
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, name.c_str()) != 0) return false;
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
