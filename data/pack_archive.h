// The reader of the pack file quil.dat: a header, a directory of named
// entries and their stored bytes, each entry held in memory while open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/pack_format.h"
#include "data/unpack.h"
#include "platform/win/file.h"

// The 16-byte file header, little-endian: magic "pra" and a zero at 0, the
// entry count (signed 16-bit) at 6 and the directory end (signed 16-bit, the
// file offset of the first stored byte) at 8.
struct PackHeader {
    std::uint8_t bytes[pack_format::kHeaderSize];

    std::int16_t EntryCount() const;
    std::int16_t DirectoryEnd() const;
};

// The 20-byte directory record that precedes each entry's name, little-endian:
// storage method at 1, name length (signed 16-bit, counting the terminating
// zero) at 4, unpacked size at 8, stored size at 12, time stamp (seconds
// since 1970) at 16.
struct PackEntry {
    static constexpr std::uint8_t kPacked = pack_format::kPacked;  // any other: stored as is

    std::uint8_t bytes[pack_format::kRecordSize];

    std::uint8_t Method() const { return bytes[pack_format::kMethodAt]; }
    std::int16_t NameLength() const;
    std::uint32_t UnpackedSize() const;
    std::uint32_t StoredSize() const;
    std::uint32_t TimeStamp() const;
};

class PackArchive : public CFile {
public:
    PackArchive() = default;
    ~PackArchive() override;

    // Opens the pack (or the one in the parent directory, or an installed
    // one: `InstalledPackFolders`) and reads its directory; 1 on success. A file that is no pack
    // opens with no entries.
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
    // The directory record and name of an entry, for tools that list packs.
    const PackEntry& EntryRecord(int index) const { return m_entries[index].record; }
    const std::string& EntryName(int index) const { return m_entries[index].name; }
    // Hands an entry's unpacked bytes to write in pieces, whether it is open
    // or not, holding at most its stored bytes in memory; for tools that
    // list and extract packs. False when the entry is damaged or write
    // refused a piece.
    bool StreamEntry(int index, const ByteSink& write);

private:
    struct EntryState {
        PackEntry record;
        std::int64_t dataOffset = 0;  // in the pack file
        std::int32_t position = 0;    // bytes from the start of the entry
        std::string name;
        int open = 0;
        // The entry's unpacked bytes while it is open.
        std::unique_ptr<std::uint8_t[]> bytes;
    };

    bool OpenPackFile(const char* fileName, UINT openFlags, CFileException* error);
    void ReadDirectory();
    void ClearHeader();
    bool LoadEntry(EntryState& entry);
    bool IsBacked(const EntryState& entry) const;
    bool IsValid(int index) const { return index >= 0 && index < int(m_entries.size()); }

    int m_bOpen = 0;
    UINT m_nOpenFlags = 0;
    std::string m_strPath;
    PackHeader m_header = {};
    std::int64_t m_fileSize = 0;  // bytes, measured when the directory is read
    std::vector<EntryState> m_entries;
};

// Rewrites path to name the same file one directory up; false when it cannot.
bool MakeParentPath(std::string& path);

extern PackArchive thePackArchive;
