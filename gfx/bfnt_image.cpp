#include "gfx/bfnt_image.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "gfx/file_length.h"
#include "data/little_endian.h"
#include "platform/file.h"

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

int BfntImage::CellCount() const { return ReadLe16(header + kLastCode) - ReadLe16(header + kFirstCode) + 1; }

void BfntImage::SetFlipped(int flag) { FlipCells(flag, Width(), Height(), CellCount()); }

int BfntImage::Load(CFile& file) {
    const std::int64_t length = FileLength(file);
    Clear();

    // Zeroed first, so that a file that delivers nothing fails the name test.
    std::memset(header, 0, sizeof header);
    const UINT headerRead = file.Read(header, sizeof header);
    if (std::memcmp(header, "BFNT", 4) != 0) return 256;
    if ((header[kFormat] & kDepthMask) != kDepth8Bits) return 257;
    if (headerRead < sizeof header) return 261;
    // The glyphs become the cells of a font, whose count is a 16-bit field.
    const int count = CellCount();
    if (count < 1 || count > std::numeric_limits<std::int16_t>::max()) return 266;

    const std::size_t extraSize = ReadLe16(header + kExtraSize);
    if (extraSize != 0) {
        if (std::int64_t(extraSize) > length - file.GetPosition()) return 267;
        extra = std::make_unique<std::uint8_t[]>(extraSize);
        file.Read(extra.get(), UINT(extraSize));
    }

    if (header[kFormat] & kHasPalette) {
        std::uint8_t table[kPaletteBytes];
        if (file.Read(table, sizeof table) < sizeof table) return 261;
        if (palette) {
            for (int i = 0; i < 256; ++i) {
                palette[3 * i] = table[3 * i + 1];
                palette[3 * i + 1] = table[3 * i + 2];
                palette[3 * i + 2] = table[3 * i];
            }
        }
    }

    const std::int64_t size = std::int64_t(count) * Height() * Width();
    if (size > length - file.GetPosition()) return 268;
    pixels = std::make_unique<std::uint8_t[]>(std::size_t(size));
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
