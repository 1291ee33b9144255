// The two bitmap fonts and the text drawing on them. A character's code is
// its cell number; codes outside the font draw nothing.
#pragma once

#include <cstdint>

#include "core/frame_buffer.h"
#include "gfx/image.h"

extern MaskedImage Font8;   // 8 x 8 cells from DAT\FONT8.BMP
extern MaskedImage Font16;  // the glyphs of DAT\FONT16.FNT

// 0 when both fonts loaded; -1 after showing the failure.
int LoadFonts();

// Alignment codes of the string operations.
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;   // the text ends at x
constexpr int kAlignCentre = 6;  // the text is centred on x

// Decimal value with Font8 from (x, y); mode 0 opaque plus one blank cell,
// any other mode masked.
void DrawNumber(FrameBuffer& frame, int x, int y, int value, int mode);
void DrawText16(FrameBuffer& frame, int x, int y, const char* text, int align);
void DrawText8(FrameBuffer& frame, int x, int y, const char* text, int align,
               std::uint8_t fromColour, std::uint8_t toColour);
