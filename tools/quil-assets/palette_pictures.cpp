#include "tools/quil-assets/palette_pictures.h"

#include <numeric>

#include "tools/quil-assets/asset_palettes.h"
#include "tools/quil-assets/bmp_writer.h"

std::vector<std::uint8_t> BuildStartupBmp() {
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3};
    return EncodeBmp8(4, 1, pixels, FilePaletteFor(TitlePalette()));
}

std::vector<std::uint8_t> BuildNelpalBmp() {
    // The loader raises value v to v + 10; compaction keeps 10..233 where they
    // are because they are all used and come first in its order.
    constexpr int kWidth = 16;
    constexpr int kHeight = (kStripeCount + kDiscCount) / kWidth;
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    std::iota(pixels.begin(), pixels.end(), std::uint8_t(0));
    return EncodeBmp8(kWidth, kHeight, pixels, FilePaletteFor(MainPalette()));
}
