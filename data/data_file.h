// A data file read from disk (the current directory, then its parent) or,
// failing that, from an entry of the pack.
#pragma once

#include <cstdint>

#include "platform/win/file.h"

// The most bytes a pack entry may claim to be opened as a data file. A pack
// entry is unpacked into memory whole when it is opened, and no reader of the
// program uses more than the largest picture or font (16 MiB and a few KiB of
// headers), so a larger claim, such as a small packed stream that would
// expand to gigabytes, counts as a damaged entry.
constexpr std::uint32_t kMaxDataFileBytes = 32 * 1024 * 1024;

class DataFile : public CFile {
public:
    DataFile() = default;
    ~DataFile() override;

    LONG GetPosition() const override;
    void SetFilePath(const char* path) override;
    // Closes what the object held, then looks on disk, in the parent
    // directory and in the pack (entries of at most `kMaxDataFileBytes`); 1
    // when found, 0 leaves the object closed.
    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    // New position; -1 when closed.
    LONG Seek(LONG offset, UINT from) override;
    UINT Read(void* buffer, UINT count) override;
    void Close() override;
    // One line without its end; characters stored plus one, 0 at the end.
    virtual int ReadString(char* buffer, int bufferSize);
    BOOL GetStatus(CFileStatus& status) const override;

    std::int32_t m_source = 0;  // 0 closed, 1 pack entry, 2 disk file
    std::int32_t m_entry = 0;
    std::int32_t m_pushback = -1;
};
