/*
 * Finds and opens the pack file, turns its directory into a table of entries, and serves each
 * entry as a small read-only file of its own. Open calls OpenPackFile for the path and
 * ReadDirectory for the table; from then on callers hold an entry by its index. OpenEntry has
 * LoadEntry bring the whole entry into memory, and ReadEntry, SeekEntry and ReadEntryLine then
 * share that buffer and one read position. StreamEntry goes back to the file instead and leaves
 * that state alone. Close drops the table, so an index means nothing after it or after another
 * Open.
 */
#include "data/pack_archive.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "data/global_order.h"
#include "data/little_endian.h"
#include "data/pack_folders.h"

// Carries the highest of the order numbers, so it is constructed after the globals that use the
// lower ones and destroyed before them: their constructors and destructors must not use it.
PackArchive thePackArchive GLOBAL_ORDER(QUIL_GLOBAL_ORDER_PACK_ARCHIVE);

namespace {

using namespace pack_format;

// Takes 64 bits so that a position plus an offset is still exact here, before it is cut to what
// LONG can hold.
LONG ClampPosition(std::int64_t position) {
    return LONG(std::clamp<std::int64_t>(position, 0, std::numeric_limits<LONG>::max()));
}

}  // namespace

// The sign matters: a stored count of 0x8000 or more comes out negative, and ReadDirectory then
// makes no entries.
std::int16_t PackHeader::EntryCount() const {
    return std::int16_t(ReadLe16(bytes + kEntryCountAt));
}
// Being signed, it limits header and directory together to 32767 bytes; a negative value fails the
// length check in ReadDirectory.
std::int16_t PackHeader::DirectoryEnd() const {
    return std::int16_t(ReadLe16(bytes + kDirectoryEndAt));
}

std::int16_t PackEntry::NameLength() const { return std::int16_t(ReadLe16(bytes + kNameLengthAt)); }
std::uint32_t PackEntry::UnpackedSize() const { return ReadLe32(bytes + kUnpackedSizeAt); }
std::uint32_t PackEntry::StoredSize() const { return ReadLe32(bytes + kStoredSizeAt); }
std::uint32_t PackEntry::TimeStamp() const { return ReadLe32(bytes + kTimeStampAt); }

// Only a backslash counts as a separator. "quil.dat" becomes "..\quil.dat" and "a\b\quil.dat"
// becomes "a\quil.dat"; "a\quil.dat" is refused and left unchanged, as no separator precedes its
// folder.
bool MakeParentPath(std::string& path) {
    const std::size_t lastSlash = path.rfind('\\');
    if (lastSlash == std::string::npos) {
        path = "..\\" + path;
        return true;
    }
    const std::string directory = path.substr(0, lastSlash);
    const std::size_t parentSlash = directory.rfind('\\');
    if (parentSlash == std::string::npos) return false;
    path = directory.substr(0, parentSlash + 1) + path.substr(lastSlash + 1);
    return true;
}

PackArchive::~PackArchive() { Close(); }

BOOL PackArchive::Open(const char* fileName, UINT openFlags, CFileException* error) {
    Close();
    if (!OpenPackFile(fileName, openFlags, error)) return FALSE;
    ReadDirectory();
    // ReadDirectory may have zeroed the header, so the magic is put back: the object then holds a
    // valid empty pack and Open still succeeds.
    std::memcpy(m_header.bytes, kMagic, sizeof kMagic);
    m_header.bytes[4] = 1;
    // With no entries the directory is empty, so it ends where the header does, at 16.
    if (m_header.EntryCount() == 0)
        WriteLe16(m_header.bytes + kDirectoryEndAt, std::uint16_t(kHeaderSize));
    m_nOpenFlags = openFlags;
    m_bOpen = 1;
    return TRUE;
}

