// An 8-bit BMP picture, one cell, rows top row first after loading.
#pragma once

#include <cstdint>

#include "gfx/image.h"

class CFile;

class BmpImage : public Image {
public:
    // The largest picture side this reader loads; the program's pictures are
    // at most 320 pixels, so a 4096 x 4096 picture (16 MiB) is already far
    // beyond use.
    static constexpr std::int32_t kMaxSide = 4096;

    ~BmpImage() override;

    int Width() const override;  // the row stride after a load
    int Height() const override;
    int CellCount() const override { return 1; }
    void SetFlipped(int flag) override;

    // Reads a picture from the file's current position, as much as the file
    // holds: missing header, palette and pixel bytes read as 0, so a short
    // file, a size field past the end or a height of 0 still loads.
    // `kImageLoaded`, `kNotBm` or `kNot8BitsPerPixel`; refused before any
    // pixel memory is allocated: `kNegativeHeight`, `kImageTooLarge` for a
    // negative width or a side above `maxSide`; `kNoMemoryForImage` when the
    // pixels find no memory. The palette, when set, is filled first; pixels
    // then hold stride x height bytes. A fuzzer passes a smaller side limit,
    // so that each input runs fast.
    ImageLoadResult Load(CFile& file, std::int32_t maxSide = kMaxSide);
    // Cuts the loaded picture into cells of the given (positive) size, masked
    // on key; at most 32767 cells, the count being 16 bits. Always 0.
    int CutCells(class MaskedImage& target, int cellWidth, int cellHeight, std::uint8_t key);

    std::uint8_t fileHeader[14] = {};
    std::uint8_t infoHeader[40] = {};
};
