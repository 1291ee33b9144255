// Builds little-endian file contents byte by byte.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/little_endian.h"

// Appends everything to one growing vector, so the order of the calls is the layout of the file.
class ByteWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value) { AppendLe16(m_bytes, value); }
    void U32(std::uint32_t value) { AppendLe32(m_bytes, value); }
    void Bytes(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }
    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // Moves the bytes out instead of copying them, so it belongs after the last append.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
