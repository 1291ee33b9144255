// Builders of small 8-bit BMP and BFNT files, so reader tests can start from a
// good file and change one field.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/little_endian.h"

namespace image_files {

inline void PutLe16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    WriteLe16(bytes.data() + at, std::uint16_t(value));
}

inline void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    WriteLe32(bytes.data() + at, value);
}

// A 256-entry colour list of (red, green, blue).
using Colours = std::array<std::array<std::uint8_t, 3>, 256>;

// The Windows default palette's first seven static colours, then a ramp.
inline Colours StaticColours() {
    Colours colours{};
    const std::uint8_t first[7][3] = {{0, 0, 0},   {128, 0, 0},   {0, 128, 0},  {128, 128, 0},
                                      {0, 0, 128}, {128, 0, 128}, {0, 128, 128}};
    for (int i = 0; i < 256; ++i)
        colours[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3)};
    for (int i = 0; i < 7; ++i) colours[i] = {first[i][0], first[i][1], first[i][2]};
    return colours;
}

// Colours that do not begin with the static ones.
inline Colours PlainColours() {
    Colours colours{};
    for (int i = 0; i < 256; ++i)
        colours[i] = {std::uint8_t(i), std::uint8_t(i ^ 0x55), std::uint8_t(255 - i)};
    return colours;
}

// Offsets of BMP fields that tests change.
constexpr std::size_t kBmpFileSize = 2;
constexpr std::size_t kBmpPixelOffset = 10;
constexpr std::size_t kBmpWidth = 14 + 4;
constexpr std::size_t kBmpHeight = 14 + 8;
constexpr std::size_t kBmpBitCount = 14 + 14;
constexpr std::size_t kBmpCompression = 14 + 16;
constexpr std::size_t kBmpHeadersSize = 14 + 40 + 1024;

// An uncompressed 8-bit BMP of width x height, rows given top row first
// (width bytes each); the file stores them bottom row first, padded to 4.
inline std::vector<std::uint8_t> MakeBmp(int width, int height,
                                         const std::vector<std::uint8_t>& topDownPixels,
                                         const Colours& colours = StaticColours()) {
    const int stride = (width + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(kBmpHeadersSize + std::size_t(stride) * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, kBmpFileSize, std::uint32_t(bytes.size()));
    PutLe32(bytes, kBmpPixelOffset, kBmpHeadersSize);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, kBmpWidth, std::uint32_t(width));
    PutLe32(bytes, kBmpHeight, std::uint32_t(height));
    PutLe16(bytes, 14 + 12, 1);
    PutLe16(bytes, kBmpBitCount, 8);
    PutLe32(bytes, 14 + 32, 256);
    for (int i = 0; i < 256; ++i) {
        bytes[54 + 4 * i] = colours[i][2];
        bytes[54 + 4 * i + 1] = colours[i][1];
        bytes[54 + 4 * i + 2] = colours[i][0];
    }
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            bytes[kBmpHeadersSize + std::size_t(height - 1 - row) * stride + x] =
                topDownPixels[std::size_t(row) * width + x];
    return bytes;
}

// Offsets of BFNT fields that tests change.
constexpr std::size_t kBfntFormat = 5;
constexpr std::size_t kBfntFirstCode = 12;
constexpr std::size_t kBfntLastCode = 14;
constexpr std::size_t kBfntExtraSize = 28;

// A BFNT font of glyphs width x height for codes first..last, with an
// extension block of `extraSize` bytes and, when colours is given, a palette
// stored as (blue, red, green) triples.
inline std::vector<std::uint8_t> MakeBfnt(int width, int height, int first, int last,
                                          const std::vector<std::uint8_t>& glyphs,
                                          int extraSize = 0, const Colours* colours = nullptr) {
    std::vector<std::uint8_t> bytes(32, 0);
    bytes[0] = 'B';
    bytes[1] = 'F';
    bytes[2] = 'N';
    bytes[3] = 'T';
    bytes[kBfntFormat] = std::uint8_t(7 | (colours ? 0x80 : 0));
    PutLe16(bytes, 8, std::uint32_t(width));
    PutLe16(bytes, 10, std::uint32_t(height));
    PutLe16(bytes, kBfntFirstCode, std::uint32_t(first));
    PutLe16(bytes, kBfntLastCode, std::uint32_t(last));
    PutLe16(bytes, kBfntExtraSize, std::uint32_t(extraSize));
    for (int i = 0; i < extraSize; ++i) bytes.push_back(std::uint8_t(0xA0 + i));
    if (colours)
        for (const auto& c : *colours) bytes.insert(bytes.end(), {c[2], c[0], c[1]});
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    return bytes;
}

}  // namespace image_files
