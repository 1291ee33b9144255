// An 8-bit BMP picture, one cell, rows top row first after loading.
#pragma once

#include <cstdint>

#include "gfx/image.h"

class CFile;

class BmpImage : public Image {
public:
    ~BmpImage() override;

    int Width() const override;   // the row stride after a load
    int Height() const override;
    int CellCount() const override { return 1; }
    void SetFlipped(int flag) override;

    // Reads a picture from the file's current position. 0 on success,
    // 259 not "BM", 260 not 8 bits per pixel, and for files this reader
    // refuses, checked before any pixel memory is allocated:
    // 261 the file ends inside the headers or the colour table,
    // 262 negative height (rows stored top row first),
    // 263 compressed pixels,
    // 264 width not positive, height 0, or more rows than the file holds after
    //     the pixel offset,
    // 265 pixel offset beyond the file, or a size field below the pixel offset
    //     or beyond the end of the file.
    // A size field that leaves fewer bytes than the rows need loads the rows
    // it covers; the rest stay 0.
    int Load(CFile& file);
    // Cuts the loaded picture into cells of the given (positive) size, masked
    // on key; at most 32767 cells, the count being 16 bits. Always 0.
    int CutCells(class MaskedImage& target, int cellWidth, int cellHeight, std::uint8_t key);

    std::uint8_t fileHeader[14] = {};
    std::uint8_t infoHeader[40] = {};
};
