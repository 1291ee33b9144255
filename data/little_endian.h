// Little-endian numbers in file bytes. Every file format the program and its
// tools read or write (the pack, BMP pictures, BFNT and PSF fonts) stores its
// multi-byte fields this way, whatever the byte order of the machine.
#pragma once

#include <cstdint>
#include <vector>

inline std::uint16_t ReadLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void WriteLe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

inline void WriteLe32(std::uint8_t* p, std::uint32_t value) {
    WriteLe16(p, std::uint16_t(value));
    WriteLe16(p + 2, std::uint16_t(value >> 16));
}

// Appends the number's bytes to out, one by one (GCC 12 takes a small array
// inserted into a growing vector for an overflow in optimised builds).
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    std::uint8_t bytes[2];
    WriteLe16(bytes, value);
    for (const std::uint8_t byte : bytes) out.push_back(byte);
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    WriteLe32(bytes, value);
    for (const std::uint8_t byte : bytes) out.push_back(byte);
}
