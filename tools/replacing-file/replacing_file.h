// A file written under a temporary name in its folder that takes its real
// name only once it is complete, so that a failed write never leaves a
// half-written file under that name nor spoils the file it would replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ReplacingFile(ReplacingFile&& other) noexcept;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    // Closes and removes the temporary file now.
    void Discard();

    // Creates a new temporary file in the open folder (which must stay open
    // until Commit); false when it cannot.
    bool Create(int folder);
    // Appends bytes; false on a write error (a full disk, a size limit).
    bool Write(const std::uint8_t* bytes, std::size_t count);
    // Closes the temporary file; false when `close` reports an error (a
    // write the system had still to make failed). Nothing is synced.
    bool Close();
    // Gives the closed file its name in the folder, replacing what is there
    // (a symbolic link there is replaced itself, never followed).
    bool Commit(const std::string& name);
    bool IsCommitted() const { return m_bCommitted; }

    // The open temporary file, for writers that also seek; -1 once closed.
    int Descriptor() const { return m_fd; }
    // Its name in the folder; empty before Create and after Commit.
    const std::string& TemporaryName() const { return m_temporary; }

private:
    int m_folder = -1;
    int m_fd = -1;
    std::string m_temporary;  // empty until created and once committed
    bool m_bCommitted = false;
};

// Writes all of count bytes to the open file, again after a signal; false
// on a write error, with errno saying why.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count);
