// Sines of 256 steps a turn, scaled by 4096 and limited to -4095..4095.
// Entries 256..383 repeat 0..127, so the cosine of step i is `SineTable`[i + 64].
#pragma once

#include <cstdint>

extern const std::int32_t SineTable[384];
