/*
 * Lays out a pack in two passes: the first checks names and adds up the directory's size, the
 * second fills each record in that reserved space and appends the entry's data behind it. No
 * offset is written to a record, so the data must follow in the same order as the records. A
 * failure in either pass returns nothing and leaves the reason in error.
 */
#include "tools/quil-pack/pack_writer.h"

#include <cstring>
#include <limits>

#include "data/little_endian.h"
#include "data/pack_format.h"
#include "tools/quil-pack/pack_stream.h"

using namespace pack_format;

namespace {

// The reader keeps positions and file offsets in signed 32-bit numbers and
// the header's count and directory end in signed 16-bit ones.
constexpr std::size_t kMaxFileSize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxDirectoryEnd = std::numeric_limits<std::int16_t>::max();

}  // namespace

std::optional<std::vector<std::uint8_t>> BuildPack(const std::vector<PackInput>& entries,
                                                   std::string& error) {
    std::size_t directoryEnd = kHeaderSize;
    for (const PackInput& entry : entries) {
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            error = "entry names must be non-empty text";
            return std::nullopt;
        }
        directoryEnd += kRecordSize + entry.name.size() + 1;
    }
    if (directoryEnd > kMaxDirectoryEnd) {
        error = "too many entries or names too long for the pack directory";
        return std::nullopt;
    }

    // The zero fill also supplies the NUL that ends each name, since the name copy below leaves
    // that byte out.
    std::vector<std::uint8_t> pack(directoryEnd, 0);
    std::memcpy(pack.data(), kMagic, sizeof kMagic);
    WriteLe16(pack.data() + kEntryCountAt, std::uint16_t(entries.size()));
    WriteLe16(pack.data() + kDirectoryEndAt, std::uint16_t(directoryEnd));
    std::size_t at = kHeaderSize;
    for (const PackInput& entry : entries) {
        if (entry.bytes.size() > kMaxFileSize || entry.bytes.size() > kMaxLiteralRun) {
            error = entry.name + " is too large for a pack";
            return std::nullopt;
        }
        std::vector<std::uint8_t> stored = PackStream(entry.bytes);
        std::uint8_t method = kPacked;
        // On a tie the plain bytes win, so an empty entry, 0 against 0, is stored unpacked.
        if (stored.size() >= entry.bytes.size()) {
            stored = entry.bytes;
            method = kStored;
        }
        // pack.size() never exceeds kMaxFileSize here, so the subtraction cannot wrap.
        if (stored.size() > kMaxFileSize - pack.size()) {
            error = "the entries are too large for one pack";
            return std::nullopt;
        }
        // Taken afresh for each entry, because the insert below may move the buffer.
        std::uint8_t* record = pack.data() + at;
        record[kMethodAt] = method;
        WriteLe16(record + kNameLengthAt, std::uint16_t(entry.name.size() + 1));
        WriteLe32(record + kUnpackedSizeAt, std::uint32_t(entry.bytes.size()));
        WriteLe32(record + kStoredSizeAt, std::uint32_t(stored.size()));
        WriteLe32(record + kTimeStampAt, entry.timeStamp);
        std::memcpy(record + kRecordSize, entry.name.data(), entry.name.size());
        at += kRecordSize + entry.name.size() + 1;
        pack.insert(pack.end(), stored.begin(), stored.end());
    }
    return pack;
}
