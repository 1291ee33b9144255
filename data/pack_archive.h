// The reader of the pack file quil.dat: a header, a directory of named
// entries and their stored bytes, each entry held in memory while open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

struct PackHeader {
    std::uint8_t bytes[16];
};

class PackArchive : public CFile {
public:
    PackArchive() = default;
    ~PackArchive() override;

    // Opens the pack (or the one in the parent directory) and reads its
    // directory; 1 on success. A file that is no pack opens with no entries.
    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void SetFilePath(const char* path) override;

    // Index of the opened entry; -1 when missing, already open or unreadable.
    int OpenEntry(const char* name);
    void CloseEntry(int index);
    UINT ReadEntry(int index, void* buffer, UINT count);
    LONG SeekEntry(int index, LONG offset, UINT origin);
    int ReadEntryLine(int index, char* buffer, int bufferSize);
    BOOL GetEntryStatus(int index, CFileStatus& status) const;
    // Read position of an open entry.
    LONG EntryPosition(int index) const;
    int FindEntry(const char* name) const;
    int EntryCount() const;
    bool IsArchiveOpen() const { return m_bOpen != 0; }

private:
    // ... the implementation's entry states and header.
    int m_bOpen = 0;
};

// Rewrites path to name the same file one directory up; false when it cannot.
bool MakeParentPath(std::string& path);

// Expands a storage-method-2 stream into unpackedSize bytes of output; false
// when the stream is damaged (writes past the output or reaches before it).
bool Unpack(const std::uint8_t* packed, std::uint32_t storedSize, std::uint8_t* output,
            std::uint32_t unpackedSize);

extern PackArchive thePackArchive;
