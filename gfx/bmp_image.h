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

    // 0 on success, 259 not "BM", 260 not 8 bits per pixel; other nonzero
    // codes for damaged files (see bmp_image.cpp).
    int Load(CFile& file);
    // Cuts the picture into cells of the given size, masked on key. Always 0.
    int CutCells(class MaskedImage& target, int cellWidth, int cellHeight, std::uint8_t key);

    std::uint8_t fileHeader[14] = {};
    std::uint8_t infoHeader[40] = {};
};
