// One presented frame as the headless renderer's raw frames hold it: the
// 320 x 200 picture as palette indices, top row first, then the 256 red,
// green, blue triples the display showed them in.
#pragma once

#include <cstdint>
#include <vector>

#include "core/frame_buffer.h"
#include "display/display.h"

constexpr int kShownWidth = 320;
constexpr int kShownHeight = 200;
constexpr std::size_t kFrameBytes = kShownWidth * kShownHeight + 3 * 256;

// Reads what display shows after a present into bytes (kFrameBytes); false
// when nothing readable is shown.
bool ReadShownFrame(Display& display, const FrameBuffer& frame, std::vector<std::uint8_t>& bytes);
