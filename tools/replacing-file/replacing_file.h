// A file written under no name or a hidden one in its folder that takes its
// real name only once it is complete and on the disk, so that a failed
// write, a crash or a power loss never leaves a half-written file under
// that name nor spoils the file it replaces.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class ReplacingFile {
public:
    // What makes a file's bytes, or a folder's names, reach the disk: fsync,
    // unless a test watches the calls.
    using SyncCall = int (*)(int fd);

    ReplacingFile() = default;
    explicit ReplacingFile(SyncCall sync) : m_sync(sync) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ReplacingFile(ReplacingFile&& other) noexcept;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    // Closes and removes the temporary file now.
    void Discard();

    // Creates the file that is to replace name in the open folder (which must
    // stay open until Commit); false when it cannot. Where the file system
    // can, the file has no name until Close, so that nothing is left when
    // the process dies; elsewhere it has a hidden name, and this program's
    // hidden files in the folder whose process is gone are removed first.
    bool Create(int folder, const std::string& name);
    // Appends bytes; false on a write error (a full disk, a size limit).
    bool Write(const std::uint8_t* bytes, std::size_t count);
    // Gives the file the mode of the file it replaces (and its owner where
    // the user may) and puts its bytes on the disk, leaving it open (and
    // unnamed where it was); false when they did not reach it, with `errno`
    // saying why.
    bool Settle();
    // Settles the file unless that was done, and closes it; false when it
    // failed.
    bool Close();
    // Gives the closed file its name, replacing what is there (a symbolic
    // link there is replaced itself, never followed), and puts the folder's
    // change on the disk; false when either fails.
    bool Commit();
    // Gives the closed file its name as `Commit` does, but leaves putting
    // the folder's change on the disk to the caller: one sync of the folder
    // for many files.
    bool Rename();
    bool IsCommitted() const { return m_bCommitted; }

    // The open temporary file, for writers that also seek; -1 once closed.
    int Descriptor() const { return m_fd; }
    // Its hidden name in the folder; empty while it has none.
    const std::string& TemporaryName() const { return m_temporary; }

private:
    bool CreateNamed();

    SyncCall m_sync = ::fsync;
    int m_folder = -1;
    int m_fd = -1;
    std::string m_name;       // the name it takes
    std::string m_temporary;  // empty while unnamed and once committed
    bool m_bSettled = false;
    bool m_bCommitted = false;
};

// Writes all of count bytes to the open file, again after a signal; false
// on a write error, with errno saying why.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count);
