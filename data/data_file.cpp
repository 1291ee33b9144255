/*
 * Reads a named data file from disk or, failing that, from the pack archive, behind one set of
 * file calls. Open settles the source and records it in m_source; the other operations switch on
 * that value and pass the work to CFile or to thePackArchive with m_entry. While nothing is open
 * they return a fixed result, -1 for Seek and 0 for the reads. Close returns the object to that
 * state, so one object can serve several files in turn.
 */
#include "data/data_file.h"

#include <string>

#include "data/pack_archive.h"
#include "data/pack_folders.h"

namespace {

constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kPackEntry = 1;
constexpr std::int32_t kDiskFile = 2;

}  // namespace

DataFile::~DataFile() { Close(); }

LONG DataFile::GetPosition() const {
    switch (m_source) {
        case kPackEntry:
            return thePackArchive.EntryPosition(m_entry);
        case kDiskFile:
            return CFile::GetPosition();
        default:
            return 0;
    }
}

void DataFile::SetFilePath(const char* path) { m_strFileName = path; }

BOOL DataFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    // Whatever the object held is let go first, so that a pack entry is not
    // left marked open with no reader.
    Close();
    const std::string parentName = std::string("..\\") + fileName;
    // Disk wins over the pack: the name as given is tried first, then the same name one folder up.
    if (SearchesCurrentFolder() && (CFile::Open(fileName, openFlags, error) ||
                                    CFile::Open(parentName.c_str(), openFlags, error))) {
        m_source = kDiskFile;
        return TRUE;
    }
    const int found = thePackArchive.FindEntry(fileName);
    // The size is checked before OpenEntry, so an entry that is too large is refused without being
    // marked open. Files on disk do not pass this limit.
    if (found < 0 || thePackArchive.EntryRecord(found).UnpackedSize() > kMaxDataFileBytes)
        return FALSE;
    const int entry = thePackArchive.OpenEntry(fileName);
    if (entry < 0) return FALSE;
    m_entry = entry;
    m_source = kPackEntry;
    return TRUE;
}

LONG DataFile::Seek(LONG offset, UINT from) {
    switch (m_source) {
        case kPackEntry:
            return thePackArchive.SeekEntry(m_entry, offset, from);
        case kDiskFile:
            return CFile::Seek(offset, from);
        default:
            return -1;
    }
}

UINT DataFile::Read(void* buffer, UINT count) {
    switch (m_source) {
        case kPackEntry:
            return thePackArchive.ReadEntry(m_entry, buffer, count);
        case kDiskFile:
            return CFile::Read(buffer, count);
        default:
            return 0;
    }
}

void DataFile::Close() {
    if (m_source == kPackEntry) thePackArchive.CloseEntry(m_entry);
    if (m_source == kDiskFile) CFile::Close();
    m_source = kClosed;
    // A byte held back from this file must not appear in the next one.
    m_pushback = -1;
}

// Returns the characters stored plus one for the terminator, so an empty line gives 1 and only 0
// means no line. With bufferSize 5, "abcdef" gives "abcd" and 5, and the next call continues at
// "ef".
int DataFile::ReadString(char* buffer, int bufferSize) {
    switch (m_source) {
        case kPackEntry:
            return thePackArchive.ReadEntryLine(m_entry, buffer, bufferSize);
        case kDiskFile:
            break;
        default:
            return 0;
    }
    if (bufferSize <= 0) return 0;
    int counter = 1;
    while (counter < bufferSize) {
        unsigned char byte;
        if (m_pushback != -1) {
            byte = static_cast<unsigned char>(m_pushback);
            m_pushback = -1;
        } else if (CFile::Read(&byte, 1) != 1) {
            // A last line without a line end is still returned.
            if (counter == 1) return 0;
            break;
        }
        if (byte == 0 || byte == '\n') break;
        if (byte == '\r') {
            unsigned char next;
            // CR LF counts as one line end. After a lone CR the byte already read starts the next
            // line: "ab\rcd" gives "ab", then "cd".
            if (CFile::Read(&next, 1) == 1 && next != '\n') m_pushback = next;
            break;
        }
        buffer[counter - 1] = char(byte);
        ++counter;
    }
    buffer[counter - 1] = '\0';
    return counter;
}

BOOL DataFile::GetStatus(CFileStatus& status) const {
    switch (m_source) {
        case kPackEntry:
            return thePackArchive.GetEntryStatus(m_entry, status);
        case kDiskFile:
            return CFile::GetStatus(status);
        default:
            return 0;
    }
}
