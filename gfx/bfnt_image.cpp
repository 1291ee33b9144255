#include "gfx/bfnt_image.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "data/little_endian.h"
#include "gfx/bfnt_format.h"
#include "platform/win/file.h"

using namespace bfnt_format;

BfntImage::~BfntImage() = default;

void BfntImage::Clear() {
    Image::Clear();
    extra.reset();
}

int BfntImage::Width() const { return ReadLe16(header + kGlyphWidthAt); }

int BfntImage::Height() const { return ReadLe16(header + kGlyphHeightAt); }

int BfntImage::CellCount() const {
    return ReadLe16(header + kLastCodeAt) - ReadLe16(header + kFirstCodeAt) + 1;
}

void BfntImage::SetFlipped(int flag) { FlipCells(flag, Width(), Height(), CellCount()); }

ImageLoadResult BfntImage::Load(CFile& file, std::int64_t maxGlyphBytes) {
    Clear();

    // What the file does not hold of its header, extension block, palette
    // and glyphs reads as zeros; a file that delivers nothing therefore fails
    // the name test.
    std::memset(header, 0, sizeof header);
    file.Read(header, sizeof header);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return kNotBfnt;
    if ((header[kFormatAt] & kDepthMask) != kDepth8Bits) return kDepthNot7;
    // The glyphs become the cells of a font, whose count is a 16-bit field;
    // glyphs or glyph data beyond any use are refused before anything is
    // allocated.
    const int count = CellCount();
    if (count < 1 || count > std::numeric_limits<std::int16_t>::max()) return kBadCodeRange;
    const std::int64_t size = std::int64_t(count) * Height() * Width();
    if (Width() > kMaxGlyphSide || Height() > kMaxGlyphSide || size > maxGlyphBytes)
        return kImageTooLarge;

    const std::size_t extraSize = ReadLe16(header + kExtraSizeAt);
    if (extraSize != 0) {
        extra.reset(new (std::nothrow) std::uint8_t[extraSize]());
        if (!extra) return kNoMemoryForImage;
        file.Read(extra.get(), UINT(extraSize));
    }

    if (header[kFormatAt] & kHasPalette) {
        std::uint8_t table[kPaletteSize] = {};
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
    return kImageLoaded;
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
