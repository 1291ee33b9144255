// Pack files written byte by byte in the tests, independently of the pack
// writer tool, so the reader is checked against the file layout itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/little_endian.h"

namespace test_pack {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline void PutWord(Bytes& out, std::size_t at, std::uint32_t value) {
    WriteLe16(out.data() + at, std::uint16_t(value));
}

inline void PutDoubleWord(Bytes& out, std::size_t at, std::uint32_t value) {
    WriteLe32(out.data() + at, value);
}

struct Entry {
    std::string name;
    Bytes stored;                // the bytes in the data area
    std::uint8_t method = 0;     // 2 packed, else stored as is
    std::int64_t unpacked = -1;  // -1: the stored size
    std::uint32_t timeStamp = 0;
};

// File offsets of the fields of a built pack, for tests that damage one.
struct Layout {
    std::vector<std::size_t> records;  // offset of each directory record
    std::vector<std::size_t> data;     // offset of each entry's stored bytes
};

inline Bytes Build(const std::vector<Entry>& entries, Layout* layout = nullptr) {
    Bytes pack(16, 0);
    std::memcpy(pack.data(), "pra", 4);
    std::size_t directoryEnd = 16;
    for (const Entry& entry : entries) directoryEnd += 20 + entry.name.size() + 1;
    PutWord(pack, 6, std::uint32_t(entries.size()));
    PutWord(pack, 8, std::uint32_t(directoryEnd));
    for (const Entry& entry : entries) {
        const std::size_t at = pack.size();
        if (layout) layout->records.push_back(at);
        pack.resize(at + 20 + entry.name.size() + 1, 0);
        pack[at + 1] = entry.method;
        PutWord(pack, at + 4, std::uint32_t(entry.name.size() + 1));
        PutDoubleWord(pack, at + 8,
                      std::uint32_t(entry.unpacked < 0 ? entry.stored.size() : entry.unpacked));
        PutDoubleWord(pack, at + 12, std::uint32_t(entry.stored.size()));
        PutDoubleWord(pack, at + 16, entry.timeStamp);
        std::memcpy(pack.data() + at + 20, entry.name.data(), entry.name.size());
    }
    for (const Entry& entry : entries) {
        if (layout) layout->data.push_back(pack.size());
        pack.insert(pack.end(), entry.stored.begin(), entry.stored.end());
    }
    return pack;
}

// A method-2 stream of one literal run in the header form its length needs.
inline Bytes LiteralStream(const Bytes& bytes) {
    const std::size_t n = bytes.size();
    Bytes out;
    if (n <= 127) {
        out.push_back(std::uint8_t(n << 1));
    } else if (n <= 16510) {
        out.resize(2);
        PutWord(out, 0, std::uint32_t((n - 127) << 2 | 1));
    } else {
        out.resize(4);
        PutDoubleWord(out, 0, std::uint32_t((n - 16510) << 2 | 3));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// A method-2 stream that unpacks to n (at least 5) copies of one byte: a
// literal run of one, then back-references of up to 131 at distance 1, each
// after an empty literal run.
inline Bytes RepeatStream(std::uint8_t byte, std::size_t n) {
    Bytes out = {2, byte};
    for (std::size_t left = n - 1; left > 0;) {
        // The last back-reference must keep at least 4 bytes for itself.
        std::size_t length = std::min<std::size_t>(left, 131);
        if (left > 131 && left - 131 < 4) length = 127;
        const std::uint32_t word = std::uint32_t((length - 4) << 9 | 1);
        out.insert(out.end(), {std::uint8_t(word), std::uint8_t(word >> 8)});
        left -= length;
        if (left > 0) out.push_back(0);
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Changes the current directory for the life of the object.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& directory)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(m_previous); }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace test_pack
