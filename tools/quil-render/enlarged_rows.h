// Enlarging a frame into an output picture: each output row of a picture row
// is built once, pixel by pixel through a colour table, and the rows below it
// that repeat it are copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tools/headless-run/captured_frame.h"

// Writes the frame, each pixel `scaleX` x `scaleY`, as colours[index] into the
// rows at out, `bytesPerLine` apart (320 * `scaleX` pixels a row, 200 * `scaleY` rows).
template <typename Pixel>
void EnlargeFrame(const CapturedFrame& frame, const Pixel* colours, int scaleX, int scaleY,
                  std::uint8_t* out, std::ptrdiff_t bytesPerLine) {
    const std::size_t rowBytes = std::size_t(kFrameWidth) * scaleX * sizeof(Pixel);
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint8_t* first = out + std::ptrdiff_t(y) * scaleY * bytesPerLine;
        auto* pixel = reinterpret_cast<Pixel*>(first);
        const std::uint8_t* in = frame.indices.data() + y * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x)
            for (int copy = 0; copy < scaleX; ++copy) *pixel++ = colours[in[x]];
        for (int copy = 1; copy < scaleY; ++copy)
            std::memcpy(first + copy * bytesPerLine, first, rowBytes);
    }
}
