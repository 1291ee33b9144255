// A data file read from disk (the current directory, then its parent) or,
// failing that, from an entry of the pack.
#pragma once

#include <cstdint>

#include "platform/file.h"

class DataFile : public CFile {
public:
    DataFile() = default;
    ~DataFile() override;

    LONG GetPosition() const override;
    void SetFilePath(const char* path) override;
    // Closes what the object held, then looks on disk, in the parent
    // directory and in the pack; 1 when found, 0 leaves the object closed.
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