// m_strPath is rewritten before each new place is tried, so on success it names the file that was
// opened.
bool PackArchive::OpenPackFile(const char* fileName, UINT openFlags, CFileException* error) {
    m_strPath = fileName;
    if (SearchesCurrentFolder()) {
        if (CFile::Open(m_strPath.c_str(), openFlags, error)) return true;
        const bool writing = (openFlags & 3) == modeWrite || (openFlags & 3) == modeReadWrite;
        // Creation comes before the parent directory is tried, so a pack opened for writing is
        // made in the current folder even if the parent has one.
        if (writing && CFile::Open(m_strPath.c_str(), openFlags | modeCreate, error)) return true;
        if (MakeParentPath(m_strPath) && CFile::Open(m_strPath.c_str(), openFlags, error))
            return true;
    }
    // Then where an installed program keeps its data.
    for (const std::string& folder : InstalledPackFolders()) {
        m_strPath = folder + '/' + fileName;
        if (CFile::Open(m_strPath.c_str(), openFlags, error)) return true;
    }
    return false;
}

void PackArchive::ClearHeader() { m_header = {}; }

// Expects the file position at the start, as it is just after opening. The result is all or
// nothing: on failure the header is zeroed and no entries remain.
void PackArchive::ReadDirectory() {
    if (CFile::Read(m_header.bytes, kHeaderSize) != UINT(kHeaderSize) ||
        std::memcmp(m_header.bytes, kMagic, sizeof kMagic) != 0) {
        ClearHeader();
        return;
    }
    const int count = m_header.EntryCount();
    if (count <= 0) return;
    CFileStatus status;
    // An unknown size counts as 0, which makes IsBacked refuse the entries later.
    m_fileSize = CFile::GetStatus(status) ? status.m_size : 0;
    // A directory too short for the records it counts (each a record and at
    // least a one-byte name) marks a damaged pack; it is refused before the
    // entry array is made, so a bare header cannot claim 32767 entries.
    const int directoryEnd = m_header.DirectoryEnd();
    // Two entries, for example, need at least 16 + 2 * 21 = 58. The check also keeps the
    // subtraction that sizes the directory buffer below from going negative.
    if (directoryEnd < int(kHeaderSize + count * (kRecordSize + 1))) {
        ClearHeader();
        return;
    }
    m_entries.resize(count);
    std::vector<std::uint8_t> directory(directoryEnd - kHeaderSize);
    if (CFile::Read(directory.data(), UINT(directory.size())) != directory.size()) {
        ClearHeader();
        m_entries.clear();
        return;
    }
    std::size_t at = 0;
    // The file stores no offsets: entry data lies back to back in directory order, so each offset
    // is the sum of the stored sizes before it. With a directory end of 100 and stored sizes 30
    // and 50, the entries start at 100 and 130.
    std::int64_t dataOffset = directoryEnd;
    for (EntryState& entry : m_entries) {
        // Records and names must lie inside the directory, and each name must
        // end with its zero within its length.
        bool intact = directory.size() - at >= kRecordSize;
        if (intact) {
            std::memcpy(entry.record.bytes, directory.data() + at, kRecordSize);
            at += kRecordSize;
            const int nameLength = entry.record.NameLength();
            intact = nameLength > 0 && directory.size() - at >= std::size_t(nameLength) &&
                     std::memchr(directory.data() + at, 0, nameLength);
            if (intact) {
                // The name stops at its first zero, but the step below skips the full stated
                // length, so the next record is found even if bytes follow that zero.
                entry.name = reinterpret_cast<const char*>(directory.data() + at);
                at += nameLength;
            }
        }
        // One bad record discards the entries already read too.
        if (!intact) {
            ClearHeader();
            m_entries.clear();
            return;
        }
        entry.dataOffset = dataOffset;
        entry.position = 0;
        entry.open = 0;
        dataOffset += entry.record.StoredSize();
    }
}

int PackArchive::EntryCount() const { return int(m_entries.size()); }

// Ignores case and takes the first match, so a later entry of the same name cannot be reached by
// name.
int PackArchive::FindEntry(const char* name) const {
    if (!name) return -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (strcasecmp(name, m_entries[i].name.c_str()) == 0) return int(i);
    return -1;
}

