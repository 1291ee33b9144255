#include "scenes/screen_map.h"

namespace {

constexpr int kMapWidth = 320;
constexpr int kCodedRows = 100;
constexpr int kRowBytes = kMapWidth * 2;

// One texel: the column code u picks the column, and the pair of codes the
// texture row of this frame.
inline std::uint8_t Texel(const std::uint8_t* textureRow, const std::uint8_t* texture,
                          const std::uint8_t* codes) {
    const unsigned u = codes[0];
    const unsigned v = textureRow[u << 8 | codes[1]];
    return texture[v << 8 | u];
}

}  // namespace

void DecodeScreenMap(const std::uint8_t* coded, std::uint8_t* map) {
    for (int row = 0; row < kCodedRows; ++row) {
        const std::uint8_t* in = coded + row * kRowBytes;
        std::uint8_t* out = map + row * kRowBytes;
        out[0] = in[0];
        out[1] = in[1];
        for (int k = 2; k < kRowBytes; ++k) out[k] = std::uint8_t(out[k - 2] + in[k]);
    }
    for (int j = 0; j < kCodedRows; ++j) {
        const std::uint8_t* top = map + j * kRowBytes;
        std::uint8_t* bottom = map + (2 * kCodedRows - 1 - j) * kRowBytes;
        for (int k = 0; k < kRowBytes; k += 2) {
            bottom[k] = std::uint8_t(255 - top[k]);
            bottom[k + 1] = top[k + 1];
        }
    }
}

void BuildDepthTable(std::uint8_t* table) {
    for (int w = 0; w < 256; ++w) {
        const int k = 2560 + 20 * w;
        std::uint8_t* row = table + w * 256;
        row[0] = 0;
        for (int d = 1; d < 256; ++d) row[d] = std::uint8_t(k / d);
    }
}

void RenderScreenMap(std::uint8_t* destination, const std::uint8_t* map,
                     const std::uint8_t* depthTable, const std::int32_t* profile, int rowOffset,
                     const std::uint8_t* texture, int pixelCount, ScreenMapRows& rows) {
    // The depth row of each column code, with the row offset added in 8-bit
    // arithmetic, is copied once a frame: 64 KiB of vector work that leaves
    // each pixel three table lookups, one fewer than the rule names.
    const std::uint8_t offset = std::uint8_t(rowOffset);
    for (int u = 0; u < 256; ++u) {
        const std::uint8_t* depthRow = depthTable + (unsigned(profile[u]) & 255) * 256;
        std::uint8_t* row = rows.textureRow + u * 256;
        for (int d = 0; d < 256; ++d) row[d] = std::uint8_t(depthRow[d] + offset);
    }

    // Eight pixels a turn while they last, then two.
    const std::uint8_t* textureRow = rows.textureRow;
    int i = 0;
    for (; i + 8 <= pixelCount; i += 8) {
        const std::uint8_t* codes = map + 2 * i;
        std::uint8_t* pixels = destination + i;
        for (int k = 0; k < 8; ++k) pixels[k] = Texel(textureRow, texture, codes + 2 * k);
    }
    for (; i + 2 <= pixelCount; i += 2) {
        destination[i] = Texel(textureRow, texture, map + 2 * i);
        destination[i + 1] = Texel(textureRow, texture, map + 2 * i + 2);
    }
}

void RenderScreenMap(std::uint8_t* destination, const std::uint8_t* map,
                     const std::uint8_t* depthTable, const std::int32_t* profile, int rowOffset,
                     const std::uint8_t* texture, int pixelCount) {
    thread_local ScreenMapRows rows;
    RenderScreenMap(destination, map, depthTable, profile, rowOffset, texture, pixelCount, rows);
}
