// The one 8-bit frame that scenes draw into and displays present.
#pragma once

#include <cstdint>

struct FrameBuffer {
    std::int32_t height;              // rows
    std::int32_t pitch;               // bytes from one row to the next; the frame width
    std::uint8_t* pixels;             // height rows of pitch palette indices
    std::int32_t rowOrder;            // -1: memory row r is picture row r; >= 0: bottom-up
    std::int32_t orientation;         // the surface's own row order: -1 top-down, +1 bottom-up
    std::int32_t topDownOrientation;  // always -1
};

// Address of picture pixel (x, y) under the frame's row order.
inline std::uint8_t* PixelAddress(const FrameBuffer& frame, int x, int y) {
    const int row = frame.rowOrder < 0 ? y : frame.height - 1 - y;
    return frame.pixels + row * frame.pitch + x;
}
