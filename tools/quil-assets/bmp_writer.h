// Writes uncompressed 8-bit BMP files.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/quil-assets/asset_palettes.h"

// The file bytes of a picture of width x height pixels given top row first
// (width * height bytes); rows are stored bottom-up and padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp8(int width, int height, const std::vector<std::uint8_t>& pixels,
                                     const Palette& palette);
