#include "tools/quil-pack/pack_writer.h"

#include <cstring>
#include <limits>

#include "tools/quil-pack/pack_stream.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordSize = 20;
constexpr std::uint8_t kStored = 0;
constexpr std::uint8_t kPacked = 2;
// The reader keeps positions and file offsets in signed 32-bit numbers and
// the header's count and directory end in signed 16-bit ones.
constexpr std::size_t kMaxFileSize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxDirectoryEnd = std::numeric_limits<std::int16_t>::max();

void SetWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

void SetDoubleWord(std::uint8_t* at, std::uint32_t value) {
    SetWord(at, value & 0xFFFF);
    SetWord(at + 2, value >> 16);
}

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

    std::vector<std::uint8_t> pack(directoryEnd, 0);
    std::memcpy(pack.data(), "pra", 4);
    SetWord(pack.data() + 6, std::uint32_t(entries.size()));
    SetWord(pack.data() + 8, std::uint32_t(directoryEnd));
    std::size_t at = kHeaderSize;
    for (const PackInput& entry : entries) {
        if (entry.bytes.size() > kMaxFileSize || entry.bytes.size() > kMaxLiteralRun) {
            error = entry.name + " is too large for a pack";
            return std::nullopt;
        }
        std::vector<std::uint8_t> stored = PackStream(entry.bytes);
        std::uint8_t method = kPacked;
        if (stored.size() >= entry.bytes.size()) {
            stored = entry.bytes;
            method = kStored;
        }
        if (stored.size() > kMaxFileSize - pack.size()) {
            error = "the entries are too large for one pack";
            return std::nullopt;
        }
        std::uint8_t* record = pack.data() + at;
        record[1] = method;
        SetWord(record + 4, std::uint32_t(entry.name.size() + 1));
        SetDoubleWord(record + 8, std::uint32_t(entry.bytes.size()));
        SetDoubleWord(record + 12, std::uint32_t(stored.size()));
        SetDoubleWord(record + 16, entry.timeStamp);
        std::memcpy(record + kRecordSize, entry.name.data(), entry.name.size());
        at += kRecordSize + entry.name.size() + 1;
        pack.insert(pack.end(), stored.begin(), stored.end());
    }
    return pack;
}
