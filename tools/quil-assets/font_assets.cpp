#include "tools/quil-assets/font_assets.h"

#include <cstring>

#include "data/little_endian.h"
#include "gfx/bfnt_format.h"
#include "tools/quil-assets/asset_palettes.h"
#include "tools/quil-assets/bmp_writer.h"
#include "tools/quil-assets/byte_writer.h"

namespace {

// The code's glyph: codes 0..255 are the first 256 Unicode code points.
int GlyphOf(const PsfFont& font, int code) { return font.GlyphFor(char32_t(code)); }

// Draws a glyph into a cell of `pixels` (row length `stride`): ink where the
// shape has a pixel, the shadow one pixel down and right of the ink where the
// shape leaves room inside the cell. `ink` gives the colour of a cell row.
template <typename InkOfRow, typename Shape>
void DrawGlyph(std::vector<std::uint8_t>& pixels, int stride, int left, int top, int width,
               int height, Shape shape, InkOfRow ink, std::uint8_t shadow) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t& pixel = pixels[std::size_t(top + y) * stride + left + x];
            if (shape(x, y)) {
                pixel = ink(y);
            } else if (x > 0 && y > 0 && shape(x - 1, y - 1)) {
                pixel = shadow;
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> BuildFont8Picture(const PsfFont& font8x8) {
    constexpr int kCell = 8;
    constexpr int kColumns = kFont8PictureWidth / kCell;
    const int height = kFontCodes / kColumns * kCell;
    std::vector<std::uint8_t> pixels(std::size_t(kFont8PictureWidth) * height, kFontKeyColour);
    for (int code = 0; code < kFontCodes; ++code) {
        const int glyph = GlyphOf(font8x8, code);
        if (glyph < 0) continue;
        const auto shape = [&](int x, int y) { return font8x8.PixelSet(glyph, x, y); };
        DrawGlyph(
            pixels, kFont8PictureWidth, code % kColumns * kCell, code / kColumns * kCell, kCell,
            kCell, shape, [](int) { return kFont8GlyphColour; }, kFont8ShadowColour);
    }
    return pixels;
}

Palette Font8Palette() {
    // The key colour gets a colour of its own so that the picture shows its
    // cells in a paint program; the program never shows it.
    Palette palette = StaticPalette();
    palette[kFontKeyColour] = {96, 0, 96};
    return palette;
}

std::vector<std::uint8_t> BuildFont8Bmp(const PsfFont& font8x8) {
    const auto pixels = BuildFont8Picture(font8x8);
    const int height = int(pixels.size()) / kFont8PictureWidth;
    return EncodeBmp8(kFont8PictureWidth, height, pixels, Font8Palette());
}

std::vector<std::uint8_t> BuildFont16Glyphs(const PsfFont& font8x16) {
    std::vector<std::uint8_t> glyphs(std::size_t(kFontCodes) * kFont16Size * kFont16Size,
                                     kFontKeyColour);
    for (int code = 0; code < kFontCodes; ++code) {
        const int glyph = GlyphOf(font8x16, code);
        if (glyph < 0) continue;
        const auto shape = [&](int x, int y) { return font8x16.PixelSet(glyph, x / 2, y); };
        const auto shade = [](int y) { return std::uint8_t(kFont16ShadeFirst + y); };
        // Each glyph is one cell of a picture 16 pixels wide.
        DrawGlyph(glyphs, kFont16Size, 0, code * kFont16Size, kFont16Size, kFont16Size, shape,
                  shade, std::uint8_t(kTitleOutlineColour));
    }
    return glyphs;
}

std::vector<std::uint8_t> BuildFont16Fnt(const PsfFont& font8x16) {
    using namespace bfnt_format;
    // 8-bit glyphs for codes 0 up, no extension block and no palette.
    std::uint8_t header[kHeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    header[kFormatAt] = kDepth8Bits;
    WriteLe16(header + kGlyphWidthAt, kFont16Size);
    WriteLe16(header + kGlyphHeightAt, kFont16Size);
    WriteLe16(header + kFirstCodeAt, 0);
    WriteLe16(header + kLastCodeAt, kFontCodes - 1);
    WriteLe16(header + kExtraSizeAt, 0);

    ByteWriter out;
    out.Bytes(header, sizeof header);
    const auto glyphs = BuildFont16Glyphs(font8x16);
    out.Bytes(glyphs.data(), glyphs.size());
    return out.Take();
}
