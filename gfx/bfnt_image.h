// A BFNT font file: glyphs of equal size, one byte per pixel.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bfnt_format.h"
#include "gfx/image.h"

class CFile;

class BfntImage : public Image {
public:
    // The largest glyph side this reader loads; the program draws 16 x 16
    // glyphs, so a 256 x 256 glyph is already far beyond use.
    static constexpr int kMaxGlyphSide = 256;
    // All glyphs together are at most as large as the largest picture the
    // BMP reader loads (16 MiB): 256 glyphs of the largest size, or 32767 of
    // 16 x 16.
    static constexpr std::int64_t kMaxGlyphBytes = 4096 * 4096;

    ~BfntImage() override;

    void Clear() override;
    int Width() const override;      // header bytes 8-9
    int Height() const override;     // header bytes 10-11
    int CellCount() const override;  // last code - first code + 1
    void SetFlipped(int flag) override;

    // Reads a font from the file's current position, as much as the file
    // holds: missing header, extension, palette and glyph bytes read as 0, so
    // a short file still loads. `kImageLoaded`, `kNotBfnt` or `kDepthNot7`;
    // refused before any glyph memory is allocated: `kImageTooLarge` for a
    // glyph side above 256 or glyph data above `maxGlyphBytes`,
    // `kBadCodeRange`; `kNoMemoryForImage` when the glyphs find no memory.
    // The palette, when set, is filled first. A fuzzer passes a smaller bound
    // for the glyph data, so that each input runs fast.
    ImageLoadResult Load(CFile& file, std::int64_t maxGlyphBytes = kMaxGlyphBytes);
    // Hands the glyphs to target without copying and masks them on key. Always 0.
    int MoveTo(MaskedImage& target, std::uint8_t key);

    std::uint8_t header[bfnt_format::kHeaderSize] = {};
    std::unique_ptr<std::uint8_t[]> extra;
};
