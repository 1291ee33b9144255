#include "scenes/screen_map.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kMapWidth = 320;
constexpr int kCodedRows = 100;
constexpr int kRowBytes = kMapWidth * 2;

// One texel: the column code u picks the column, the depth row gives the row
// before the scroll, and the 8-bit add wraps the row at the texture's edge.
inline std::uint8_t Texel(const std::uint8_t* const* depthRows, const std::uint8_t* texture,
                          std::uint8_t offset, unsigned u, unsigned d) {
    const std::uint8_t row = std::uint8_t(depthRows[u][d] + offset);
    return texture[unsigned(row) << 8 | u];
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
                     const std::uint8_t* texture, int pixelCount) {
    // The profile picks one depth row per column code for the whole frame, so
    // the rows are looked up once here instead of once per pixel.
    const std::uint8_t* depthRows[256];
    for (int u = 0; u < 256; ++u) depthRows[u] = depthTable + (unsigned(profile[u]) & 255) * 256;
    const std::uint8_t offset = std::uint8_t(rowOffset);

    static_assert(std::endian::native == std::endian::little, "codes are unpacked little-endian");
    // Eight pixels a turn: one 16-byte read of four code pairs each, one
    // 8-byte write.
    int i = 0;
    for (; i + 8 <= pixelCount; i += 8) {
        std::uint64_t codes[2];
        std::memcpy(codes, map + 2 * i, sizeof codes);
        std::uint64_t pixels = 0;
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t c = codes[half];
            for (int p = 0; p < 4; ++p) {
                const unsigned u = unsigned(c >> (16 * p)) & 255;
                const unsigned d = unsigned(c >> (16 * p + 8)) & 255;
                pixels |= std::uint64_t(Texel(depthRows, texture, offset, u, d)) << (8 * (4 * half + p));
            }
        }
        std::memcpy(destination + i, &pixels, sizeof pixels);
    }
    for (; i + 2 <= pixelCount; i += 2) {
        destination[i] = Texel(depthRows, texture, offset, map[2 * i], map[2 * i + 1]);
        destination[i + 1] = Texel(depthRows, texture, offset, map[2 * i + 2], map[2 * i + 3]);
    }
}
