// The only routines that put cells, glyphs and bars into the frame buffer.
// Coordinates count from the top-left of the picture; rows are translated for
// bottom-up frame buffers and everything is clipped at the frame's edges.
#pragma once

#include <cstdint>

#include "core/frame_buffer.h"

// Opaque copy of cell `cell` (w x h, w a positive multiple of 4) at (x, y).
void BlitCell(FrameBuffer& frame, int x, int y, const std::uint8_t* pixels, int w, int h, int cell);
// Destination = (destination AND mask) OR source, per pixel.
void BlitCellMasked(FrameBuffer& frame, int x, int y, const std::uint8_t* pixels,
                    const std::uint8_t* mask, int w, int h, int cell);
// Columns x0..x1 of screen row y, inclusive.
void FillSpan(FrameBuffer& frame, int y, int x0, int x1, std::uint8_t colour);
// Columns x0..x1 of screen rows y0..y1, inclusive.
void FillRect(FrameBuffer& frame, int y0, int x0, int x1, int y1, std::uint8_t colour);