// An entry has one buffer and one position, so it can have only one user at a time; a second open
// fails until CloseEntry.
int PackArchive::OpenEntry(const char* name) {
    const int index = FindEntry(name);
    if (index < 0) return -1;
    EntryState& entry = m_entries[index];
    if (entry.open) return -1;
    // An entry that memory cannot hold fails to open like a damaged one.
    bool loaded = false;
    try {
        loaded = LoadEntry(entry);
    } catch (const std::bad_alloc&) {
    }
    if (!loaded) {
        entry.bytes.reset();
        return -1;
    }
    entry.open = 1;
    return index;
}

// Leaves entry.bytes empty on failure. A packed entry needs its stored and unpacked bytes in
// memory together until the expansion ends.
bool PackArchive::LoadEntry(EntryState& entry) {
    entry.bytes.reset();
    const std::uint32_t storedSize = entry.record.StoredSize();
    const std::uint32_t unpackedSize = entry.record.UnpackedSize();
    const bool packed = entry.record.Method() == kPacked;
    if (!IsBacked(entry)) return false;
    // Uninitialised: the read fills every byte.
    std::unique_ptr<std::uint8_t[]> stored(new std::uint8_t[storedSize]);
    entry.position = 0;
    // An offset too large for LONG can never equal the LONG that Seek returns, so such an entry is
    // refused here.
    if (CFile::Seek(LONG(entry.dataOffset), begin) != entry.dataOffset ||
        CFile::Read(stored.get(), storedSize) != storedSize)
        return false;
    if (!packed) {
        entry.bytes = std::move(stored);
        return true;
    }
    // Uninitialised: the expansion writes every byte, zeros after a stream
    // that ends early.
    std::unique_ptr<std::uint8_t[]> unpacked(new std::uint8_t[unpackedSize]);
    if (!Unpack(stored.get(), storedSize, unpacked.get(), unpackedSize)) return false;
    entry.bytes = std::move(unpacked);
    return true;
}

// Sizes the file cannot back, and stored sizes beyond what the unpacked
// size can need, mark a damaged entry; they are refused before anything is
// allocated or read.
bool PackArchive::IsBacked(const EntryState& entry) const {
    const std::uint32_t storedSize = entry.record.StoredSize();
    const std::uint32_t unpackedSize = entry.record.UnpackedSize();
    // The offset is 64-bit, so the sum cannot wrap round and pass.
    if (entry.dataOffset + storedSize > m_fileSize) return false;
    // For a packed entry, 300 stored bytes may claim at most 300 * 131 / 3 = 13100 unpacked ones,
    // and 1000 unpacked bytes may take at most 1004 stored ones.
    return entry.record.Method() == kPacked ? unpackedSize <= MaxUnpackedSize(storedSize) &&
                                                  storedSize <= MaxStoredSize(unpackedSize)
                                            : unpackedSize == storedSize;
}

// Write may already have received pieces when this returns false. Unlike OpenEntry, it lets a
// failed allocation through as an exception.
bool PackArchive::StreamEntry(int index, const ByteSink& write) {
    if (!IsValid(index) || !IsBacked(m_entries[index])) return false;
    const EntryState& entry = m_entries[index];
    if (CFile::Seek(LONG(entry.dataOffset), begin) != entry.dataOffset) return false;
    const std::uint32_t storedSize = entry.record.StoredSize();
    if (entry.record.Method() == kPacked) {
        std::unique_ptr<std::uint8_t[]> stored(new std::uint8_t[storedSize]);
        return CFile::Read(stored.get(), storedSize) == storedSize &&
               UnpackTo(stored.get(), storedSize, entry.record.UnpackedSize(), write);
    }
    // Entries stored as is are handed on in pieces as large as unpacked ones.
    std::vector<std::uint8_t> piece(kUnpackPiece);
    // 150000 bytes go out as 65536, 65536 and 18928. Each read continues from the file position,
    // so write must not open or stream another entry meanwhile.
    for (std::uint32_t left = entry.record.UnpackedSize(); left > 0;) {
        const UINT count = UINT(std::min<std::size_t>(left, piece.size()));
        if (CFile::Read(piece.data(), count) != count || !write(piece.data(), count)) return false;
        left -= count;
    }
    return true;
}

void PackArchive::CloseEntry(int index) {
    if (!IsValid(index)) return;
    m_entries[index].bytes.reset();
    m_entries[index].open = 0;
}

