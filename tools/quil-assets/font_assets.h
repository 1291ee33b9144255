// The two bitmap fonts of the program, drawn from the VGA console fonts.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/quil-assets/asset_palettes.h"
#include "tools/quil-assets/psf_font.h"

constexpr int kFontCodes = 256;  // codes 0..255, each its own cell
constexpr std::uint8_t kFontKeyColour = 245;
constexpr std::uint8_t kFont8GlyphColour = 7;
constexpr std::uint8_t kFont8ShadowColour = 0;
constexpr int kFont8PictureWidth = 128;  // 16 glyphs per row

// The font picture: 8 x 8 glyphs of codes 0..255, 16 per row, in colour 7
// with a one-pixel shadow in colour 0 to the lower right, on the key colour.
// Codes the font has no glyph for stay blank.
std::vector<std::uint8_t> BuildFont8Picture(const PsfFont& font8x8);
// The palette of FONT8.BMP: it begins with the reserved colours, so no loader
// shifts the picture.
Palette Font8Palette();
// FONT8.BMP: the picture with that palette.
std::vector<std::uint8_t> BuildFont8Bmp(const PsfFont& font8x8);

constexpr int kFont16Size = 16;
// The 16 x 16 glyphs of codes 0..255 one after another, rows top first: the
// 8 x 16 shapes with every column doubled, each glyph row in its own shade of
// the title palette and a shadow in the title outline colour, on the key colour.
std::vector<std::uint8_t> BuildFont16Glyphs(const PsfFont& font8x16);
// FONT16.FNT: those glyphs in a BFNT file with first code 0.
std::vector<std::uint8_t> BuildFont16Fnt(const PsfFont& font8x16);
