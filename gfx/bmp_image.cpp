#include "gfx/bmp_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "data/little_endian.h"
#include "gfx/file_length.h"
#include "platform/win/file.h"

namespace {

constexpr std::uint16_t kBmpType = 0x4D42;  // "BM"
constexpr int kColourTableBytes = 256 * 4;

// Offsets of the header fields used here.
constexpr int kFileType = 0;
constexpr int kFileSize = 2;
constexpr int kPixelOffset = 10;
constexpr int kInfoWidth = 4;
constexpr int kInfoHeight = 8;
constexpr int kInfoBitCount = 14;

std::int32_t ReadLeSigned32(const std::uint8_t* p) { return std::int32_t(ReadLe32(p)); }

}  // namespace

BmpImage::~BmpImage() = default;

int BmpImage::Width() const { return ReadLeSigned32(infoHeader + kInfoWidth); }

int BmpImage::Height() const { return ReadLeSigned32(infoHeader + kInfoHeight); }

void BmpImage::SetFlipped(int flag) { FlipCells(flag, Width(), Height(), CellCount()); }

ImageLoadResult BmpImage::Load(CFile& file, std::int32_t maxSide) {
    const LONG start = file.GetPosition();
    const std::int64_t length = FileLength(file);
    Clear();

    // What the file does not hold of its headers and colour table reads as
    // zeros; a file that delivers nothing therefore fails the type test.
    std::memset(fileHeader, 0, sizeof fileHeader);
    file.Read(fileHeader, sizeof fileHeader);
    if (ReadLe16(fileHeader + kFileType) != kBmpType) return kNotBm;
    std::memset(infoHeader, 0, sizeof infoHeader);
    file.Read(infoHeader, sizeof infoHeader);
    if (ReadLe16(infoHeader + kInfoBitCount) != 8) return kNot8BitsPerPixel;

    const std::int32_t width = Width();
    const std::int32_t height = Height();
    // Rows stored top row first are not read, and no picture the program
    // uses comes near the side limit: refused before anything is allocated.
    if (height < 0) return kNegativeHeight;
    if (width < 0 || width > maxSide || height > maxSide) return kImageTooLarge;

    if (palette) {
        std::uint8_t table[kColourTableBytes] = {};
        file.Read(table, sizeof table);
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = table[4 * i + 2];
            palette[3 * i + 1] = table[4 * i + 1];
            palette[3 * i + 2] = table[4 * i];
        }
    } else {
        file.Seek(kColourTableBytes, CFile::current);
    }

    // The rows come from the block the size field gives after the pixel
    // offset, as far as the file really holds it; what is missing stays 0.
    const std::int64_t pixelOffset = ReadLe32(fileHeader + kPixelOffset);
    const std::int64_t stride = (std::int64_t(width) + 3) / 4 * 4;
    const std::int64_t pixelCount = stride * height;
    const std::int64_t blockSize = std::clamp<std::int64_t>(
        std::min(std::int64_t(ReadLe32(fileHeader + kFileSize)) - pixelOffset,
                 length - start - pixelOffset),
        0, pixelCount);

    WriteLe32(infoHeader + kInfoWidth, std::uint32_t(stride));
    pixels.reset(new (std::nothrow) std::uint8_t[std::size_t(pixelCount)]());
    if (!pixels) return kNoMemoryForImage;
    if (blockSize > 0) {
        if (file.GetPosition() != start + pixelOffset)
            file.Seek(LONG(start + pixelOffset), CFile::begin);
        std::unique_ptr<std::uint8_t[]> block(new (std::nothrow)
                                                  std::uint8_t[std::size_t(blockSize)]);
        if (!block) {
            pixels.reset();
            return kNoMemoryForImage;
        }
        const std::int64_t read = file.Read(block.get(), UINT(blockSize));
        // The file stores the bottom row first; the pad bytes at the end of
        // each row stay 0.
        for (std::int64_t j = 0; j < height; ++j) {
            const std::int64_t from = (height - 1 - j) * stride;
            if (from >= read) continue;
            const std::int64_t count = std::min<std::int64_t>(width, read - from);
            std::memcpy(pixels.get() + j * stride, block.get() + from, std::size_t(count));
        }
    }
    ShiftColours(int(pixelCount));
    return kImageLoaded;
}

int BmpImage::CutCells(MaskedImage& target, int cellWidth, int cellHeight, std::uint8_t key) {
    const int columns = Width() / cellWidth;
    const int rows = Height() / cellHeight;
    // The cell count is a 16-bit field; a picture with more cells gives only
    // the first ones that it can count.
    const int count = std::min(columns * rows, int(std::numeric_limits<std::int16_t>::max()));

    target.Clear();
    target.cellWidth = cellWidth;
    target.cellHeight = cellHeight;
    target.cellCount = std::int16_t(count);

    const std::size_t cellBytes = std::size_t(cellWidth) * std::size_t(cellHeight);
    const std::size_t stride = std::size_t(Width());
    target.pixels = std::make_unique<std::uint8_t[]>(std::size_t(count) * cellBytes);
    for (int n = 0; n < count; ++n) {
        const int r = n / columns;
        const int c = n % columns;
        std::uint8_t* cell = target.pixels.get() + std::size_t(n) * cellBytes;
        for (int k = 0; k < cellHeight; ++k) {
            const std::uint8_t* source = pixels.get() + (std::size_t(r) * cellHeight + k) * stride +
                                         std::size_t(c) * cellWidth;
            std::memcpy(cell + std::size_t(k) * cellWidth, source, std::size_t(cellWidth));
        }
    }
    target.BuildMask(key);
    return 0;
}
