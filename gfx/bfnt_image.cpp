#include "gfx/bfnt_image.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "data/little_endian.h"
#include "platform/win/file.h"

namespace {

// Offsets of the header fields used here.
constexpr int kFormat = 5;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 10;
constexpr int kFirstCode = 12;
constexpr int kLastCode = 14;
constexpr int kExtraSize = 28;

constexpr std::uint8_t kHasPalette = 0x80;
constexpr std::uint8_t kDepthMask = 0x7F;
constexpr std::uint8_t kDepth8Bits = 7;
constexpr int kPaletteBytes = 768;

}  // namespace

BfntImage::~BfntImage() = default;

void BfntImage::Clear() {
    Image::Clear();
    extra.reset();
}

int BfntImage::Width() const { return ReadLe16(header + kGlyphWidth); }

int BfntImage::Height() const { return ReadLe16(header + kGlyphHeight); }

int BfntImage::CellCount() const {
    return ReadLe16(header + kLastCode) - ReadLe16(header + kFirstCode) + 1;
}

void BfntImage::SetFlipped(int flag) { FlipCells(flag, Width(), Height(), CellCount()); }

int BfntImage::Load(CFile& file, std::int64_t maxGlyphBytes) {
    Clear();

    // What the file does not hold of its header, extension block, palette
    // and glyphs reads as zeros; a file that delivers nothing therefore fails
    // the name test.
    std::memset(header, 0, sizeof header);
    file.Read(header, sizeof header);
    if (std::memcmp(header, "BFNT", 4) != 0) return 256;
    if ((header[kFormat] & kDepthMask) != kDepth8Bits) return 257;
    // The glyphs become the cells of a font, whose count is a 16-bit field;
    // glyphs or glyph data beyond any use are refused before anything is
    // allocated.
    const int count = CellCount();
    if (count < 1 || count > std::numeric_limits<std::int16_t>::max()) return 266;
    const std::int64_t size = std::int64_t(count) * Height() * Width();
    if (Width() > kMaxGlyphSide || Height() > kMaxGlyphSide || size > maxGlyphBytes) return 264;

    const std::size_t extraSize = ReadLe16(header + kExtraSize);
    if (extraSize != 0) {
        extra.reset(new (std::nothrow) std::uint8_t[extraSize]());
        if (!extra) return kNoMemoryForImage;
        file.Read(extra.get(), UINT(extraSize));
    }

    if (header[kFormat] & kHasPalette) {
        std::uint8_t table[kPaletteBytes] = {};
        file.Read(table, sizeof table);
        if (palette) {
            for (int i = 0; i < 256; ++i) {
                palette[3 * i] = table[3 * i + 1];
                palette[3 * i + 1] = table[3 * i + 2];
                palette[3 * i + 2] = table[3 * i];
            }
        }
    }

    pixels.reset(new (std::nothrow) std::uint8_t[std::size_t(size)]());
    if (!pixels) return kNoMemoryForImage;
    file.Read(pixels.get(), UINT(size));

    ShiftColours(int(size));
    return 0;
}

int BfntImage::MoveTo(MaskedImage& target, std::uint8_t key) {
    SetFlipped(0);
    target.Clear();
    target.cellWidth = Width();
    target.cellHeight = Height();
    target.cellCount = std::int16_t(CellCount());
    target.pixels = std::move(pixels);
    Clear();
    target.BuildMask(key);
    return 0;
}