// Reads less than asked near the end: at position 8 of 10 bytes, a request for 5 yields 2. A
// closed entry yields 0, as does a position at or past the end.
UINT PackArchive::ReadEntry(int index, void* buffer, UINT count) {
    if (!IsValid(index) || !m_entries[index].bytes) return 0;
    EntryState& entry = m_entries[index];
    const std::int64_t size = entry.record.UnpackedSize();
    if (entry.position >= size) return 0;
    const UINT n = UINT(std::min<std::int64_t>(count, size - entry.position));
    std::memcpy(buffer, entry.bytes.get() + entry.position, n);
    entry.position += LONG(n);
    return n;
}

// Works on a closed entry too, though LoadEntry resets the position. A target before the start
// becomes 0, one past the end is kept, and an unknown origin changes nothing.
LONG PackArchive::SeekEntry(int index, LONG offset, UINT origin) {
    if (!IsValid(index)) return -1;
    EntryState& entry = m_entries[index];
    std::int64_t position = entry.position;
    switch (origin) {
        case begin:
            position = offset;
            break;
        case current:
            position += offset;
            break;
        case end:
            position = std::int64_t(entry.record.UnpackedSize()) + offset;
            break;
        default:
            break;
    }
    entry.position = ClampPosition(position);
    return entry.position;
}

// An empty line returns 1, which sets it apart from the 0 at the end. From "ab\r\ncd" a large
// buffer gets "ab" and 3, then "cd" and 3, then 0. A full buffer leaves the rest, line end
// included, for the next call: with 3 bytes, "ab\n" gives "ab", then an empty line.
int PackArchive::ReadEntryLine(int index, char* buffer, int bufferSize) {
    if (!IsValid(index) || !m_entries[index].bytes || bufferSize <= 0) return 0;
    EntryState& entry = m_entries[index];
    const std::int64_t size = entry.record.UnpackedSize();
    // A buffer of one byte reads nothing, so it never meets the end either (as
    // the disk line reader does).
    if (entry.position >= size && bufferSize > 1) return 0;
    int counter = 1;
    while (counter < bufferSize && entry.position < size) {
        const std::uint8_t byte = entry.bytes[entry.position++];
        if (byte == 0 || byte == '\n') break;
        // A lone carriage return ends a line as well; a newline right after it belongs to the same
        // end and is skipped.
        if (byte == '\r') {
            if (entry.position < size && entry.bytes[entry.position] == '\n') ++entry.position;
            break;
        }
        buffer[counter - 1] = char(byte);
        ++counter;
    }
    // The counter never exceeds bufferSize, so the zero always fits.
    buffer[counter - 1] = '\0';
    return counter;
}

// Answers from the directory record alone, so the entry need not be open. The single time stamp
// serves as both creation and modification time.
BOOL PackArchive::GetEntryStatus(int index, CFileStatus& status) const {
    if (!IsValid(index)) return FALSE;
    const EntryState& entry = m_entries[index];
    status.m_ctime = entry.record.TimeStamp();
    status.m_mtime = entry.record.TimeStamp();
    status.m_atime = 0;
    status.m_size = LONG(entry.record.UnpackedSize());
    status.m_attribute = 0;
    // The record holds 259 characters and a zero; longer names are cut.
    const std::size_t length = std::min<std::size_t>(entry.name.size(), kMaxPath - 1);
    std::memcpy(status.m_szFullName, entry.name.data(), length);
    status.m_szFullName[length] = '\0';
    return TRUE;
}

// An invalid index gives 0 here, not the -1 of SeekEntry, so it looks like the start of an entry.
LONG PackArchive::EntryPosition(int index) const {
    return IsValid(index) ? m_entries[index].position : 0;
}

// Can be called with nothing open, as Open does first. Clearing the table also frees the bytes of
// entries still open.
void PackArchive::Close() {
    if (IsOpen()) CFile::Close();
    m_bOpen = 0;
    m_entries.clear();
    ClearHeader();
    m_fileSize = 0;
}

// Changes the name kept by the base class, not m_strPath.
void PackArchive::SetFilePath(const char* path) { m_strFileName = path; }
