// The layout of a BFNT font file, shared by its reader and its writer: a
// 32-byte header, an extension block, a palette when the header says so,
// then the glyphs. All multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bfnt_format {

// The header: the name "BFNT", the format byte, the glyph size, the first
// and last character codes (all unsigned 16-bit) and the size of the
// extension block that follows the header. The bytes between are not read.
constexpr char kMagic[4] = {'B', 'F', 'N', 'T'};
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFormatAt = 5;
constexpr std::size_t kGlyphWidthAt = 8;
constexpr std::size_t kGlyphHeightAt = 10;
constexpr std::size_t kFirstCodeAt = 12;
constexpr std::size_t kLastCodeAt = 14;
constexpr std::size_t kExtraSizeAt = 28;

// The format byte: bit 7 set when a palette of 256 colours (768 bytes, each
// colour blue, red, green) follows the extension block; bits 0-6 the pixel
// depth code, 7 for one byte a pixel.
constexpr std::uint8_t kHasPalette = 0x80;
constexpr std::uint8_t kDepthMask = 0x7F;
constexpr std::uint8_t kDepth8Bits = 7;
constexpr std::size_t kPaletteSize = 768;

}  // namespace bfnt_format
