// One presented frame as a run records it: the 320 x 200 picture as palette
// indices, top row first, and the colours the display showed them in.
#pragma once

#include <array>
#include <cstdint>

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

struct CapturedFrame {
    std::array<std::uint8_t, kFramePixels> indices;  // row y at y * `kFrameWidth`
    std::array<std::uint8_t, 3 * 256> palette;       // red, green, blue per index
};
