// A BFNT font file: glyphs of equal size, one byte per pixel.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/image.h"

class CFile;

class BfntImage : public Image {
public:
    ~BfntImage() override;

    void Clear() override;
    int Width() const override;   // header bytes 8-9
    int Height() const override;  // header bytes 10-11
    int CellCount() const override;  // last code - first code + 1
    void SetFlipped(int flag) override;

    // Reads a font from the file's current position. 0 on success,
    // 256 not "BFNT", 257 depth code not 7, and for files this reader refuses,
    // checked before anything is allocated:
    // 261 the file ends inside the header or the palette,
    // 266 last code below first code, or more than 32767 glyphs,
    // 267 extension block beyond the end of the file,
    // 268 glyph data beyond the end of the file.
    int Load(CFile& file);
    // Hands the glyphs to target without copying and masks them on key. Always 0.
    int MoveTo(MaskedImage& target, std::uint8_t key);

    std::uint8_t header[32] = {};
    std::unique_ptr<std::uint8_t[]> extra;
};
